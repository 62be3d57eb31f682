// Lookups of running text through a user dictionary of 100,000 entries as the translator makes
// them (every word, then the word with its successor as the longest-match search does), alone
// and while another thread adds and deletes entries of the same file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "platform/CodePage.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileHeader.h"
#include "userdict/UDFile_EX_50.h"
#include "userdict/com/UDFileEJROT.h"
#include "userdict/model/DictionaryRep_EX_50UserDict.h"

namespace {

constexpr std::size_t kEntryCount = 100'000;

// The set drops repeated words, so the loop runs until count distinct ones exist, and the result
// comes out sorted rather than in the order drawn. Two to five syllables of two letters give words
// of 4 to 10 letters, about 1.1 million possible ones; a count above that would never finish. The
// same seed gives the same words on each run.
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
  return {unique.begin(), unique.end()};
}

// For "bace" the source forms are "bace" and "baces" and the translation is "el bace".
UDEntryInOSS_EX NounFor(const std::string& word) {
  UDEntryInOSS_EX record;
  record.POS = UDEntryInOSS_EX::kNoun;
  record.SourceInflection[0] = platform::Utf8ToUtf16(word);
  record.SourceInflection[1] = platform::Utf8ToUtf16(word + "s");
  record.TextA = platform::Utf8ToUtf16("el " + word);
  return record;
}

// The file is written stream by stream with one commit, which only the setup may do; the text
// mixes dictionary words with words the dictionary lacks, one in three.
struct Fixture {
  Fixture() : words(MakeWords(kEntryCount, 1)) {
    const char* base = std::getenv("TMPDIR");
    directory = std::filesystem::path(base != nullptr ? base : "/tmp") / "engine-bench-udlookup";
    // Clears what an interrupted earlier run may have left, so the file below starts from nothing.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    path = (directory / "big.qbues").string();
    {
      // The inner block ends this object's life before OpenUserDictionaryFile opens the same path.
      MultiStreamFile file(UDFile_EX_50::kFileType, path.c_str(), 1);
      CheckOrWriteUDFileHeader(file, /*newFile=*/true);
      for (const std::string& word : words) {
        const std::string bytes = NounFor(word).Encode();
        file.CreateStream();
        file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
      }
      file.Commit();
    }
    std::mt19937 random(2);
    for (int i = 0; i < 3000; ++i) {
      // Positions 2, 5, 8 and so on get "zz2", "zz5", "zz8". No syllable contains a z, so these
      // can't match a dictionary word.
      text.push_back(i % 3 == 2 ? "zz" + std::to_string(i) : words[random() % words.size()]);
    }
    file = OpenUserDictionaryFile(platform::Utf8ToUtf16(path), 1);
  }
  ~Fixture() {
    // Members are destroyed only after this body, so without the reset the file would still be
    // held while its directory is removed.
    file.Reset();
    std::filesystem::remove_all(directory);
  }

  std::vector<std::string> words;
  std::vector<std::string> text;
  std::filesystem::path directory;
  std::string path;
  platform::ComPtr<IUDFile> file;
};

// Built on the first call and kept until the program exits. Both benchmarks call it before their
// timed loop, so writing the big file isn't measured.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::size_t LookUpText(const Dictionary_EX& dictionary, const std::vector<std::string>& text) {
  std::size_t found = 0;
  // Stops one short of the end because each word is paired with its successor: 3000 words make
  // 2999 single and 2999 pair lookups.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    for (auto it = dictionary.Lookup(text[i].c_str()); !it.AtEnd(); it.Advance()) {
      benchmark::DoNotOptimize(it.Current());
      ++found;
    }
    const std::string pair = text[i] + " " + text[i + 1];
    // No source form made by NounFor contains a space, so the pair is text that no entry holds. A
    // hit would count once, however many entries matched.
    found += dictionary.Lookup(pair.c_str()).AtEnd() ? 0 : 1;
  }
  return found;
}

void BM_UserDictionaryRunningText(benchmark::State& state) {
  Fixture& fixture = Shared();
  const Dictionary_EX dictionary = NewUserDictionary_EX_50(fixture.file.Get(), true);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(dictionary, fixture.text));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.text.size()));
}
BENCHMARK(BM_UserDictionaryRunningText)->Unit(benchmark::kMillisecond);

void BM_UserDictionaryRunningTextBesideAWriter(benchmark::State& state) {
  Fixture& fixture = Shared();
  const Dictionary_EX dictionary = NewUserDictionary_EX_50(fixture.file.Get(), true);
  std::atomic<bool> done{false};
  std::atomic<int64_t> writes{0};
  std::thread writer([&] {
    for (int n = 0; !done.load(); ++n) {
      // No generated word contains a q, so these entries clash with neither the dictionary's words
      // nor the text.
      const auto group = platform::MakeComObject<COM_UDEntryGroup_EJ>(NounFor("qq" + std::to_string(n)));
      fixture.file->AddEntry(static_cast<IUDEntryGroup*>(group.Get()), nullptr);
      // Deleting the entry just added keeps the file from growing as the run goes on. The stop
      // flag is tested only between rounds, so the thread doesn't quit between an add and its
      // delete.
      fixture.file->DeleteEntry(static_cast<IUDEntryGroup*>(group.Get()), nullptr);
      writes += 2;
    }
  });
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(dictionary, fixture.text));
  done = true;
  // The thread uses this function's locals by reference, so it must end before they go; joining
  // also makes the write count final.
  writer.join();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.text.size()));
  state.counters["writes"] = static_cast<double>(writes.load());
}
// Wall-clock time also counts the time the lookups spend waiting beside the writer, which the CPU
// time of this thread would leave out.
BENCHMARK(BM_UserDictionaryRunningTextBesideAWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
