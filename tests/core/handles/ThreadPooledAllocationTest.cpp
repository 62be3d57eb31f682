// The per-thread pool of small blocks: blocks of every size come back whole and distinct, may be
// freed on another thread than the one that made them, and objects deleted through a base with a
// virtual destructor give back the size they were made with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "core/handles/ThreadPooledAllocation.h"

namespace {

struct Shape : ThreadPooled {
  virtual ~Shape() = default;
  virtual std::size_t Fill() = 0;
};

// Objects of several sizes, each filling all its bytes, so a block too small for its object
// would overwrite a neighbour (and the sanitizer build would say so).
template <std::size_t N>
struct Sized : Shape {
  unsigned char bytes[N];
  std::size_t Fill() override {
    std::memset(bytes, static_cast<int>(N & 0xFF), N);
    return N;
  }
};

TEST(ThreadPooledAllocation, BlocksOfEverySizeComeBackWholeAndDistinct) {
  for (int round = 0; round < 3; ++round) {
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    std::set<unsigned char*> seen;
    for (std::size_t size = 1; size <= pooled::kLargestPooledSize + 40; size += 7) {
      for (int copy = 0; copy < 3; ++copy) {
        auto* block = static_cast<unsigned char*>(pooled::Allocate(size));
        std::memset(block, static_cast<int>(size & 0xFF), size);
        EXPECT_TRUE(seen.insert(block).second) << "a block handed out twice";
        blocks.emplace_back(block, size);
      }
    }
    for (const auto& [block, size] : blocks) {
      for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], size & 0xFF) << size;
      pooled::Release(block, size);
    }
  }
}

TEST(ThreadPooledAllocation, ObjectsAreDeletedThroughTheirBaseOnAnyThread) {
  std::vector<std::unique_ptr<Shape>> shapes;
  std::thread maker([&] {
    for (int i = 0; i < 200; ++i) {
      shapes.emplace_back(new Sized<8>);
      shapes.emplace_back(new Sized<100>);
      shapes.emplace_back(new Sized<300>);
    }
  });
  maker.join();  // the maker's thread is gone; its blocks are freed here
  std::size_t filled = 0;
  for (const auto& shape : shapes) filled += shape->Fill();
  EXPECT_EQ(filled, 200u * (8 + 100 + 300));
  shapes.clear();
  // And reused on this thread.
  std::unique_ptr<Shape> again(new Sized<100>);
  EXPECT_EQ(again->Fill(), 100u);
}

}  // namespace
