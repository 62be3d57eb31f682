// What the chart parser reads and writes of a sentence: its chart, its limits and its results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "translator/parser/BlockArena.h"
#include "translator/parser/ChartCell.h"

// Bits of flags.
inline constexpr uint16_t kParseSingleBest = 0x0001;  // one best parse is wanted
inline constexpr uint16_t kParseFlatChain = 0x0002;   // the parser built the flat chain
inline constexpr uint16_t kParseDoNotParse = 0x0004;  // build the flat chain, do not parse

// The sentence's part of the parse: filled by lexical analysis (chart, limits), read and written
// by the parser and by best-parse selection. One thread at a time.
struct ChartParseState {
  // Makes an empty chart of n(n+1)/2 cells for the words; beam off.
  explicit ChartParseState(std::vector<std::string> words);

  ChartCell& Cell(size_t extra, size_t last) { return cells[CellIndex(extra, last)]; }

  uint16_t wordCount = 0;
  std::vector<std::string> wordTexts;  // the words' narrow texts, for island marking
  std::vector<ChartCell> cells;
  uint16_t beamWidth = 0;  // 0: no item scores, no beam
  float beamMargin = 1.0f;
  uint32_t itemsAdded = 0;
  uint16_t flags = 0;
  uint8_t fallbackAllowed = 1;
  // Written by best-parse selection.
  bool bestParseFound = false;
  float firstTreeCount = 0.0f;  // parse trees under the first best parse
  uint8_t fragmentUsed = 0;
  BlockArena chartArena;  // compacted cell contents
};
