// The symbols that the fragment analysis of an unparsed sentence works with. The forest builder
// cuts such a sentence into the cheapest pieces that these symbols cover and joins the pieces
// with symbols of its own; the grammar compiler checks that a sentence grammar makes every
// piece symbol and leaves the joining symbols to the forest builder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One row of the fragment table: an item matches when its symbol is the row's and it has item
// flag 0x04 (grammar variant 1) or the row does not need it.
struct FragmentRow {
  std::string_view symbol;
  uint16_t cost;
  bool needsVariantFlag;
};
std::span<const FragmentRow> FragmentTable();

// The nodes the fragment analysis makes: the top of the chain, one piece, and a span that no
// piece symbol covers (kept as its source words).
inline constexpr std::string_view kFragmentChainTop = "GLOMTOP";
inline constexpr std::string_view kFragmentPiece = "GLOM";
inline constexpr std::string_view kFragmentRawWords = "RAWWORDS";
// The links of the chain after its top are the first anonymous symbol.
inline constexpr uint16_t kFragmentChainLink = 15000;
