#include "translator/parser/RightListJumps.h"

#include <algorithm>

RightListJumps::RightListJumps(const std::vector<RightListEntry>& lists) : lists_(lists.data()) {
  rulesBefore_.resize(lists.size());
  listEnd_.resize(lists.size());
  uint32_t before = 0;
  size_t listStart = 0;
  for (size_t k = 0; k < lists.size(); ++k) {
    rulesBefore_[k] = before;
    before += lists[k].ruleCount;
    if (lists[k].symbol != GrammarTables::kEndOfSymbolList) continue;
    std::fill(listEnd_.begin() + static_cast<std::ptrdiff_t>(listStart),
              listEnd_.begin() + static_cast<std::ptrdiff_t>(k) + 1, static_cast<uint32_t>(k));
    before = 0;
    listStart = k + 1;
  }
  // The grammar's check on loading makes sure every list in use ends inside the table; the
  // entries after the last end mark belong to no list.
  std::fill(listEnd_.begin() + static_cast<std::ptrdiff_t>(listStart), listEnd_.end(),
            static_cast<uint32_t>(lists.size()));
}

const RightListEntry* RightListJumps::SkipTo(const RightListEntry* from, uint16_t wanted) const {
  const RightListEntry* const end = lists_ + listEnd_[IndexOf(from)];
  // Doubling steps, then a binary search in the last step: most jumps are short.
  const RightListEntry* below = from;
  for (size_t step = 1;; step *= 2) {
    const RightListEntry* probe =
        static_cast<size_t>(end - below) > step ? below + step : end;
    if (probe == end || probe->symbol >= wanted) {
      return std::lower_bound(below + 1, probe, wanted,
                              [](const RightListEntry& e, uint16_t s) { return e.symbol < s; });
    }
    below = probe;
  }
}
