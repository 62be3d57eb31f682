// The sentence core over a grammar: the chart parser with scoring and best-parse selection, then
// the parse tree, transfer, and the Spanish text with its alignment.
#pragma once

#include "translator/driver/SentenceCoreSteps.h"

class GrammarTables;

// Holds no state of its own between calls; the grammar must outlive it. Transfer leaves the tree
// as it was built for now.
class ParsingCoreSteps final : public SentenceCoreSteps {
 public:
  explicit ParsingCoreSteps(const GrammarTables& grammar) : grammar_(&grammar) {}

  int32_t RunParse(SentenceState& state) override;
  void GenerateTarget(SentenceState& state, std::string& targetText,
                      std::vector<AlignmentRecord>& records) override;
  void GenerateTargetOfChoice(SentenceState& state, GraphNodePool& pool, std::string& targetText,
                              std::vector<AlignmentRecord>& records) override;

 private:
  const GrammarTables* grammar_;
};
