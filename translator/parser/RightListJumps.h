// For every entry of a grammar's right lists: how many binary rules come before it in its list
// and where its list ends. With these the parser jumps to a right cell's symbol in a long right
// list instead of walking every entry before it.
#pragma once

#include <cstdint>
#include <vector>

#include "grammar/GrammarTables.h"

class RightListJumps {
 public:
  explicit RightListJumps(const GrammarTables& grammar)
      : RightListJumps(grammar.Contents().rightLists) {}
  // lists: a grammar's right-list table; it must outlive the jumps.
  explicit RightListJumps(const std::vector<RightListEntry>& lists);

  // The first entry at or after from whose symbol is not below wanted: wanted itself, a higher
  // symbol, or the list's end mark. from lies inside a list and below wanted.
  const RightListEntry* SkipTo(const RightListEntry* from, uint16_t wanted) const;

  // The binary rules of the list before entry (inside the same list as start, at or after it)
  // counted from start.
  uint32_t RulesBetween(const RightListEntry* start, const RightListEntry* entry) const {
    return rulesBefore_[IndexOf(entry)] - rulesBefore_[IndexOf(start)];
  }

 private:
  size_t IndexOf(const RightListEntry* entry) const {
    return static_cast<size_t>(entry - lists_);
  }

  const RightListEntry* lists_;
  std::vector<uint32_t> rulesBefore_;  // per entry, from its list's first entry
  std::vector<uint32_t> listEnd_;      // per entry, the index of its list's end mark
};
