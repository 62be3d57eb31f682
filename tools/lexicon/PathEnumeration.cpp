// Cycle cuts by strongly connected components, path counts by dynamic programming over the
// acyclic rest, and a depth-first walk.
#include "tools/lexicon/PathEnumeration.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Arcs grouped by source state, in their printed order.
struct Graph {
  // Holds stateCount + 1 entries so that first[s + 1] exists for the last state too. A state
  // without arcs has equal bounds.
  std::vector<uint32_t> first;  // first[s]..first[s+1] index arcOrder
  std::vector<uint32_t> arcOrder;
  std::vector<bool> final;
  std::size_t stateCount = 0;
};

Graph BuildGraph(const AttSection& section, const ArcFilter& cut) {
  uint32_t maxState = 0;
  for (const AttArc& arc : section.arcs) maxState = std::max({maxState, arc.from, arc.to});
  for (uint32_t f : section.finals) maxState = std::max(maxState, f);
  Graph graph;
  // Even a section with no arcs and no finals gets one state, the start state 0.
  graph.stateCount = static_cast<std::size_t>(maxState) + 1;
  graph.first.assign(graph.stateCount + 1, 0);
  graph.final.assign(graph.stateCount, false);
  for (uint32_t f : section.finals) graph.final[f] = true;
  std::vector<uint32_t> kept;
  for (uint32_t i = 0; i < section.arcs.size(); ++i) {
    if (cut && cut(section.arcs[i])) continue;
    kept.push_back(i);
    // Each count goes one slot up, so the running sum below turns counts into start offsets:
    // out-degrees 2, 0, 1 give 0 2 0 1, then 0 2 2 3.
    ++graph.first[section.arcs[i].from + 1];
  }
  for (std::size_t s = 0; s < graph.stateCount; ++s) graph.first[s + 1] += graph.first[s];
  graph.arcOrder.resize(kept.size());
  // A separate write cursor for each state leaves first intact. Going through kept in ascending
  // order preserves the printed order within a state.
  std::vector<uint32_t> fill(graph.first.begin(), graph.first.end() - 1);
  for (uint32_t i : kept) graph.arcOrder[fill[section.arcs[i].from]++] = i;
  return graph;
}

// Tarjan's algorithm without recursion; marks every state of a component with more than one
// state or with a loop on itself.
std::vector<bool> CyclicStates(const AttSection& section, const Graph& graph) {
  constexpr uint32_t kUnvisited = std::numeric_limits<uint32_t>::max();
  const std::size_t n = graph.stateCount;
  std::vector<uint32_t> index(n, kUnvisited), low(n, 0);
  std::vector<bool> onStack(n, false), cyclic(n, false);
  std::vector<uint32_t> stack;
  std::vector<std::pair<uint32_t, uint32_t>> work;  // state, next arc position
  uint32_t counter = 0;
  for (uint32_t root = 0; root < n; ++root) {
    if (index[root] != kUnvisited) continue;
    work.emplace_back(root, graph.first[root]);
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!work.empty()) {
      // Both names refer into work, so position++ is remembered for the next round, and neither
      // may be used after an emplace_back, which can move the elements.
      auto& [v, position] = work.back();
      if (position < graph.first[v + 1]) {
        const uint32_t w = section.arcs[graph.arcOrder[position++]].to;
        if (index[w] == kUnvisited) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          work.emplace_back(w, graph.first[w]);
        } else if (onStack[w]) {
          // A visited state that is off the stack belongs to a finished component and cannot close
          // a cycle through v, so its arc is ignored.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // Copied because pop_back destroys the pair that v refers to.
      const uint32_t done = v;
      work.pop_back();
      // Nothing reachable from done leads further back than done itself, so done and everything
      // above it on the stack form one component.
      if (low[done] == index[done]) {
        std::size_t size = 0;
        uint32_t w = 0;
        const std::size_t top = stack.size();
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          ++size;
        } while (w != done);
        // A loop matters only for a component of one state, and then that state is done, so
        // looking at its arcs is enough.
        bool loop = false;
        for (uint32_t a = graph.first[done]; a < graph.first[done + 1]; ++a)
          loop = loop || section.arcs[graph.arcOrder[a]].to == done;
        if (size > 1 || loop) {
          for (std::size_t i = top - size; i < top; ++i) cyclic[stack.data()[i]] = true;
        }
      }
      if (!work.empty()) {
        // This takes the place of the return from a recursive call: what the child could reach,
        // the parent can reach too.
        const uint32_t parent = work.back().first;
        low[parent] = std::min(low[parent], low[done]);
      }
    }
  }
  return cyclic;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  // The cap lies below both markers of CountPaths, 2^64 - 1 and 2^64 - 2, so a total is never
  // mistaken for one. Comparing against kCap - b keeps the sum from wrapping: 2^63 - 1 plus 1
  // gives the cap.
  constexpr uint64_t kCap = uint64_t{1} << 63;
  return a >= kCap - std::min(b, kCap) ? kCap : a + b;
}

