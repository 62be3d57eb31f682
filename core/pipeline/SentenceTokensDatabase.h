// The tokens of each sentence of a chain, stored under the sentence's end-of-sentence token.
#pragma once

#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"

// The sentence retriever stores each sentence's tokens, the end-of-sentence token last; later
// stages read them back with GetComponents on that token.
class SentenceTokensDatabase : public CompoundTokenDatabase {
public:
  ~SentenceTokensDatabase() override;
  void SetComponents(TokenId token, const std::vector<TokenId>& parts) override;
  void AddComponent(TokenId token, TokenId part) override;
};
