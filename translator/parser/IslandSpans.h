// Island spans of long sentences: bracketed, quoted and dash-enclosed stretches and clause-sized
// pieces between split points, which the parser builds first, each by itself.
#pragma once

#include <cstdint>
#include <string_view>

class GrammarTables;
class ParseServices;
struct ChartParseState;

// Longest sentence island marking handles; longer ones throw HitLimitException (the parse then
// falls back to the flat chain).
inline constexpr uint16_t kMaxIslandWords = 255;
// Shortest sentence that gets islands.
inline constexpr uint16_t kMinIslandWords = 60;

// Sets cell flag 0x20 on the island spans of a sentence of 60 words or more; changes nothing
// else. Split patterns come from the grammar's first split-pattern table.
void MarkIslandSpans(ChartParseState& state, const GrammarTables& grammar, ParseServices& services);

// Whether a cell that crosses the span of e extra words ending at word j (starts before it and
// ends inside it, or starts inside it and ends after it) has one of the mask bits.
bool HasFlaggedCrossingCell(const ChartParseState& state, uint16_t extra, uint16_t last,
                            uint16_t mask);

// The class character that pairs an opener with its closer: ')' brackets, 'C' quotes, 'D'
// dashes, ']' and '}'; anything else 'a' when opening and 'b' when closing.
char EnclosureClass(std::string_view text, bool opening);