// Paths from each state to a final state, over the states that are not cyclic.
uint64_t CountPaths(const AttSection& section, const Graph& graph, const std::vector<bool>& cyclic) {
  constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();
  if (graph.stateCount == 0 || cyclic[0]) return 0;
  std::vector<uint64_t> count(graph.stateCount, kUnknown);
  std::vector<std::pair<uint32_t, uint32_t>> work{{0, graph.first[0]}};
  count[0] = kUnknown - 1;  // in progress
  while (!work.empty()) {
    auto& [v, position] = work.back();
    if (position < graph.first[v + 1]) {
      const uint32_t w = section.arcs[graph.arcOrder[position++]].to;
      // The in-progress mark keeps a state from being pushed twice. With the cyclic states left
      // out no arc leads back to a state in progress, so every count summed below is finished.
      if (!cyclic[w] && count[w] == kUnknown) {
        count[w] = kUnknown - 1;
        work.emplace_back(w, graph.first[w]);
      }
      continue;
    }
    // A final state counts the path that stops there, and parallel arcs count separately: a final
    // state with two arcs to a final dead end has 1 + 1 + 1 = 3 paths.
    uint64_t total = graph.final[v] ? 1 : 0;
    for (uint32_t a = graph.first[v]; a < graph.first[v + 1]; ++a) {
      const uint32_t w = section.arcs[graph.arcOrder[a]].to;
      if (!cyclic[w]) total = SaturatingAdd(total, count[w]);
    }
    count[v] = total;
    work.pop_back();
  }
  return count[0];
}

}  // namespace

EnumerationReport EnumeratePaths(const AttSection& section, const EnumerationLimits& limits,
                                 const ArcFilter& cut, const PathVisitor& visit) {
  EnumerationReport report;
  const Graph graph = BuildGraph(section, cut);
  if (graph.stateCount == 0) return report;
  const std::vector<bool> cyclic = CyclicStates(section, graph);
  report.cyclicStates = static_cast<std::size_t>(std::count(cyclic.begin(), cyclic.end(), true));
  report.countedPaths = CountPaths(section, graph, cyclic);
  const uint64_t arcs = section.arcs.size();
  // With the default limits 1000 arcs give 16000, so the minimum of 20000 holds, while 2000 arcs
  // give 32000. The division tests for overflow before multiplying, and the inner max keeps a
  // pathsPerArc of 0 from dividing by zero.
  const uint64_t guard = std::max(limits.minimumGuard,
                                  arcs > std::numeric_limits<uint64_t>::max() / std::max<uint64_t>(limits.pathsPerArc, 1)
                                      ? std::numeric_limits<uint64_t>::max()
                                      : arcs * limits.pathsPerArc);
  if (report.countedPaths > guard) {
    report.skipped = true;
    return report;
  }
  // A start state on a cycle was counted as 0 paths, so the guard did not trip; the report shows
  // no paths and is not marked skipped.
  if (cyclic[0]) return report;
  // Depth first; each frame remembers how long the two strings were when it was entered.
  struct Frame {
    uint32_t state;
    uint32_t position;
    std::size_t inputLength;
    std::size_t outputLength;
  };
  std::string input, output;
  std::vector<Frame> work{{0, graph.first[0], 0, 0}};
  // The walk below visits only on arrival over an arc, so the empty path needs its own check.
  if (graph.final[0]) {
    visit(input, output);
    ++report.paths;
  }
  while (!work.empty()) {
    Frame& frame = work.back();
    if (frame.position == graph.first[frame.state + 1]) {
      work.pop_back();
      continue;
    }
    const AttArc& arc = section.arcs[graph.arcOrder[frame.position++]];
    if (cyclic[arc.to]) continue;
    // Whatever an earlier sibling's subtree appended is cut off, back to the prefix that led to
    // this frame's state.
    input.resize(frame.inputLength);
    output.resize(frame.outputLength);
    input += arc.input;
    output += arc.output;
    if (graph.final[arc.to]) {
      visit(input, output);
      ++report.paths;
    }
    // The push may move the frames, so the reference frame must not be used after it.
    work.push_back({arc.to, graph.first[arc.to], input.size(), output.size()});
  }
  return report;
}
