// The sentence core over a grammar: the chart parser with scoring and best-parse selection, then
// the parse tree, transfer, and the Spanish text with its alignment.
#pragma once

#include <cstdint>
#include <span>

#include "translator/driver/SentenceCoreSteps.h"
#include "translator/parser/RightListJumps.h"
#include "translator/scoring/SemanticClasses.h"
#include "translator/transfer/TreeRuleIndex.h"

class GrammarTables;
class SentenceTrace;

// Keeps the grammar's semantic classes, the parser's jumps in its right lists and the index of
// its tree rules between calls, which may be shared between threads; the grammar must outlive it.
// Transfer runs the grammar's transfer tables over each tree before its text is made. A trace
// (not owned; it must outlive the steps and take calls from every thread that uses them) is told
// of each step.
class ParsingCoreSteps final : public SentenceCoreSteps {
 public:
  // savedTreeRuleIndex: the grammar's tree-rule indexes as saved beside its image
  // (TreeRuleIndexImage.h), restored instead of built; empty to build them.
  explicit ParsingCoreSteps(const GrammarTables& grammar, SentenceTrace* trace = nullptr,
                            std::span<const uint8_t> savedTreeRuleIndex = {});

  int32_t RunParse(SentenceState& state) override;
  void GenerateTarget(SentenceState& state, std::string& targetText,
                      std::vector<AlignmentRecord>& records) override;
  void GenerateTargetOfChoice(SentenceState& state, GraphNodePool& pool, std::string& targetText,
                              std::vector<AlignmentRecord>& records) override;

 private:
  const GrammarTables* grammar_;
  SemanticClasses classes_;
  RightListJumps rightListJumps_;
  TreeRuleIndexes treeRuleIndexes_;
  SentenceTrace* trace_;
};
