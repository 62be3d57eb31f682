// The storage of a sentence's parse forest: nodes, derivation records and the item node lists of
// the chart cells. Everything lives until the forest is released; addresses never move.
#pragma once

#include <cstdint>
#include "translator/selection/ParseForest.h"
#include "translator/selection/StableChunkStore.h"

// The node list built for one chart item of a cell (item 0xFFFF: a top list of the fragment
// analysis).
struct ItemNodeList {
  static constexpr uint16_t kTopList = 0xFFFF;

  ItemNodeList* next = nullptr;
  ForestNode* head = nullptr;
  uint16_t itemIndex = 0;
};

struct ForestStore {
  StableChunkStore<ForestNode> nodes;
  StableChunkStore<ForestDerivation> derivations;
  StableChunkStore<ItemNodeList> lists;
  ForestDerivation* freeDerivations = nullptr;  // released records, linked by next
};
