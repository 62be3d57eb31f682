// The tree-rule conditions that look at nothing but the node's own fields: its symbol name,
// grammar codes, features, text and headword. They have no effects, so a run may test them in
// any order, ahead of the rule, and keep the verdict until the tree changes.
#pragma once

#include <cstdint>

#include "grammar/TransferTables.h"

class NodeHeadwords;
struct ParseNode;

// The parts of a node that these tests read and that rule actions change, as bits. A change of
// the tree's shape (nodes inserted or deleted) stands for a change of everything.
enum NodeField : uint8_t {
  kNodeSymbol = 0x01,
  kNodeCodes = 0x02,
  kNodeFeatures = 0x04,
  kNodeText = 0x08,
  kTreeShape = 0x10,  // also the senses, which only insertion and deletion change
  kEveryNodeField = 0x1F,
};

// Condition kinds 1, 2, 11, 13, 14, 15 and 27.
bool TestsTheNodeAlone(uint8_t kind);

// Whether the condition holds at node; false for a kind that TestsTheNodeAlone refuses.
bool NodeAloneHolds(const TreeRuleItem& item, const ParseNode* node, NodeHeadwords& headwords);

// The parts of a node that a test of the node alone reads; for kind 17 (BeginsAncestor.h), the
// parts of other nodes it reads.
uint8_t FieldsReadBy(uint8_t kind);
