// The parse services of a sentence: reading facts from the sentence state, the real item scores
// and best-parse selection.
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/codes/FinePOSCodes.h"
#include "translator/parser/ParseServices.h"
#include "translator/scoring/ScoringContext.h"

class GrammarTables;
class SentenceState;

class SentenceParseServices : public ParseServices {
 public:
  // With classes (kept by the caller, outliving the services) the grammar's semantic classes are
  // not made again.
  SentenceParseServices(SentenceState& state, const GrammarTables& grammar,
                        const SemanticClasses* classes = nullptr);

  uint16_t CategoryOfReading(uint32_t readingIndex) const override;
  GrammarCodeTexts GrammarCodesOfReading(uint32_t readingIndex) const override;
  uint32_t AddReading(const FinePOS_EX& reading) override;
  bool POSSettingAllows(uint16_t code, uint16_t symbol) const override;
  bool IsNounWord(uint16_t word) const override;

  void MarkPhraseBoundaries(ChartParseState& state) override;
  float ScoreLexicalReading(uint32_t readingIndex, uint16_t lengthMinusOne,
                            uint16_t lastWord) override;
  float RulePriorScore(const ChartItem& item) override;
  void SelectBestParses(ChartParseState& state) override;
  void ReleaseForest(ChartParseState& state) override;

  ScoringContext& Context() { return context_; }

 private:
  SentenceState* state_;
  ScoringContext context_;
  mutable FinePOSCodes codes_;  // the texts GrammarCodesOfReading last handed out
  // The prior score of each rule as last asked for, with the item's symbol it was asked with:
  // the parser asks for it at every item it builds, and within a sentence it depends on the
  // rule and the symbol alone.
  struct PriorScore {
    uint32_t symbol = UINT32_MAX;  // none yet
    float score = 0.0f;
  };
  std::vector<PriorScore> priorScores_;

  // The slow way of RulePriorScore, out of line: the parser asks millions of times a text and
  // nearly always finds the score known, which then takes no register saves.
  [[gnu::noinline]] float WorkOutPriorScore(const ChartItem& item, uint16_t rule);
};
