// What the chart parser reads and writes of a sentence: the sentence state's chart, limits and
// flags, and the results that best-parse selection reports back.
#pragma once

#include <cstddef>
#include <string>

#include "translator/chart/ChartCell.h"
#include "translator/sentence/SentenceState.h"

// The parse works on the chart lexical analysis left in the sentence state: its cells, word
// count, beam limits, item counter, flags (kSingleBestParseFlag, kAlternatePathFlag,
// kDoNotParseFlag), fallbackAllowed, fragmentUsed and chart arena. One thread at a time.
struct ChartParseState {
  // Throws std::invalid_argument when the state holds no chart for its words (its cells are not
  // wordCount(wordCount + 1) / 2).
  explicit ChartParseState(SentenceState& state);

  ChartCell& Cell(size_t extra, size_t last) {
    return sentence
        .cells[ChartCellIndex(static_cast<uint32_t>(extra), static_cast<uint32_t>(last))];
  }
  // The narrow text of a word, for island marking.
  const std::string& WordText(size_t word) const { return sentence.words[word].text; }

  SentenceState& sentence;
  // Written by best-parse selection.
  bool bestParseFound = false;
  float firstTreeCount = 0.0f;  // parse trees under the first best parse
};
