// Brackets the elements that the scheme keeps from translation.
#include "markup/HTMLNoTranslateFilter.h"

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/SGMLMarkupTags.h"

namespace {

// Passes tokens through in one of two states: looking for a start tag whose record has
// dontTranslate set, or waiting for the token that closes that element, whose start tag is kept in
// openElement_. Each end of the span yields two tokens for one read. NextToken returns the first
// and leaves the second in pending_, which the next call hands out before it reads upstream.
bool IsNone(TokenId token) { return GetTokenKind(token) == 0; }

}  // namespace

HTMLNoTranslateFilter::HTMLNoTranslateFilter(Producer* upstream, MarkupTags* tags,
                                             TokenIdAllocator* allocator, TokenTextStore* store)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLNoTranslateFilter::~HTMLNoTranslateFilter() = default;

TokenId HTMLNoTranslateFilter::NewToken(int kind) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  return token;
}

const char16_t* HTMLNoTranslateFilter::MarkupText(TokenId token) const {
  const char16_t* text = nullptr;
  if (tags_ == nullptr || !tags_->IsMarkupToken(token) || GetTokenTextStore() == nullptr ||
      !GetTokenTextStore()->GetText(token, &text))
    return nullptr;
  return text;
}

TokenId* HTMLNoTranslateFilter::NextToken(TokenId* out) {
  if (!IsNone(pending_)) {
    *out = pending_;
    // The opening tag leaves through here, so it is never tested as content of its own element.
    pending_ = ~0xFFu;
    return out;
  }
  TokenId token = 0;
  GetProducer()->NextToken(&token);
  *out = token;
  if (!IsNone(openElement_)) {
    // openElement_ is set only after MarkupText gave a text, which needs the tables, so tags_ is
    // not null here.
    const bool openIsMarkup = tags_->IsMarkupToken(openElement_);
    const bool tokenIsMarkup = tags_->IsMarkupToken(token);
    const char16_t* open = MarkupText(openElement_);
    const char16_t* text = MarkupText(token);
    bool close = false;
    if (open != nullptr && text != nullptr && tags_->IsMatchingEndTag(open, text)) {
      close = true;
    } else if (!openIsMarkup || !tokenIsMarkup) {
      return out;  // text inside the element
    } else {
      close = open == nullptr || text == nullptr || !tags_->CanContain(open, text);
    }
    if (close) {
      // The closing token is already in out, so the marker follows it: StopTranslating, start tag,
      // text, end tag, StartTranslating.
      pending_ = NewToken(TokenKind::StartTranslating);
      openElement_ = ~0xFFu;
    }
    return out;
  }
  const char16_t* text = MarkupText(token);
  int type = -1;
  // An empty element has no end tag to wait for, so it must not open a span.
  if (text != nullptr && tags_->ClassifyMarkup(text, nullptr, &type) &&
      type == MarkupType::StartTag && !tags_->IsEmptyElementText(text)) {
    const auto record = tags_->FindTagRecordForMarkup(text);
    if (record != tags_->TagRecords().end() && record->second.flags.dontTranslate) {
      openElement_ = token;
      pending_ = token;
      return GetTokenIdAllocator()->NewToken(out, TokenKind::StopTranslating);
    }
  }
  return out;
}
