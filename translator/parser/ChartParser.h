// Bottom-up parsing of a sentence's chart with the compiled grammar, with the flat chain of
// lexical items as the fallback when a work limit is reached.
#pragma once

#include <cstdint>

#include "translator/parser/ParseContext.h"

// Results of RunParse.
inline constexpr int kParseComplete = 0;
inline constexpr int kParseNoUsableParse = 61;
inline constexpr int kParsePartial = 62;  // a fragment analysis, or the flat chain

// The whole run for one sentence: chart set-up, island marking, the sweeps (or the flat chain on
// request), best-parse selection, release of the chart contents. A work limit
// (HitLimitException) or exhausted memory while parsing falls back to the flat chain when the
// state allows it (result 62); otherwise, or when the flat chain itself fails, the exception
// leaves RunParse.
int RunParse(ParseContext& context);

// The steps, for tests and for callers that select parses themselves.
void SweepChart(ParseContext& context);
void CombineSpan(ParseContext& context, uint16_t i0, uint16_t j0);
void BuildFlatChain(ParseContext& context);
// Releases the cells' items and symbol lists and resets the chart arena.
void ReleaseChartContents(ChartParseState& state);
