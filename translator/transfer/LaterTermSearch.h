// The walk of a tree rule's search for a later term, and the nodes it meets, so that a run can
// tell from what it remembers of a node that a search after it finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/tree/ParseNode.h"

// The node after node, leaving the subtree: its next sibling or an ancestor's.
inline ParseNode* NodeAfter(const ParseNode* node) {
  while (node != nullptr && node->next == nullptr) node = ParseNodeParent(node);
  return node != nullptr ? node->next : nullptr;
}

// Whether a search passes over the node: quotes and deleted nodes always, skipped nodes while
// the term does not see them (skip).
inline bool SearchPassesOver(const ParseNode* node, bool skip) {
  // The four symbols have small codes: one test turns every other node away.
  static_assert(kSymbolCloseQ < 64 && kSymbolGone < 64 && kSymbolOpenQ < 64 && kSymbolSkip < 64);
  const uint32_t symbol = node->symbol;
  if (symbol >= 64) return false;
  constexpr uint64_t kAlways =
      uint64_t{1} << kSymbolCloseQ | uint64_t{1} << kSymbolGone | uint64_t{1} << kSymbolOpenQ;
  return ((kAlways >> symbol) & 1) != 0 || (symbol == kSymbolSkip && skip);
}

// Visits, in order, the nodes that an adjacent search after previous examines while each of
// them fails the term, skip being what the term before left (a node that fails leaves it set):
// down the leftmost branch of the node after previous, passing over the nodes the search passes
// over, and on after a phrase that held only such nodes. Stops when visit returns true, and
// returns whether it did.
template <typename Visit>
bool WalkFailingSearch(const ParseNode* previous, bool skip, Visit&& visit) {
  for (const ParseNode* start = NodeAfter(previous); start != nullptr;) {
    const ParseNode* last = start;
    // Only passed-over nodes so far, the last of which ends its siblings.
    bool onlyPassedOver = true;
    bool passedOver = false;
    for (const ParseNode* node = start; node != nullptr;) {
      if (SearchPassesOver(node, skip)) {
        last = node;
        passedOver = onlyPassedOver && node->next == nullptr;
        node = node->next;
        continue;
      }
      onlyPassedOver = false;
      if (visit(node)) return true;
      skip = true;
      last = node;
      node = node->firstChild;
    }
    if (!passedOver) return false;
    start = NodeAfter(last);
  }
  return false;
}

// One bit per symbol, symbols sharing a bit 64 apart: a set of symbols folded into a word, in
// which a missing bit rules a symbol out.
inline uint64_t SymbolSignatureBit(uint32_t symbol) { return uint64_t{1} << (symbol % 64); }

// The nodes that WalkFailingSearch visits after a node (skip set), worked out for each node when
// first asked for and kept until the tree changes: rules ask about the same few nodes many times
// between changes. With them, the signature of their symbols, which turns most rules away
// without a look at the nodes.
class FollowingNodes {
 public:
  struct Met {
    std::span<const ParseNode* const> nodes;
    uint64_t symbols;  // SymbolSignatureBit of each node's symbol, together
  };

  Met After(const ParseNode* node) {
    // Inline: asked for nearly every node that passes a rule's opening.
    const size_t mask = slots_.size() - 1;
    for (size_t at = Home(node);; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.generation != generation_) return Add(node);
      if (slot.node == node) return {{met_.data() + slot.start, slot.count}, slot.symbols};
    }
  }

  // The tree changed: everything kept is forgotten.
  void TreeChanged() {
    if (++generation_ == 0) {
      slots_.assign(slots_.size(), Slot{});
      generation_ = 1;
    }
    used_ = 0;
    met_.clear();
  }

 private:
  struct Slot {
    const ParseNode* node = nullptr;
    uint32_t generation = 0;  // the slot is empty unless it is generation_
    uint32_t start = 0;       // in met_
    uint32_t count = 0;
    uint64_t symbols = 0;
  };
  Met Add(const ParseNode* node);
  void Grow();
  size_t Home(const ParseNode* node) const {
    return (reinterpret_cast<uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> shift_;
  }

  // Open addressing, probing on; a table past half full doubles.
  std::vector<Slot> slots_ = std::vector<Slot>(256);
  unsigned shift_ = 64 - 8;
  size_t used_ = 0;
  uint32_t generation_ = 1;
  std::vector<const ParseNode*> met_;
};
