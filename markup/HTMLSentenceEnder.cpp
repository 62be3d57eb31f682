// Ends sentences at block-level markup, and at the line breaks and wide gaps of preformatted
// text.
#include "markup/HTMLSentenceEnder.h"

#include <algorithm>
#include <string_view>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"

namespace {

// Reads one upstream token at a time and queues it in output_ with the sentence ends it calls for.
// keptSpace_ is updated from each tag first, because it decides whether white space counts as a
// layout break. Two flags remember what was queued last, so that neighbouring breaks can share one
// end. Names and style text are compared in upper case, which this function makes for ASCII
// letters only.
std::u16string AsciiUpper(std::u16string text) {
  for (char16_t& unit : text)
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  return text;
}

// The elements whose white space HTML keeps by definition.
bool KeepsWhiteSpaceByName(std::u16string_view upperName) {
  for (const std::u16string_view name : {u"PRE", u"TEXTAREA", u"LISTING", u"XMP", u"PLAINTEXT"})
    if (upperName == name) return true;
  return false;
}

// Whether the start tag's style attribute sets white-space to a value that keeps line breaks:
// "white-space", optional blanks, ":", optional blanks, then "pre" (pre, pre-wrap, pre-line) or
// "break-spaces".
bool StyleKeepsWhiteSpace(std::u16string_view tag) {
  const std::u16string upper = AsciiUpper(std::u16string(tag));
  const std::u16string_view text(upper);
  if (text.find(u"STYLE") == std::u16string_view::npos) return false;
  // A match without a colon or with another value does not end the search, as a later one may
  // still fit. In "white-space: pre-wrap" the value starts after the colon and the blank, and its
  // first three letters are enough.
  for (std::size_t at = text.find(u"WHITE-SPACE"); at != std::u16string_view::npos;
       at = text.find(u"WHITE-SPACE", at + 1)) {
    std::size_t value = at + 11;
    while (value < text.size() && (text[value] == u' ' || text[value] == u'\t')) ++value;
    if (value >= text.size() || text[value] != u':') continue;
    ++value;
    while (value < text.size() && (text[value] == u' ' || text[value] == u'\t')) ++value;
    const std::u16string_view rest = text.substr(value);
    if (rest.starts_with(u"PRE") || rest.starts_with(u"BREAK-SPACES")) return true;
  }
  return false;
}

}  // namespace

HTMLSentenceEnder::HTMLSentenceEnder(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
}

HTMLSentenceEnder::~HTMLSentenceEnder() = default;

bool HTMLSentenceEnder::IsBreaking(TokenId token) const {
  // This test needs no tables, so a NoTranslate token breaks even when tags_ is null.
  if (GetTokenKind(token) == TokenKind::NoTranslate) return true;
  const TokenTextStore* store = tags_ == nullptr ? nullptr : tags_->GetTokenTextStore();
  const char16_t* text = nullptr;
  if (store == nullptr || !tags_->IsMarkupToken(token) || !store->GetText(token, &text))
    return false;
  const auto record = tags_->FindTagRecordForMarkup(text);
  return record != tags_->TagRecords().end() && record->second.flags.breaking;
}

void HTMLSentenceEnder::NoteWhiteSpaceElement(TokenId token) {
  const TokenTextStore* store = tags_ == nullptr ? nullptr : tags_->GetTokenTextStore();
  const char16_t* text = nullptr;
  std::u16string name;
  int type = -1;
  if (store == nullptr || !tags_->IsMarkupToken(token) || !store->GetText(token, &text) ||
      !tags_->ClassifyMarkup(text, &name, &type))
    return;
  name = AsciiUpper(std::move(name));
  // An empty element has no end tag, so counting it would leave its entry open for good.
  if (type == MarkupType::StartTag && !tags_->IsEmptyElementText(text)) {
    // The name is compared before the style, so a plain DIV inside a DIV that keeps white space is
    // counted too. Otherwise the inner end tag would close the outer element: the depth goes 1, 2,
    // 1, 0, and only the last step removes the entry.
    if (!keptSpace_.empty() && keptSpace_.back().name == name) {
      ++keptSpace_.back().depth;
    } else if (KeepsWhiteSpaceByName(name) || StyleKeepsWhiteSpace(text)) {
      keptSpace_.push_back({std::move(name), 1});
    }
  } else if (type == MarkupType::EndTag && !keptSpace_.empty() &&
             keptSpace_.back().name == name && --keptSpace_.back().depth == 0) {
    keptSpace_.pop_back();
  }
}

bool HTMLSentenceEnder::IsLayoutBreak(TokenId token) const {
  if (keptSpace_.empty()) return false;
  const int kind = GetTokenKind(token);
  if (kind == TokenKind::Newline || kind == TokenKind::Tab) return true;
  if (kind != TokenKind::Space) return false;
  const TokenTextStore* store = tags_ == nullptr ? nullptr : tags_->GetTokenTextStore();
  const char16_t* text = nullptr;
  int length = 0;
  // A single blank is an ordinary gap between words and does not break.
  return store != nullptr && store->GetTextAndLength(token, &text, &length) && length >= 2;
}

void HTMLSentenceEnder::QueueEndOfSentence() {
  TokenId end = 0;
  GetTokenIdAllocator()->NewToken(&end, TokenKind::EndOfSentence);
  output_.push_back(end);
}

TokenId* HTMLSentenceEnder::NextToken(TokenId* out) {
  // Each pass queues at least the token it read, so one read is enough to leave the loop.
  while (output_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    NoteWhiteSpaceElement(token);
    if (IsLayoutBreak(token)) {
      // A gap of several breaks (a line end and the next line's indent) gets one end.
      if (!lastWasEndOfSentence_ && !lastWasLayoutBreak_) QueueEndOfSentence();
      output_.push_back(token);
      // The white space now stands after the end, so a breaking tag that follows it still gets an
      // end of its own in front.
      lastWasEndOfSentence_ = false;
      lastWasLayoutBreak_ = true;
      continue;
    }
    lastWasLayoutBreak_ = false;
    if (!IsBreaking(token)) {
      output_.push_back(token);
      // An end that came from upstream counts as well, so a breaking tag right after it adds no
      // second one in front.
      lastWasEndOfSentence_ = GetTokenKind(token) == TokenKind::EndOfSentence;
      continue;
    }
    // Two breaking tags in a row share the end between them: end, tag, end, tag, end.
    if (!lastWasEndOfSentence_) QueueEndOfSentence();
    output_.push_back(token);
    QueueEndOfSentence();
    lastWasEndOfSentence_ = true;
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}
