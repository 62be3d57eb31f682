// The pipeline stage that records the tokens of each sentence for the sentence driver.
#pragma once

#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class Producer;
class SentenceTokensDatabase;
class TokenIdAllocator;

// Every token passes unchanged. The tokens of a sentence, its "EndOfSentence" token last, are
// stored in the database under that token when it passes. A "SkippedSent" token drops what was
// collected (that sentence is not translated); tokens after the last "EndOfSentence" are never
// stored. The upstream, allocator and database are not owned; without a database nothing is
// stored.
class SentenceRetriever : public Filter {
public:
  explicit SentenceRetriever(Producer* upstream = nullptr, TokenIdAllocator* allocator = nullptr,
                             SentenceTokensDatabase* sentences = nullptr);
  ~SentenceRetriever() override;

  TokenId* NextToken(TokenId* out) override;

private:
  SentenceTokensDatabase* sentences_;
  std::vector<TokenId> current_;
};
