// The score records of k-best parse extraction for one sentence, in blocks of 64,000 bytes, with
// the root choice arrays of the sentence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SentenceState;

// A score record for n ranks: n + 1 back-pointers (u16, padded to 4 bytes), n + 1 scores (f32)
// and a 4-byte trailer whose last u16 holds the record flags. Records are numbered by the
// forest's serials; record i lies in block i / recordsPerBlock at (i % recordsPerBlock) x
// recordSize. The parse tree built from the chosen parse is kept by the tree-building stage.
class GraphNodePool {
 public:
  static constexpr size_t kBlockBytes = 64000;
  static constexpr size_t kMaxBlocks = 180;
  static constexpr size_t kRootSlots = 21;

  explicit GraphNodePool(SentenceState& state) : state(&state) {}
  ~GraphNodePool() { Release(); }
  GraphNodePool(const GraphNodePool&) = delete;
  GraphNodePool& operator=(const GraphNodePool&) = delete;

  // Sets topCount, scoreOffset, recordSize, recordsPerBlock and blockCount for n ranks and the
  // state's forest node count.
  void ComputeLayout(uint16_t n);

  // Allocates the sentence's score records and runs buildScoreGraph over them; nothing for a
  // single-best sentence. When the blocks run out (more than 180, or no memory) with at least 2
  // blocks obtained, the ranks are reduced until the records fit; otherwise std::bad_alloc.
  void AllocateBlocks(const std::function<void(GraphNodePool&)>& buildScoreGraph);

  // Frees the blocks and the extents.
  void Release();

  // The bytes of score record i; std::out_of_range beyond the allocated records.
  uint8_t* Record(uint32_t i);

  uint8_t alternatesDone = 0;
  uint16_t topCount = 0;
  uint16_t recordSize = 0;
  uint16_t scoreOffset = 0;
  uint16_t recordsPerBlock = 0;
  uint16_t blockCount = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  uint8_t extentFound = 0;
  uint16_t extentStart = 0, extentEnd = 0;
  uint8_t targetExtentFound = 0;
  uint16_t targetExtentStart = 0, targetExtentEnd = 0;
  uint16_t parseChoice = 0;
  std::vector<std::array<uint16_t, 2>> extents;
  uint16_t rootChoiceCount = 0;
  std::array<uint16_t, kRootSlots> rootChoices{};
  std::array<float, kRootSlots> rootScores{};
  uint8_t pinned = 0;
  std::array<uint16_t, kRootSlots> choiceOrder{};
  SentenceState* state;

  // Tests lower this to see the fallback without allocating 180 blocks.
  size_t maxBlocks = kMaxBlocks;
};
