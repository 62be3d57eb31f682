// Fuzz target: any bytes read as a learning-weights file; what reads is written back and must read
// as the same weights.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dictionary/learning/LearningDataExporter.h"
#include "dictionary/learning/LearningDataImporter.h"

namespace {

class MapExporter final : public LearningDataExporter {
 public:
  explicit MapExporter(const LearningWeights& weights) : weights_(weights) {}
  std::u16string WriteEntries() override { return WriteEntriesOf(weights_); }

 private:
  const LearningWeights& weights_;
};

class MapImporter final : public LearningDataImporter {
 public:
  void StoreWeight(const LearningKey& key, float weight) override {
    weights.insert_or_assign(key, weight);
  }
  LearningWeights weights;
};

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "learning_weights_fuzzer: %s\n", what);
  std::abort();
}

// The weight a file written with weight gives back: the exporter keeps six decimals.
float Rounded(float weight) {
  char text[512];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(weight));
  return std::strtof(text, nullptr);
}

// A key text as a file written with it gives it back. The writer escapes only the five XML
// specials, so a carriage return (read from "&#13;") is written raw and comes back as a line feed
// under XML's line-end rule; every other character a parsed key can hold survives.
std::u16string WrittenText(const std::u16string& text) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      result += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != u'\n') {
      result += u'\n';
    }
  }
  return result;
}

LearningWeights ReadBack(const std::vector<uint8_t>& bytes) {
  MapImporter importer;
  Check(importer.ReadFile(bytes) == LearningFileStatus::Read, "a written file does not read");
  return importer.weights;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // An exact-size copy, so that AddressSanitizer sees a read one byte past the end.
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(bytes.get(), data, size);
  MapImporter importer;
  const LearningFileStatus status = importer.ReadFile(std::span<const uint8_t>(bytes.get(), size));
  if (status != LearningFileStatus::Read && status != LearningFileStatus::Empty) {
    Check(importer.weights.empty(), "a file not understood stored weights");
    return 0;
  }
  const LearningWeights& first = importer.weights;
  const LearningWeights second = ReadBack(MapExporter(first).BuildFile());
  LearningWeights expectedWeights;
  for (const auto& [key, weight] : first) {
    const LearningKey written{WrittenText(key.SourceText), WrittenText(key.SourceFeatures),
                              WrittenText(key.TranslationKey)};
    // Keys that differ only by line ends become one; the later in key order is written last.
    expectedWeights.insert_or_assign(written, Rounded(weight));
  }
  const LearningWeights& expected = expectedWeights;
  Check(second.size() == expected.size(), "the written file holds another number of weights");
  for (auto a = expected.begin(), b = second.begin(); a != expected.end(); ++a, ++b) {
    Check(a->first.SourceText == b->first.SourceText &&
              a->first.SourceFeatures == b->first.SourceFeatures &&
              a->first.TranslationKey == b->first.TranslationKey,
          "a key changed on writing");
    Check(b->second == a->second, "a weight changed beyond its six decimals");
  }
  // Once rounded, a weight stays as it is.
  const LearningWeights third = ReadBack(MapExporter(second).BuildFile());
  Check(third == second, "a second round trip changed the weights");
  return 0;
}
