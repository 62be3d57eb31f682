// The component tokens of tokens that stand for several others, keyed by serial number.
#include "core/pipeline/CompoundTokenDatabase.h"

CompoundTokenDatabase::~CompoundTokenDatabase() = default;

void CompoundTokenDatabase::SetComponents(TokenId token, const std::vector<TokenId>& parts) {
  components_.try_emplace(GetTokenSerial(token), parts);
}

void CompoundTokenDatabase::AddComponent(TokenId token, TokenId part) {
  components_[GetTokenSerial(token)].push_back(part);
}

bool CompoundTokenDatabase::GetComponents(TokenId token, std::vector<TokenId>& out) const {
  auto found = components_.find(GetTokenSerial(token));
  if (found == components_.end()) return false;
  if (&out != &found->second) out = found->second;
  return true;
}
