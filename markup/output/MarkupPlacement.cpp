// Where the markup of a source sentence goes among the tokens of its translation.
#include "markup/output/MarkupPlacement.h"

#include <algorithm>

namespace markup_placement {

namespace {

// Inside the elements of its source word counts twice as much as its own segment.
constexpr int32_t kSameElements = 2;
constexpr int32_t kOwnSegment = 1;

// Over the tokens with a segment: best[i][s] is the best score of tokens 0..i with token i in
// segment s, each row a running maximum of the row before plus the token's own score.
std::vector<int32_t> PlaceExactly(const std::vector<int32_t>& wanted,
                                  const std::vector<int32_t>& states) {
  std::vector<std::size_t> given;
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] != kFree) given.push_back(i);
  const std::size_t segments = states.size();
  std::vector<int32_t> best(given.size() * segments);
  for (std::size_t row = 0; row < given.size(); ++row) {
    const int32_t own = wanted[given[row]];
    int32_t before = 0;  // the best of the previous row up to this segment
    for (std::size_t s = 0; s < segments; ++s) {
      if (row > 0) before = std::max(before, best[(row - 1) * segments + s]);
      int32_t score = 0;
      if (states[s] == states[static_cast<std::size_t>(own)]) score += kSameElements;
      if (static_cast<int32_t>(s) == own) score += kOwnSegment;
      best[row * segments + s] = before + score;
    }
  }
  std::vector<int32_t> placed(wanted.size(), kFree);
  std::size_t limit = segments - 1;
  for (std::size_t row = given.size(); row-- > 0;) {
    // The earliest segment with the row's best score up to the limit: ties keep tokens early,
    // in front of the markup that follows them.
    std::size_t chosen = 0;
    for (std::size_t s = 1; s <= limit; ++s)
      if (best[row * segments + s] > best[row * segments + chosen]) chosen = s;
    placed[given[row]] = static_cast<int32_t>(chosen);
    limit = chosen;
  }
  return placed;
}

// A longest non-decreasing run of the given segments keeps them; every other token takes its own
// segment brought within those of the run's tokens around it.
std::vector<int32_t> PlaceAlongLongestRun(const std::vector<int32_t>& wanted) {
  std::vector<std::size_t> given;
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] != kFree) given.push_back(i);
  // tails[k]: the index in given of the smallest last segment of a run of length k + 1.
  std::vector<std::size_t> tails;
  std::vector<std::ptrdiff_t> previous(given.size(), -1);
  for (std::size_t j = 0; j < given.size(); ++j) {
    const int32_t segment = wanted[given[j]];
    const auto at = std::upper_bound(tails.begin(), tails.end(), segment,
                                     [&](int32_t value, std::size_t tail) {
                                       return value < wanted[given[tail]];
                                     });
    if (at != tails.begin()) previous[j] = static_cast<std::ptrdiff_t>(*(at - 1));
    if (at == tails.end()) {
      tails.push_back(j);
    } else {
      *at = j;
    }
  }
  std::vector<bool> inRun(given.size(), false);
  for (std::ptrdiff_t j = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); j >= 0;
       j = previous[static_cast<std::size_t>(j)])
    inRun[static_cast<std::size_t>(j)] = true;

  std::vector<int32_t> placed(wanted.size(), kFree);
  // The run's segment after each position, read from the back.
  std::vector<int32_t> nextInRun(given.size() + 1, INT32_MAX);
  for (std::size_t j = given.size(); j-- > 0;)
    nextInRun[j] = inRun[j] ? wanted[given[j]] : nextInRun[j + 1];
  int32_t low = 0;
  for (std::size_t j = 0; j < given.size(); ++j) {
    const int32_t own = wanted[given[j]];
    const int32_t segment = inRun[j] ? own : std::clamp(own, low, std::max(low, nextInRun[j + 1]));
    placed[given[j]] = segment;
    low = segment;
  }
  return placed;
}

}  // namespace

bool KeepsOrder(const std::vector<int32_t>& wanted) {
  int32_t last = 0;
  for (const int32_t segment : wanted) {
    if (segment == kFree) continue;
    if (segment < last) return false;
    last = segment;
  }
  return true;
}

std::vector<int32_t> PlaceInSegments(const std::vector<int32_t>& wanted,
                                     const std::vector<int32_t>& segmentStates) {
  if (KeepsOrder(wanted) || segmentStates.empty()) return wanted;
  const auto given = static_cast<std::size_t>(
      std::count_if(wanted.begin(), wanted.end(), [](int32_t s) { return s != kFree; }));
  if (given * segmentStates.size() <= kExactPlacementCells)
    return PlaceExactly(wanted, segmentStates);
  return PlaceAlongLongestRun(wanted);
}

}  // namespace markup_placement
