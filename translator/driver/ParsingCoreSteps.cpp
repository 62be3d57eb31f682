/*
 * Drives one sentence through the chart parser and then from parse to target text. RunParse works
 * on the sentence state, whose best parses GenerateTarget scores into a graph pool, so a parse
 * must come first. GenerateTargetOfChoice starts from a pool that the caller has already scored.
 * Both then build a tree, run transfer over it and write text and records from it. The tables made
 * in the constructor serve every call, while the parse objects, the tree and its owner last for
 * one call.
 */
#include "translator/driver/ParsingCoreSteps.h"

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarTables.h"
#include "translator/driver/SentenceTrace.h"
#include "translator/chart/ChartCell.h"
#include "translator/output/TargetGeneration.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ParseForest.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/selection/SentenceParseServices.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/TransferTree.h"
#include "translator/tree/TreeBuilding.h"

namespace {

// Deletes the tree when the scope ends, also when transfer or generation throws. It must not be
// copied, since both copies would delete the same tree.
struct TreeOwner {
  ParseNode* tree = nullptr;
  ~TreeOwner() { DeleteParseNode(tree); }
};

// The lexical items of the chart, which the parse run gives their symbols and then releases.
std::vector<SentenceTrace::ChartReading> ChartReadings(const SentenceState& state,
                                                       const ParseServices& services) {
  std::vector<SentenceTrace::ChartReading> readings;
  for (uint16_t last = 0; last < state.wordCount; ++last) {
    // A cell is addressed by its last word and the number of words before it: last 4 with extra 1
    // covers words 3 to 4. Keeping extra at or below last keeps the first word from going below 0.
    for (uint16_t extra = 0; extra <= last; ++extra) {
      const uint32_t index = ChartCellIndex(extra, last);
      if (index >= state.cells.size() || state.cells[index].Items == nullptr) continue;
      const ChartCell& cell = state.cells[index];
      for (uint16_t i = 0; i < cell.ItemCount; ++i) {
        const ChartItem& item = cell.Items[i];
        if (!item.IsLexical()) continue;
        readings.push_back({static_cast<uint16_t>(last - extra), last,
                            services.CategoryOfReading(item.firstIndex), item.firstIndex,
                            (item.flags & kItemExcludedFlag) != 0});
      }
    }
  }
  return readings;
}

// The score of the pool's chosen parse: its root score when parses were ranked, else the best
// derivation's of the one parse.
float ChosenParseScore(const SentenceState& state, const GraphNodePool& pool) {
  // The bound on parseChoice keeps the read within the ranked scores; a choice outside it falls
  // through to the state's best parse, and a missing root or derivation gives 0.
  if ((state.flags & kSingleBestParseFlag) == 0 && pool.parseChoice < pool.rootChoiceCount) {
    return pool.rootScores[pool.parseChoice];
  }
  const ForestNode* root = state.bestParses;
  return root != nullptr && root->derivations != nullptr ? root->derivations->score : 0.0f;
}

}  // namespace

ParsingCoreSteps::ParsingCoreSteps(const GrammarTables& grammar, SentenceTrace* trace,
                                   std::span<const uint8_t> savedTreeRuleIndex)
    : grammar_(&grammar),
      classes_(grammar.Contents()),
      rightListJumps_(grammar),
      treeRuleIndexes_(grammar.Transfer(), savedTreeRuleIndex),
      trace_(trace) {}

int32_t ParsingCoreSteps::RunParse(SentenceState& state) {
  SentenceParseServices services(state, *grammar_, &classes_);
  ChartParseState parse(state);
  ParseContext context(parse, *grammar_, services, FeatureNameTable::Instance(), &rightListJumps_);
  // Gathered before the run, because the lexical items are gone after it, and only for a trace,
  // since it walks the whole chart.
  if (trace_ != nullptr) trace_->ParseStarts(state, ChartReadings(state, services));
  // The :: is needed: a plain RunParse would find this member, which takes a SentenceState. If the
  // run throws, the trace is not told of a result.
  const int32_t result = ::RunParse(context);
  if (trace_ != nullptr) trace_->Parsed(state, result);
  return result;
}

void ParsingCoreSteps::GenerateTarget(SentenceState& state, std::string& targetText,
                                      std::vector<AlignmentRecord>& records) {
  GraphNodePool pool(state);
  // The pool has to hold the score graph of the best parses before BuildParseTree reads it.
  pool.AllocateBlocks([&](GraphNodePool& p) { BuildScoreGraph(p, state.bestParses); });
  TreeOwner owner;
  owner.tree = BuildParseTree(state, pool, *grammar_);
  // Told before transfer, so that the trace sees the tree as the parse gave it.
  if (trace_ != nullptr) trace_->TreeBuilt(state, owner.tree, ChosenParseScore(state, pool));
  TransferSentenceTree(*grammar_, state, owner.tree, {}, &treeRuleIndexes_, &classes_, trace_);
  GenerateTargetOfTree(owner.tree, state, targetText, records);
  if (trace_ != nullptr) trace_->Generated(targetText);
}

void ParsingCoreSteps::GenerateTargetOfChoice(SentenceState& state, GraphNodePool& pool,
                                              std::string& targetText,
                                              std::vector<AlignmentRecord>& records) {
  TreeOwner owner;
  // No scoring here: the pool comes with its scores and its parseChoice set.
  owner.tree = BuildParseTree(state, pool, *grammar_);
  if (trace_ != nullptr) trace_->TreeBuilt(state, owner.tree, ChosenParseScore(state, pool));
  TransferSentenceTree(*grammar_, state, owner.tree, {}, &treeRuleIndexes_, &classes_, trace_);
  GenerateTargetOfTree(owner.tree, state, targetText, records);
  if (trace_ != nullptr) trace_->Generated(targetText);
  // The first choice that yields a target extent settles it; later calls with the same pool leave
  // it alone. When no node matches, the found mark stays 0 and the next choice tries again. The
  // node must be read here, before owner deletes the tree.
  if (pool.extentFound != 0 && pool.targetExtentFound == 0) {
    const ParseNode* node = FindNodeOfExtent(owner.tree, state, pool.extentStart, pool.extentEnd);
    pool.targetExtentFound = node != nullptr ? 1 : 0;
    if (node != nullptr) {
      pool.targetExtentStart = node->targetStart;
      pool.targetExtentEnd = node->targetEnd;
    }
  }
}
