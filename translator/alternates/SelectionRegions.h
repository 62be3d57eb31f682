// The selection regions of an alternate-translations request: the text between a
// begin-selection token and its end-selection token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/pipeline/TokenId.h"

// A closed region: source offsets (16-bit characters from the sentence start) of its two marks.
struct SelectionRegion {
  uint32_t start = 0;
  uint32_t end = 0;

  friend bool operator==(const SelectionRegion&, const SelectionRegion&) = default;
};

// Regions nest: an end mark closes the region opened last, so the region closed first is the
// innermost one. An end mark with no open region is ignored.
class SelectionRegions {
 public:
  // Takes a selection mark at the offset (true: the token is consumed); any other token is left
  // to the caller.
  bool Offer(TokenId token, uint32_t offset);

  // Closed regions in the order they were closed.
  const std::vector<SelectionRegion>& Closed() const { return closed_; }
  size_t OpenCount() const { return open_.size(); }
  void Clear();

 private:
  std::deque<uint32_t> open_;
  std::vector<SelectionRegion> closed_;
};
