// How many records per second a translation-memory archive adds and finds when it holds up to
// 100,000 records. Every add commits to disk (three syncs), so the add figure mostly measures the
// disk under $TMPDIR; point TMPDIR at a memory file system to see the archive's own cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "userdict/archive/TBE_Archive.h"

namespace {

constexpr int64_t kRecordCount = 100'000;

// The archive both benchmarks use: the add benchmark fills it, the find benchmark searches it.
const std::string& ArchivePath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/archive-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern + "/memory.tma";
  }();
  return path;
}

// Distinct keys in an order that scatters them over both tries.
std::string KeyOf(int64_t i) {
  return "segment " + std::to_string((i * 7919) % 1'000'003) + " of the text";
}

void BM_ArchiveAdd(benchmark::State& state) {
  TBE_Archive archive;
  archive.Open(ArchivePath());
  int64_t i = 0;
  for (auto _ : state) {
    TMARecord record(KeyOf(i), "segmento traducido", "", "");
    std::string key = record.Text(0);
    if (!archive.AddRecord(key, record)) state.SkipWithError("add refused");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArchiveAdd)->Iterations(kRecordCount)->Unit(benchmark::kMicrosecond);

void BM_ArchiveFind(benchmark::State& state) {
  TBE_Archive archive;
  archive.Open(ArchivePath());
  std::mt19937 random(42);
  const bool forward = state.range(0) != 0;
  for (auto _ : state) {
    TMARecord record;
    std::string key = KeyOf(static_cast<int64_t>(random() % kRecordCount));
    if (!archive.FindRecord(key, record, forward)) {
      state.SkipWithError("record not found: BM_ArchiveAdd fills the archive first");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArchiveFind)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(ArchivePath()).parent_path(), ignored);
  return 0;
}
