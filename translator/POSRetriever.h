// The output stage of a translating chain that carries part-of-speech marker tokens on to the
// job's sink and records the marked spans of each sentence.
#pragma once

#include "core/pipeline/Filter.h"

class SentenceTokensDatabase;
class TokenIdAllocator;
class TokenRecordStore;

// Hands on every token of its upstream unchanged and in order, markers included. At each
// sentence's end token it reads the sentence's input tokens from sentences and, when marker
// pairs bracket any of them, stores one POSSpanRecord per pair (in the order the pairs begin:
// the pair's setting code and the word and punctuation tokens inside it) in records under the
// end token's serial. Either store may be null: then nothing is recorded.
class POSRetriever : public Filter {
 public:
  POSRetriever(Producer* upstream, TokenIdAllocator* allocator,
               const SentenceTokensDatabase* sentences = nullptr,
               TokenRecordStore* records = nullptr);
  ~POSRetriever() override;

  TokenId* NextToken(TokenId* out) override;

 private:
  void RecordSpans(TokenId endOfSentence);

  const SentenceTokensDatabase* sentences_;
  TokenRecordStore* records_;
};
