// Finds the bars that part the cells of a table row drawn with box-drawing lines.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/pipeline/TokenId.h"

class TokenTextStore;

// A manual's table, as a pager draws it, parts its cells with vertical box-drawing bars:
// "│active │ Started, bound, plugged in, ..." and "│0 │ "program is running or service is OK" │
// unit is active │" (systemctl(1)). Each cell is a text of its own, a name, a phrase or a
// sentence, and the bars stay where they are.
// The indexes of the tokens that are such bars or other lines of the table (a token made of
// box-drawing characters only: "│", "├───┤"), in order; none when the tokens hold no such token
// or nothing but them and blanks.
std::vector<std::size_t> FindTableBars(std::span<const TokenId> tokens,
                                       const TokenTextStore* store);
