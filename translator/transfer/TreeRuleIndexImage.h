// The tree-rule indexes of a grammar saved as bytes, so that a program can restore them instead
// of building them at start-up. Only our tools write these bytes and only this code reads them;
// they sit beside a grammar image, never inside it.
//
// Layout (numbers little-endian, every field a u32, so each array is a run of words):
//
//   magic "TRINDEX\x1A" (two words), version (2), section count (2), the two sections' sizes in
//   words, then the sections: the main table's index, then the first table's. A section, each
//   array a column of words:
//     counts        rules, terms and items of the table it was built for; openings; symbol-name
//                   openings; patterns; conditions
//     by rule       opening; first opening; leading tests; exact-headword item; exact-text item
//                   (-1 for none)
//     by term       the first condition, and one word past the last term
//     conditions    item indexes, term by term
//     by item       the symbol-name verdict code (TreeRuleIndex's exactSymbols_)
//     by pattern    an item that tests it, and the length of the pattern in its text
//     by opening    item, parent (-1 for none), verdict row (-1 for none), node fields
//
// Restoring checks every count against the table and every index against its range, so that
// bytes saved for another grammar are refused with GrammarLoadError and never misread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "translator/transfer/TreeRuleIndex.h"

inline constexpr uint32_t kSavedTreeRuleIndexVersion = 2;

// Reads the words of one section in order; throws GrammarLoadError past its end.
class SavedTreeRuleIndexReader {
 public:
  // Section 0 (main table) or 1 (first table) of saved bytes; throws GrammarLoadError on a wrong
  // magic, version or size.
  SavedTreeRuleIndexReader(std::span<const uint8_t> saved, size_t section);

  uint32_t Word();
  int32_t SignedWord() { return static_cast<int32_t>(Word()); }
  // The next count words, as they stand.
  std::span<const uint8_t> Words(size_t count);
  bool AtEnd() const { return at_ == words_.size() / 4; }

 private:
  std::span<const uint8_t> words_;  // the section's bytes
  size_t at_ = 0;
};

// The bytes that restore both indexes.
std::vector<uint8_t> SaveTreeRuleIndexes(const TreeRuleIndexes& indexes);
