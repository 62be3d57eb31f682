// The tokens of each sentence of a chain, stored under the sentence's end-of-sentence token.
#include "core/pipeline/SentenceTokensDatabase.h"

SentenceTokensDatabase::~SentenceTokensDatabase() = default;

void SentenceTokensDatabase::SetComponents(TokenId token, const std::vector<TokenId>& parts) {
  CompoundTokenDatabase::SetComponents(token, parts);
}

void SentenceTokensDatabase::AddComponent(TokenId token, TokenId part) {
  CompoundTokenDatabase::AddComponent(token, part);
}
