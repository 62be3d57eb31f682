// Listing the paths of one transducer section, with the cuts that keep it finite and small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/lexicon/AttText.h"

// Limits of an enumeration. A section whose number of paths (after the cuts) exceeds
// max(minimumGuard, pathsPerArc * arcs) is a combinatorial sub-graph (all the ordinals of a
// century list, say) rather than a word list, and is skipped whole. A word list has fewer paths
// than arcs times a small factor, since its paradigms share arcs but each word needs its own.
struct EnumerationLimits {
  uint64_t minimumGuard = 20000;
  uint64_t pathsPerArc = 16;
};

struct EnumerationReport {
  uint64_t paths = 0;         // paths visited (0 when the section is skipped)
  std::size_t cyclicStates = 0;  // states on a cycle; no path goes through them
  bool skipped = false;       // the path-count guard cut the whole section
  uint64_t countedPaths = 0;  // what the count found, saturated at 2^63
};

// Whether an arc is cut out of every path (for example the enclitic arcs of a generator).
using ArcFilter = std::function<bool(const AttArc&)>;
// Receives a path's input and output symbols, concatenated.
using PathVisitor = std::function<void(const std::string& input, const std::string& output)>;

// Cuts the states that lie on a cycle (numbers, times and web addresses are cyclic), counts the
// remaining paths from state 0 to a final state, and, unless the guard trips, visits each path
// once, depth first in arc order. Uses explicit stacks: deep sections do not recurse.
EnumerationReport EnumeratePaths(const AttSection& section, const EnumerationLimits& limits,
                                 const ArcFilter& cut, const PathVisitor& visit);
