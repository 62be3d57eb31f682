// Layout and allocation of score records.
#include "translator/parser/GraphNodePool.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "translator/sentence/SentenceState.h"

// With n = 10 the 11 back-pointers take 22 bytes, padded to 24, and the 11 scores with the trailer
// take 48, so a record has 72 bytes and a block holds 888. The added 1 covers the remainder: 1000
// nodes need 2 blocks, and 0 nodes still get 1.
void GraphNodePool::ComputeLayout(uint16_t n) {
  topCount = n;
  scoreOffset = static_cast<uint16_t>((2 * (n + 1) + 3) / 4 * 4);
  recordSize = static_cast<uint16_t>(scoreOffset + (4 * n + 5 + 3) / 4 * 4);
  recordsPerBlock = static_cast<uint16_t>(kBlockBytes / recordSize);
  const auto records =
      static_cast<uint32_t>(state->forestNodeCount < 0 ? 0 : state->forestNodeCount);
  const uint32_t count = records / recordsPerBlock + 1;
  blockCount = static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count);
}

void GraphNodePool::AllocateBlocks(const std::function<void(GraphNodePool&)>& buildScoreGraph) {
  if ((state->flags & kSingleBestParseFlag) != 0) return;
  ComputeLayout(state->topParseCount);
  blocks.clear();
  try {
    for (size_t b = 0; b < blockCount; ++b) {
      if (b >= maxBlocks) throw std::bad_alloc();
      blocks.emplace_back(new uint8_t[kBlockBytes]());
    }
  } catch (const std::bad_alloc&) {
    const size_t obtained = blocks.size();
    if (obtained < 2) {
      blocks.clear();
      throw;
    }
    // One obtained block is given back first, so the reduced layout must fit in obtained - 1
    // blocks. The kept blocks are still zeroed, since records are first written by
    // buildScoreGraph.
    blocks.pop_back();
    bool fits = false;
    for (int m = static_cast<int>(state->topParseCount) - 1; m >= 2; --m) {
      ComputeLayout(static_cast<uint16_t>(m));
      if (blockCount <= obtained - 1) {
        fits = true;
        break;
      }
    }
    if (!fits) {
      blocks.clear();
      throw;
    }
    blocks.resize(blockCount);
  }
  if (buildScoreGraph) buildScoreGraph(*this);
  // Set after the callback, so it replaces any count the callback left.
  rootChoiceCount = 1;
}

void GraphNodePool::Release() {
  blocks.clear();
  blockCount = 0;
  extents.clear();
}

uint8_t* GraphNodePool::Record(uint32_t i) {
  // The zero test comes first because it guards the division before any layout is computed.
  if (recordsPerBlock == 0 || i / recordsPerBlock >= blocks.size()) {
    throw std::out_of_range("score record " + std::to_string(i) +
                            " is beyond the allocated blocks");
  }
  return blocks[i / recordsPerBlock].get() + size_t{i % recordsPerBlock} * recordSize;
}
