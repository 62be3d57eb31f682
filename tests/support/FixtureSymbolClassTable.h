// A small symbol class table built in code for tests, and a guard that installs it for the
// duration of a test.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/SymbolClassTable.h"
#include "translator/matching/SymbolClasses.h"

class FixtureSymbolClassTable : public SymbolClassTable {
 public:
  // Adds the named symbols (core/symbols/GrammarSymbolNames.h) to a class with flag 0, keeping the
  // class sorted. An unknown name is a mistake in the test.
  FixtureSymbolClassTable& Add(int classNumber, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      const int symbol = FindGrammarSymbol(name);
      if (symbol < 0) throw std::logic_error("no grammar symbol " + std::string(name));
      AddCode(classNumber, static_cast<uint16_t>(symbol), 0);
    }
    return *this;
  }

  FixtureSymbolClassTable& AddCode(int classNumber, uint16_t symbol, uint8_t flag) {
    std::vector<Entry>& entries = classes_.at(static_cast<size_t>(classNumber));
    if (entries.size() == static_cast<size_t>(kMaxEntries)) throw std::logic_error("class full");
    const auto at = std::upper_bound(entries.begin(), entries.end(), symbol,
                                     [](uint16_t s, const Entry& e) { return s < e.symbol; });
    entries.insert(at, Entry{symbol, flag});
    return *this;
  }

  std::span<const Entry> ClassEntries(int classNumber) const override {
    return classes_.at(static_cast<size_t>(classNumber));
  }

  // The telling rows of the grammar's table: nouns, verbs, adjectives, adverbs, auxiliaries,
  // conjunctions and the phrase classes.
  static FixtureSymbolClassTable Telling() {
    FixtureSymbolClassTable table;
    table.Add(18, {"N", "PRN"}).Add(19, {"VT01"}).Add(20, {"ADJ"}).Add(21, {"ADV"});
    table.Add(22, {"N", "NP"}).Add(23, {"VP"}).Add(24, {"ADJP"}).Add(25, {"ADVP"});
    table.Add(26, {"PP"}).Add(37, {"BE", "BEPOS", "BENEG"});
    table.Add(27, {"N", "NP"}).Add(28, {"VP"}).Add(31, {"PP"});
    return table;
  }

 private:
  std::array<std::vector<Entry>, kClassCount> classes_;
};

// Installs a table for its lifetime and puts the earlier one back.
class ScopedSymbolClassTable {
 public:
  explicit ScopedSymbolClassTable(const SymbolClassTable* table)
      : previous_(InstallSymbolClassTable(table)) {}
  ~ScopedSymbolClassTable() { InstallSymbolClassTable(previous_); }
  ScopedSymbolClassTable(const ScopedSymbolClassTable&) = delete;
  ScopedSymbolClassTable& operator=(const ScopedSymbolClassTable&) = delete;

 private:
  const SymbolClassTable* previous_;
};
