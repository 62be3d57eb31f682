// Transducers printed as ATT text: one arc or final state per line, sections separated by "--".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One arc. An empty symbol is the empty string (printed as "ε").
struct AttArc {
  uint32_t from = 0;
  uint32_t to = 0;
  std::string input;
  std::string output;
};

// One section of a transducer; its start state is 0.
struct AttSection {
  std::vector<AttArc> arcs;
  std::vector<uint32_t> finals;
  std::size_t firstLine = 0;  // 1-based line of the section's first line, for messages
};

// Parses the whole text. Lines are "FROM\tTO\tIN\tOUT[\tWEIGHT]" (an arc), "STATE[\tWEIGHT]" (a
// final state) or "--"; a trailing tab is allowed and weights are ignored. Throws
// LexiconImportError "NAME:LINE: ..." for any other line.
std::vector<AttSection> ParseAttText(std::string_view text, const std::string& name);
