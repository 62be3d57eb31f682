#include "translator/driver/ParsingCoreSteps.h"

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarTables.h"
#include "translator/output/TargetGeneration.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/selection/SentenceParseServices.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/TransferTree.h"
#include "translator/tree/TreeBuilding.h"

namespace {

struct TreeOwner {
  ParseNode* tree = nullptr;
  ~TreeOwner() { DeleteParseNode(tree); }
};

}  // namespace

ParsingCoreSteps::ParsingCoreSteps(const GrammarTables& grammar)
    : grammar_(&grammar), classes_(grammar.Contents()), treeRuleIndexes_(grammar.Transfer()) {}

int32_t ParsingCoreSteps::RunParse(SentenceState& state) {
  SentenceParseServices services(state, *grammar_, &classes_);
  ChartParseState parse(state);
  ParseContext context(parse, *grammar_, services, FeatureNameTable::Instance());
  return ::RunParse(context);
}

void ParsingCoreSteps::GenerateTarget(SentenceState& state, std::string& targetText,
                                      std::vector<AlignmentRecord>& records) {
  GraphNodePool pool(state);
  pool.AllocateBlocks([&](GraphNodePool& p) { BuildScoreGraph(p, state.bestParses); });
  TreeOwner owner;
  owner.tree = BuildParseTree(state, pool, *grammar_);
  TransferSentenceTree(*grammar_, state, owner.tree, {}, &treeRuleIndexes_, &classes_);
  GenerateTargetOfTree(owner.tree, state, targetText, records);
}

void ParsingCoreSteps::GenerateTargetOfChoice(SentenceState& state, GraphNodePool& pool,
                                              std::string& targetText,
                                              std::vector<AlignmentRecord>& records) {
  TreeOwner owner;
  owner.tree = BuildParseTree(state, pool, *grammar_);
  TransferSentenceTree(*grammar_, state, owner.tree, {}, &treeRuleIndexes_, &classes_);
  GenerateTargetOfTree(owner.tree, state, targetText, records);
  if (pool.extentFound != 0 && pool.targetExtentFound == 0) {
    const ParseNode* node = FindNodeOfExtent(owner.tree, state, pool.extentStart, pool.extentEnd);
    pool.targetExtentFound = node != nullptr ? 1 : 0;
    if (node != nullptr) {
      pool.targetExtentStart = node->targetStart;
      pool.targetExtentEnd = node->targetEnd;
    }
  }
}
