// The packed parse forest that n-best selection builds: one node per analysis of a span, one
// derivation per way of building it.
#pragma once

#include <cstdint>

#include "translator/scoring/ScoredItem.h"

struct ForestNode;

struct ForestDerivation {
  ForestDerivation* next = nullptr;
  ForestNode* left = nullptr;   // null for a leaf
  ForestNode* right = nullptr;  // null for a leaf or a one-child derivation
  uint16_t rule = kNoRule;
  float score = 0.0f;
  uint32_t serial = 0;  // its score record (forest mode)
};

struct ForestNode {
  uint16_t walkMark = 0;       // visited flag of the graph walks
  ScoredItem item;             // the analysis as it was when the node was made
  ForestNode* next = nullptr;  // next node of the same list (the next root for best parses)
  ForestDerivation* derivations = nullptr;
  float treeCount = 0.0f;
  uint32_t serial = 0;  // its score record
};
