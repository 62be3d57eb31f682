// Checks and lookups of the symbol class table.
#include "grammar/GrammarSymbolClasses.h"

#include <algorithm>
#include <string>

#include "grammar/GrammarLoadError.h"

// Takes over the class lists and refuses them unless their number, lengths and symbol order fit,
// so that the lookups need to test just the class number and can return views into classes_, which
// last no longer than the table's own storage.
GrammarSymbolClasses::GrammarSymbolClasses(std::vector<std::vector<SymbolClassEntry>> classes)
    : classes_(std::move(classes)) {
  if (classes_.size() > static_cast<size_t>(kClassCount)) {
    throw GrammarLoadError("the symbol class table has " + std::to_string(classes_.size()) +
                           " classes, more than " + std::to_string(kClassCount));
  }
  for (size_t c = 0; c < classes_.size(); ++c) {
    const auto& entries = classes_[c];
    if (entries.size() > kMaxEntries) {
      throw GrammarLoadError("symbol class " + std::to_string(c) + " lists " +
                             std::to_string(entries.size()) + " symbols, more than 100");
    }
    // The comparison is strict, so equal neighbours count as sorted: symbols 5, 5, 9 pass, while
    // 5, 4 is refused.
    const bool sorted =
        std::is_sorted(entries.begin(), entries.end(),
                       [](const auto& a, const auto& b) { return a.symbol < b.symbol; });
    if (!sorted) {
      throw GrammarLoadError("symbol class " + std::to_string(c) + " is not sorted by symbol");
    }
  }
}

std::span<const SymbolClassEntry> GrammarSymbolClasses::Entries(size_t classNumber) const {
  if (classNumber >= classes_.size()) return {};
  return classes_[classNumber];
}

std::span<const SymbolClassTable::Entry> GrammarSymbolClasses::ClassEntries(int classNumber) const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (classNumber < 0) return {};
  return Entries(static_cast<size_t>(classNumber));
}
