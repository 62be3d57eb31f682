/*
 * Turns one parse of the forest into a tree by recursion: a forest node becomes a tree node, its
 * chosen derivation supplies one or two children, and these are built the same way. With several
 * parses a rank steers the descent, since the back-pointer stored for it names the alternative to
 * take and the rank to use one level down. With a single parse the ranks stay 0 and the score
 * records are not read. The finished tree then goes through three rewriting passes, and an
 * exception at any stage frees what was built.
 */
#include "translator/tree/TreeBuilding.h"

#include <cstring>
#include <memory>

#include "grammar/GrammarTables.h"
#include "translator/chart/ChartCell.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ParseForest.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/sentence/POSSettingRules.h"
#include "translator/sentence/SentenceState.h"
#include "translator/tree/FragmentPieces.h"
#include "translator/tree/LoneTo.h"
#include "translator/tree/LeafBuilding.h"
#include "translator/tree/NodeCodeTexts.h"

namespace {

constexpr uint16_t kForestWordFlag = kScoredLexicalFlag;    // 0x04
constexpr uint16_t kForestFrozenFlag = kScoredRawWordsFlag;  // 0x40

SourceExtent ExtentOfNode(const ForestNode& node, const SentenceState& state) {
  // Both ends are inclusive: lastWord 7 with lengthMinusOne 2 covers words 5 to 7.
  const uint16_t last = node.item.lastWord;
  const uint16_t first = static_cast<uint16_t>(last - node.item.lengthMinusOne);
  return {state.words.at(first).start, state.words.at(last).end};
}

}  // namespace

ParseTreeBuilder::ParseTreeBuilder(SentenceState& state, GraphNodePool& pool,
                                   const GrammarTables& grammar)
    : state_(&state), pool_(&pool), grammar_(&grammar) {}

bool ParseTreeBuilder::SingleParse() const { return (state_->flags & kSingleBestParseFlag) != 0; }

ParseNode* ParseTreeBuilder::BuildTreeFromChoice(uint16_t choice) {
  const ForestNode* root = state_->bestParses;
  uint16_t rank = 0;
  if (!SingleParse()) {
    const uint16_t pointer = pool_->rootChoices.at(choice);
    // The quotient picks the root and the remainder the rank within it: 67 = 2 * 32 + 3 means the
    // third counted root, rank 3.
    const uint16_t wanted = pointer / 32;
    rank = pointer % 32;
    uint16_t count = 0;
    for (root = state_->bestParses; root != nullptr; root = root->next) {
      const ScoreRecordView record(*pool_, root->serial);
      // Such roots take no number, so wanted counts only the others. Running off the list leaves
      // root null.
      if ((record.Flags() & kRecordNoContributionFlag) != 0) continue;
      if (count++ == wanted) break;
    }
  }
  if (root == nullptr) return nullptr;
  ParseNode* tree = BuildTreeNode(*root, rank);
  try {
    FreezeForcedSpans(tree, *state_);
    JoinFragmentPieces(tree, *state_);
    // Needs the row of pieces that JoinFragmentPieces makes, so it has to follow it.
    SayLoneToAsPreposition(tree);
  } catch (...) {
    DeleteParseNode(tree);
    throw;
  }
  return tree;
}

