// The grammar's symbol classes: named groups of grammar symbols that the translation core tests
// membership of (which categories a part-of-speech setting allows, which symbols tree building
// and transfer look for). The table is grammar data; the grammar model provides it.
#pragma once

#include <cstdint>
#include <span>

// Classes are numbered 0 to kClassCount - 1, each with at most kMaxEntries entries sorted by
// symbol code ascending; a code may appear more than once with different flags. Read-only once
// built; any thread may read it.
//
// Classes the code tests by number (the grammar's data must keep their meaning):
//   0, 1, 2, 6, 8, 12   tree building and transfer
//   14, 15              verb and adjective groups (also matched by name: VI/VTnn,
//   ADJ/HOWADJ/HOW2ADJnn) 18 to 21            nouns, verbs (also VI/VTnn by name), adjectives,
//   adverbs: the word-level
//                       part-of-speech settings
//   22 to 26            noun, verb, adjective, adverb and prepositional phrases: the phrase
//   settings 27 to 35            the high-level parts of speech (noun, verb, adjective, auxiliary,
//                       prepositional phrase, adverb, preposition, conjunction, interjection)
//   37, 38              auxiliaries ("AUX" by name) and conjunctions ("CONJ" by name)
class SymbolClassTable {
 public:
  static constexpr int kClassCount = 39;
  static constexpr int kMaxEntries = 100;

  struct Entry {
    uint16_t symbol = 0;
    uint8_t flag = 0;  // 0 or not 0
  };

  virtual ~SymbolClassTable() = default;

  // The used entries of a class in 0 .. kClassCount - 1, at most kMaxEntries, sorted by symbol.
  virtual std::span<const Entry> ClassEntries(int classNumber) const = 0;
};
