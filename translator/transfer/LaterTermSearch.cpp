/*
 * Fills and enlarges the FollowingNodes table: After calls Add on a miss, which walks the tree
 * once and stores what it met.
 */
#include "translator/transfer/LaterTermSearch.h"

FollowingNodes::Met FollowingNodes::Add(const ParseNode* node) {
  // Growing comes before hashing because Home depends on shift_; the 129th node turns 256 slots
  // into 512.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t at = Home(node);
  while (slots_[at].generation == generation_) at = (at + 1) & mask;
  // Slots keep an offset because met_ may reallocate, which also ends the life of spans returned
  // earlier.
  const size_t start = met_.size();
  uint64_t symbols = 0;
  WalkFailingSearch(node, true, [&](const ParseNode* met) {
    met_.push_back(met);
    symbols |= SymbolSignatureBit(met->symbol);
    return false;
  });
  slots_[at] = {node, generation_, static_cast<uint32_t>(start),
                static_cast<uint32_t>(met_.size() - start), symbols};
  ++used_;
  return {{met_.data() + start, met_.size() - start}, symbols};
}

void FollowingNodes::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  --shift_;
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.generation != generation_) continue;
    size_t at = Home(slot.node);
    while (slots_[at].generation == generation_) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}
