// The parse tree of one parse of the sentence's forest: one node per forest node of the parse.
#pragma once

#include <cstdint>

#include "translator/tree/ParseNode.h"

class GrammarTables;
class GraphNodePool;
class SentenceState;
struct ForestDerivation;

// Which parse is built: for a single-parse sentence the first root and every first derivation;
// otherwise the pool's root choice, whose back-pointers lead down the scored forest. The forest
// must outlive the tree (nodes point at their forest nodes).
class ParseTreeBuilder {
 public:
  ParseTreeBuilder(SentenceState& state, GraphNodePool& pool, const GrammarTables& grammar);

  // The tree of root choice `choice`, with forced spans frozen and the pieces of a fragment
  // chain joined where they belong together; null when there is no root.
  ParseNode* BuildTreeFromChoice(uint16_t choice);
  ParseNode* BuildTreeNode(const ForestNode& node, uint16_t rank);
  // The first child of the node's chosen derivation, and that derivation's transfer code.
  ParseNode* BuildChildren(const ForestNode& node, uint16_t rank, uint16_t& transferCode);
  ParseNode* BuildDerivationChildren(const ForestDerivation& derivation, uint16_t rank);

 private:
  bool SingleParse() const;

  SentenceState* state_;
  GraphNodePool* pool_;
  const GrammarTables* grammar_;
};

// The tree of the pool's parse choice.
ParseNode* BuildParseTree(SentenceState& state, GraphNodePool& pool, const GrammarTables& grammar);
