// How long a user-dictionary file of 100,000 entries takes to open (its indexes are rebuilt at
// every opening), how many exact and prefix lookups it answers per second, and how many entries
// per second can be added (each one committed to disk).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileHeader.h"
#include "userdict/UDFile_EX_50.h"

namespace {

constexpr std::size_t kEntryCount = 100'000;

// Each char becomes one UTF-16 unit, which gives the right text only for ASCII; the syllables,
// digits and "el " used here are all ASCII.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Draws words until the set holds count different ones, so duplicates cost another draw, not a
// missing word. Two to five of 16 two-letter syllables give 256 + 4,096 + 65,536 + 1,048,576 =
// 1,118,464 possible words; a larger count would loop forever. A given seed yields the same words
// in every run.
std::vector<std::string> MakeWords(std::size_t count, unsigned seed) {
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki",
                                           "lo", "mu", "na", "pe", "ro", "su", "ta", "ve"};
  std::mt19937 random(seed);
  std::set<std::string> unique;
  while (unique.size() < count) {
    std::string word;
    const int syllables = 2 + static_cast<int>(random() % 4);
    for (int i = 0; i < syllables; ++i) word += kSyllables[random() % std::size(kSyllables)];
    unique.insert(word);
  }
  // The set hands its words out sorted, so the fixture writes its entries in alphabetical order.
  return {unique.begin(), unique.end()};
}

// For "bace" the record holds the source forms "bace" and "baces" and the text "el bace".
UDEntryInOSS_EX NounFor(const std::string& word) {
  UDEntryInOSS_EX record;
  record.POS = UDEntryInOSS_EX::kNoun;
  record.SourceInflection[0] = Widen(word);
  record.SourceInflection[1] = Widen(word + "s");
  record.TextA = Widen("el " + word);
  return record;
}

// The file is written stream by stream without a commit per entry, which only the setup may do.
struct Fixture {
  Fixture() : words(MakeWords(kEntryCount, 1)) {
    const char* base = std::getenv("TMPDIR");
    directory = std::filesystem::path(base != nullptr ? base : "/tmp") / "engine-bench-userdict";
    // Clears what an interrupted run may have left, since its destructor would not have run.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    path = (directory / "big.qbues").string();
    MultiStreamFile file(UDFile_EX_50::kFileType, path.c_str(), 1);
    CheckOrWriteUDFileHeader(file, /*newFile=*/true);
    for (const std::string& word : words) {
      const std::string bytes = NounFor(word).Encode();
      file.CreateStream();
      file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    }
    file.Commit();
  }
  ~Fixture() { std::filesystem::remove_all(directory); }

  std::vector<std::string> words;
  std::filesystem::path directory;
  std::string path;
};

// Built on the first call and kept until the program exits, so the file is written once, outside
// the timed loops, however often the library calls a benchmark function.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenUserDictionary(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    // The file object also ends within the iteration, so its destruction is part of the measured
    // time.
    UDFile_EX_50 file(fixture.path.c_str(), 0);
    benchmark::DoNotOptimize(file.EntryCount());
  }
}
BENCHMARK(BM_OpenUserDictionary)->Unit(benchmark::kMillisecond);

void BM_ExactLookup(benchmark::State& state) {
  Fixture& fixture = Shared();
  UDFile_EX_50 file(fixture.path.c_str(), 0);
  std::vector<std::u16string> queries;
  // Every 97th word, 1,031 queries in all, spreads the lookups over the whole alphabet; widening
  // them here keeps that work out of the timing.
  for (std::size_t i = 0; i < fixture.words.size(); i += 97) queries.push_back(Widen(fixture.words[i]));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(file.LookupExact(queries[next], nullptr));
    next = (next + 1) % queries.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExactLookup);

void BM_PrefixLookup(benchmark::State& state) {
  Fixture& fixture = Shared();
  UDFile_EX_50 file(fixture.path.c_str(), 0);
  std::vector<std::u16string> queries;
  for (std::size_t i = 0; i < fixture.words.size(); i += 97) queries.push_back(Widen(fixture.words[i]));
  std::size_t next = 0;
  for (auto _ : state) {
    bool longer = false;
    // Walking to the end makes the time cover delivering the matches as well as finding them.
    for (auto it = file.FindInflectionPrefix(queries[next], &longer); !it.AtEnd(); it.Advance()) {
      benchmark::DoNotOptimize(it.Current());
    }
    next = (next + 1) % queries.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefixLookup);

void BM_AddEntry(benchmark::State& state) {
  Fixture& fixture = Shared();
  const std::string path = (fixture.directory / "adds.qbues").string();
  // The function can be called several times, and each call must start without the entries of the
  // last.
  std::filesystem::remove(path);
  UDFile_EX_50 file(path.c_str(), 1);
  const std::vector<std::string> words = MakeWords(200'000, 2);
  std::size_t next = 0;
  for (auto _ : state) {
    // The round number keeps words distinct after the list wraps: entry 0 is words[0] + "0", entry
    // 200,000 is words[0] + "1".
    const std::string word = words[next % words.size()] + std::to_string(next / words.size());
    file.AddEntry(NounFor(word));
    ++next;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddEntry);

}  // namespace

BENCHMARK_MAIN();