ParseNode* ParseTreeBuilder::BuildTreeNode(const ForestNode& forest, uint16_t rank) {
  const ScoredItem& item = forest.item;
  ChartCell& cell = state_->cells.at(ChartCellIndex(item.lengthMinusOne, item.lastWord));
  std::unique_ptr<ParseNode> node(new ParseNode);
  node->symbol = item.symbol;
  if (item.featureOffset != 0 && cell.FeatureStore) {
    DescribeNodeCodes(grammar_->Features(), cell.FeatureStore->Bundle(item.featureOffset),
                      node->codes);
  }
  if ((item.flags & 0x01) != 0) node->flags |= kNodeForestFlag1;
  if ((item.flags & 0x02) != 0) node->flags |= kNodeForestFlag2;
  if ((item.flags & 0x20) != 0) node->flags |= kNodeForestFlag20;
  node->lengthMinusOne = item.lengthMinusOne;
  node->lastWord = item.lastWord;
  const bool word = (item.flags & kForestWordFlag) != 0;
  // A word in a forced cell is flagged outright; a larger node only if the forced category admits
  // its symbol.
  if ((cell.Flags & kCellForcedCategoryImposedFlag) != 0 &&
      (word || POSSettingAllows(cell.RequiredCategory, static_cast<uint16_t>(item.symbol)))) {
    node->flags |= kNodeForcedCategoryFlag;
  }
  node->chartItem = &forest;
  if (word) {
    node->flags |= kNodeSourceWordsFlag;
    if (item.readings) {
      node->sense = std::make_unique<HandlePair>(*item.readings);
      BuildLeaf(*node, item.readings->reading, item.readings->translation, *state_);
    }
    const SourceExtent extent = ExtentOfNode(forest, *state_);
    node->sourceStart = extent.start;
    node->sourceEnd = extent.end;
  } else if ((item.flags & kForestFrozenFlag) != 0) {
    SetNodeString(node->text, BracedSourceText(*node, *state_).c_str());
    // Index 3 of kPartOfSpeechLetters is "N".
    node->posClass = 3;
    const SourceExtent extent = ExtentOfNode(forest, *state_);
    node->sourceStart = extent.start;
    node->sourceEnd = extent.end;
  }
  node->slots = item.slots;
  uint16_t transferCode = 0;
  // Kept as the last step that can throw: the unique_ptr would free node but not the children
  // hanging from it.
  ParseNodeSetFirstChild(node.get(), BuildChildren(forest, rank, transferCode));
  node->transferCode = transferCode;
  return node.release();
}

ParseNode* ParseTreeBuilder::BuildChildren(const ForestNode& node, uint16_t rank,
                                           uint16_t& transferCode) {
  const ForestDerivation* derivation = node.derivations;
  uint16_t derivationRank = 0;
  if (!SingleParse()) {
    const uint16_t pointer = ScoreRecordView(*pool_, node.serial).BackPointer(rank);
    // Packed like the root choice, here selecting among the derivations that contribute.
    const uint16_t wanted = pointer / 32;
    derivationRank = pointer % 32;
    uint16_t count = 0;
    for (; derivation != nullptr; derivation = derivation->next) {
      if ((ScoreRecordView(*pool_, derivation->serial).Flags() & kRecordNoContributionFlag) != 0) continue;
      if (count++ == wanted) break;
    }
  }
  // Without a derivation the node is a leaf, and the caller's transfer code stays 0.
  if (derivation == nullptr) return nullptr;
  // These two values are not looked up in the rule table; they serve as the transfer code
  // themselves.
  if (derivation->rule == 0 || derivation->rule == kNoRule) {
    transferCode = derivation->rule;
  } else {
    transferCode = grammar_->Rules()[derivation->rule].transferCode;
  }
  return BuildDerivationChildren(*derivation, derivationRank);
}

ParseNode* ParseTreeBuilder::BuildDerivationChildren(const ForestDerivation& derivation,
                                                     uint16_t rank) {
  // A derivation with one child has no ranks to split, so the rank passes down unchanged.
  if (derivation.right == nullptr) {
    return derivation.left != nullptr ? BuildTreeNode(*derivation.left, rank) : nullptr;
  }
  uint16_t leftRank = 0;
  uint16_t rightRank = 0;
  if (!SingleParse()) {
    const uint16_t pointer = ScoreRecordView(*pool_, derivation.serial).BackPointer(rank);
    // Packed by bytes, unlike the pointers above: 0x0203 gives rank 3 on the left and 2 on the
    // right.
    leftRank = pointer & 0xFF;
    rightRank = pointer >> 8;
  }
  ParseNode* left = BuildTreeNode(*derivation.left, leftRank);
  try {
    ParseNodeSetNextSibling(left, BuildTreeNode(*derivation.right, rightRank));
  } catch (...) {
    // Nothing owns the left tree yet, so it is freed here when the right one fails.
    DeleteParseNode(left);
    throw;
  }
  return left;
}

ParseNode* BuildParseTree(SentenceState& state, GraphNodePool& pool, const GrammarTables& grammar) {
  return ParseTreeBuilder(state, pool, grammar).BuildTreeFromChoice(pool.parseChoice);
}
