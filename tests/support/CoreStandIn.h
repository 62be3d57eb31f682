// A stand-in for a markup job's sentence core, for the benchmarks and fuzz targets of the markup
// output stages. Header-only.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/records/AlternatesStore.h"
#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"

// Stands in for a job's core: collects each sentence's tokens as a core does (markup stays
// behind), then hands them on with the sentence's records filed. Untranslated, it passes the
// source tokens; translated, each word becomes a new word with a record, in reverse order, so
// that every word moves across the markup between them.
class CoreStandIn : public Filter {
 public:
  CoreStandIn(Producer* upstream, TokenIdAllocator* allocator, TokenTextStore* store,
              AlternatesStore* alternates, bool reverse)
      : Filter(upstream), alternates_(alternates), reverse_(reverse) {
    Producer::SetTokenIdAllocator(allocator);
    Producer::SetTokenTextStore(store);
  }

  TokenId* NextToken(TokenId* out) override {
    if (next_ == output_.size()) FillSentence();
    *out = output_[next_++];
    return out;
  }

 private:
  void FillSentence() {
    output_.clear();
    next_ = 0;
    std::vector<TokenId> words;
    TokenId token = 0;
    for (;;) {
      GetProducer()->NextToken(&token);
      const int kind = GetTokenKind(token);
      if (kind == TokenKind::EndOfSentence || kind == TokenKind::EndOfInput) break;
      if (IsPunctuationOrWordKind(kind) || kind == TokenKind::NoTranslate) words.push_back(token);
    }
    std::vector<AlternateRecord> records;
    if (reverse_) {
      std::reverse(words.begin(), words.end());
      for (TokenId& word : words) {
        const char16_t* text = nullptr;
        int length = 0;
        GetTokenTextStore()->GetTextAndLength(word, &text, &length);
        TokenId target = 0;
        GetTokenIdAllocator()->NewToken(&target, TokenKind::Word);
        GetTokenTextStore()->SetText(target, text, static_cast<uint32_t>(std::max(length, 0)));
        AlternateRecord record;
        record.sourceTokens = {word};
        record.targetTokens = {target};
        records.push_back(std::move(record));
        word = target;
      }
    }
    alternates_->Add(GetTokenSerial(token), records);
    output_ = std::move(words);
    output_.push_back(token);
  }

  AlternatesStore* alternates_;
  bool reverse_;
  std::vector<TokenId> output_;
  std::size_t next_ = 0;
};
