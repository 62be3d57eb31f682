// Ends sentences at block-level markup.
#include "markup/HTMLSentenceEnder.h"

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"

HTMLSentenceEnder::HTMLSentenceEnder(Producer* upstream, MarkupTags* tags,
                                     TokenIdAllocator* allocator)
    : Filter(upstream), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
}

HTMLSentenceEnder::~HTMLSentenceEnder() = default;

bool HTMLSentenceEnder::IsBreaking(TokenId token) const {
  if (GetTokenKind(token) == TokenKind::NoTranslate) return true;
  const TokenTextStore* store = tags_ == nullptr ? nullptr : tags_->GetTokenTextStore();
  const char16_t* text = nullptr;
  if (store == nullptr || !tags_->IsMarkupToken(token) || !store->GetText(token, &text))
    return false;
  const auto record = tags_->FindTagRecordForMarkup(text);
  return record != tags_->TagRecords().end() && record->second.flags.breaking;
}

void HTMLSentenceEnder::QueueEndOfSentence() {
  TokenId end = 0;
  GetTokenIdAllocator()->NewToken(&end, TokenKind::EndOfSentence);
  output_.push_back(end);
}

TokenId* HTMLSentenceEnder::NextToken(TokenId* out) {
  while (output_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    if (!IsBreaking(token)) {
      output_.push_back(token);
      lastWasEndOfSentence_ = GetTokenKind(token) == TokenKind::EndOfSentence;
      continue;
    }
    if (!lastWasEndOfSentence_) QueueEndOfSentence();
    output_.push_back(token);
    QueueEndOfSentence();
    lastWasEndOfSentence_ = true;
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}
