// The component tokens of tokens that stand for several others, keyed by serial number.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/pipeline/TokenId.h"

// Used by its chain's own thread only, so it has no lock.
class CompoundTokenDatabase {
public:
  CompoundTokenDatabase() = default;
  virtual ~CompoundTokenDatabase();

  // Stores a copy of parts under the token's serial. A serial that already has a list keeps it:
  // the call then has no effect.
  virtual void SetComponents(TokenId token, const std::vector<TokenId>& parts);

  // Appends part to the list of the token's serial, starting an empty list when it has none.
  virtual void AddComponent(TokenId token, TokenId part);

  // Replaces out with a copy of the token's list; false, with out untouched, when it has none.
  bool GetComponents(TokenId token, std::vector<TokenId>& out) const;

private:
  std::map<uint32_t, std::vector<TokenId>> components_;
};
