// Which node symbols can start a match of each tree rule, so that the interpreter tries a rule
// only at the nodes that can pass the name test of its first term.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GrammarSymbolNames.h"
#include "grammar/TransferTables.h"

// Built once per table and kept as long as the table. A rule whose first term opens with a
// symbol-name condition admits a symbol only when its name matches that pattern; other rules
// admit every symbol. The pattern's verdict on each symbol is worked out the first time it is
// asked for and remembered; the index may be shared between threads.
class TreeRuleIndex {
 public:
  explicit TreeRuleIndex(const TreeRuleTable& table);

  TreeRuleIndex(const TreeRuleIndex&) = delete;
  TreeRuleIndex& operator=(const TreeRuleIndex&) = delete;

  // Whether the index was built for this table (the same object, unchanged in size).
  bool Covers(const TreeRuleTable& table) const;

  // Whether a node with this symbol can pass the first condition of rule's first term.
  bool Admits(size_t rule, uint32_t symbol) const {
    const int32_t pattern = rulePatterns_[rule];
    return pattern < 0 || PatternAdmits(static_cast<size_t>(pattern), symbol);
  }

  // Rules share their opening name pattern: the number of distinct ones, and the rule's (-1 when
  // it admits every symbol).
  size_t PatternCount() const { return patterns_.size(); }
  int32_t PatternOf(size_t rule) const { return rulePatterns_[rule]; }

  bool PatternAdmits(size_t pattern, uint32_t symbol) const {
    const size_t slot = pattern * kColumns + Column(symbol);
    const uint8_t verdict = verdicts_[slot].load(std::memory_order_relaxed);
    return verdict != kUnknown ? verdict == kMatch : WorkOut(pattern, slot);
  }

 private:
  static constexpr size_t kColumns = static_cast<size_t>(kGrammarSymbolCount) + 1;
  static constexpr uint8_t kUnknown = 0;
  static constexpr uint8_t kNoMatch = 1;
  static constexpr uint8_t kMatch = 2;

  // Every symbol past the named ones has the empty name; they share the last column.
  static size_t Column(uint32_t symbol) {
    return symbol < static_cast<uint32_t>(kGrammarSymbolCount) ? symbol : kColumns - 1;
  }
  bool WorkOut(size_t pattern, size_t slot) const;

  const TreeRuleTable* table_;
  size_t ruleCount_;
  size_t termCount_;
  size_t itemCount_;
  std::vector<int32_t> rulePatterns_;  // index into patterns_, or -1
  std::vector<std::string> patterns_;
  // patterns_ x (named symbols + 1): 0 not yet known, 1 no match, 2 match. The last column
  // stands for every symbol without a name.
  std::unique_ptr<std::atomic<uint8_t>[]> verdicts_;
};

// The indexes of a grammar's two tree-rule tables.
struct TreeRuleIndexes {
  explicit TreeRuleIndexes(const TransferTables& tables)
      : main(tables.mainRules), first(tables.firstRules) {}

  TreeRuleIndex main;
  TreeRuleIndex first;
};
