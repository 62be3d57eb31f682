// What the chart parser asks of the rest of the sentence core: facts about readings, item
// scores, best-parse selection and part-of-speech settings.
#pragma once

#include <cstdint>

#include "grammar/FeatureSetEncoding.h"

struct ChartItem;
struct ChartParseState;
class FinePOS_EX;

class ParseServices {
 public:
  virtual ~ParseServices();

  // The grammar symbol of a reading the sentence keeps (its category value).
  virtual uint16_t CategoryOfReading(uint32_t readingIndex) const = 0;
  // Its three grammar codes; the texts stay valid until the next call.
  virtual GrammarCodeTexts GrammarCodesOfReading(uint32_t readingIndex) const = 0;
  // Keeps a forced reading of a cell in the sentence and returns its reading index.
  virtual uint32_t AddReading(const FinePOS_EX& reading) = 0;
  // Whether a part-of-speech setting code allows a grammar symbol.
  virtual bool POSSettingAllows(uint16_t code, uint16_t symbol) const = 0;
  // Whether a word counts as a noun for the split patterns ("NN").
  virtual bool IsNounWord(uint16_t word) const = 0;

  // The sentence's chart set-up before parsing.
  virtual void MarkPhraseBoundaries(ChartParseState& state) = 0;
  virtual float ScoreLexicalReading(uint32_t readingIndex, uint16_t lengthMinusOne,
                                    uint16_t lastWord) = 0;
  virtual float RulePriorScore(const ChartItem& item) = 0;
  // Builds the forest of the finished chart and sets the state's best-parse results.
  virtual void SelectBestParses(ChartParseState& state) = 0;
  // Releases what selection built (before the flat-chain retry).
  virtual void ReleaseForest(ChartParseState& state) = 0;
};
