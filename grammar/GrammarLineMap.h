// Where the tree rules of a compiled grammar were written: a side table beside the image (which
// holds no source positions), so that a trace can name a rule's file and line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text form, one statement a line:
//
//   grammar-line-map 1             magic and version
//   image 9f3a0c5e17d2b460         digest of the image described (GrammarImageDigest), or "-"
//   file english.grammar           file 0, 1, ...: paths relative to the main file's folder
//   first 2                        the first table's rules follow, one a line, in table order
//   0 412                          FILE LINE
//   1 30 verb-symbols=V*           FILE LINE and the words that word sets gave the rule
//   main 0                         the main table's rules
struct GrammarLineMap {
  struct Place {
    uint32_t file = 0;
    uint32_t line = 0;
    // "SET=WORD ..." for a rule that a word set made, each pair a source word; else empty.
    std::string choice;
    friend bool operator==(const Place&, const Place&) = default;
  };

  std::vector<std::string> files;
  std::vector<Place> firstRules;
  std::vector<Place> mainRules;
  std::string imageDigest;  // empty when unknown

  // "FILE:LINE" and the set words in parentheses, or "" when the map has no such rule.
  std::string Describe(bool firstTable, size_t rule) const;

  friend bool operator==(const GrammarLineMap&, const GrammarLineMap&) = default;
};

std::string WriteGrammarLineMap(const GrammarLineMap& map);

// Throws GrammarLoadError naming the line that is wrong.
GrammarLineMap ReadGrammarLineMap(std::string_view text);

// A 64-bit FNV-1a digest of image bytes in 16 hex digits: tells a line map whether it describes
// this image.
std::string GrammarImageDigest(std::span<const uint8_t> image);
