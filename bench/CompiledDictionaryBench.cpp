// How long a compiled dictionary of 120,000 generated entries takes to open, how many exact
// lookups it answers per second on one thread and on several, and how long the compiler takes for
// half a million entries (which must fit the format's 25-bit offsets).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"

namespace {

constexpr std::size_t kEntryCount = 120'000;

// Lower-case words of two to five syllables, each once, as a dictionary's headwords are.
std::vector<std::string> MakeHeadwords(std::mt19937& random) {
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu",  "ha",  "je", "ki",
                                           "lo", "mu", "na", "pe", "qui", "ro",  "su", "ta",
                                           "ve", "wi", "xo", "yu", "za",  "str", "an", "el"};
  std::set<std::string> unique;
  while (unique.size() < kEntryCount) {
    std::string word;
    const int syllables = 2 + static_cast<int>(random() % 4);
    for (int i = 0; i < syllables; ++i) word += kSyllables[random() % std::size(kSyllables)];
    // Some multi-word headwords, as "united states" extends "united".
    if (random() % 8 == 0 && !unique.empty()) word = *unique.begin() + " " + word;
    unique.insert(word);
  }
  return {unique.begin(), unique.end()};
}

// Each entry has one noun reading with one translation of two forms.
CompiledDictionaryDescription MakeDescription(const std::vector<std::string>& headwords) {
  CompiledDictionaryDescription description;
  description.dictionaryNumber = 1;
  for (const std::string& headword : headwords) {
    FinePOSDescription noun;
    noun.grammarSymbol = 22;
    noun.codes = {"SSSC1101110M0__", "000000000000000", ""};
    ParaphraseDescription translation;
    translation.translationPOS = 3;
    translation.renderings.push_back(
        {0, "", "NMS0", {{0, headword + "o"}, {1, headword + "os"}}, {}});
    noun.paraphrases.push_back(translation);
    description.entries.push_back({headword, {noun}});
  }
  return description;
}

// The generated dictionary, written once per process into a temporary directory.
class Fixture {
 public:
  static Fixture& Instance() {
    static Fixture fixture;
    return fixture;
  }

  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Headwords() const { return headwords_; }
  std::size_t FileSize() const { return fileSize_; }

  Dictionary_EX Open() const {
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw std::runtime_error("cannot open " + path_);
    return OpenCompiledDictionary(descriptor);
  }

  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  Fixture() {
    std::mt19937 random(42);
    headwords_ = MakeHeadwords(random);
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(MakeDescription(headwords_));
    fileSize_ = bytes.size();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dictionary-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    path_ = directory_ + "/generated.sdes";
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path_);
    // The lookups below ask for every headword in a random order.
    std::shuffle(headwords_.begin(), headwords_.end(), random);
  }

  std::string directory_;
  std::string path_;
  std::vector<std::string> headwords_;
  std::size_t fileSize_ = 0;
};

// Opening: the header read, the mapping and the checks of the fixed arrays; closing included.
void BM_OpenCompiledDictionary(benchmark::State& state) {
  const Fixture& fixture = Fixture::Instance();
  for (auto _ : state) {
    Dictionary_EX dictionary = fixture.Open();
    benchmark::DoNotOptimize(dictionary.GetRep());
  }
  state.counters["entries"] = static_cast<double>(fixture.Headwords().size());
  state.counters["file_bytes"] = static_cast<double>(fixture.FileSize());
}
BENCHMARK(BM_OpenCompiledDictionary)->Unit(benchmark::kMicrosecond);

// Exact lookups of headwords in a random order (every one a hit), each result read to its end.
void BM_ExactLookup(benchmark::State& state) {
  static const Dictionary_EX dictionary = Fixture::Instance().Open();
  const std::vector<std::string>& words = Fixture::Instance().Headwords();
  // Each thread starts elsewhere in the list.
  std::size_t next = static_cast<std::size_t>(state.thread_index()) * 7919;
  std::size_t found = 0;
  for (auto _ : state) {
    const std::string& word = words[next++ % words.size()];
    for (ForwardIterator<Entry_EX> it = dictionary.LookupString(word); !it.AtEnd(); it.Advance()) {
      ++found;
    }
  }
  if (found != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a lookup missed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ExactLookup)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

// Lookups of words that are no headword.
void BM_ExactLookupMiss(benchmark::State& state) {
  static const Dictionary_EX dictionary = Fixture::Instance().Open();
  const std::vector<std::string>& words = Fixture::Instance().Headwords();
  std::vector<std::string> misses;
  for (std::size_t i = 0; i < 10'000; ++i) misses.push_back(words[i] + "q");
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dictionary.LookupString(misses[next++ % misses.size()]).AtEnd());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ExactLookupMiss);

// The lexical analysis's pattern: a word, then ever longer texts that begin with it, which the
// one-entry cache answers with a short forward scan.
void BM_ExtendingLookups(benchmark::State& state) {
  static const Dictionary_EX dictionary = Fixture::Instance().Open();
  const std::vector<std::string>& words = Fixture::Instance().Headwords();
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& word = words[next++ % words.size()];
    std::string text = word;
    for (const char* more : {" ba", " bace", " bacedi"}) {
      benchmark::DoNotOptimize(dictionary.LookupString(text).AtEnd());
      text += more;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 3);
}
BENCHMARK(BM_ExtendingLookups);

// A headword for every number: letters only, distinct for distinct numbers.
std::string NumberedHeadword(uint32_t n) {
  std::string word;
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n != 0);
  return word + "ing";
}

// Half a million single-sense entries translated by a few thousand words, as most entries of a
// big dictionary are: the compile must fit the format's 25-bit offsets.
void BM_CompileHalfAMillionEntries(benchmark::State& state) {
  constexpr uint32_t kEntries = 500'000;
  CompiledDictionaryDescription description;
  description.dictionaryNumber = 1;
  for (uint32_t n = 0; n < kEntries; ++n) {
    FinePOSDescription noun;
    noun.grammarSymbol = 22;
    noun.codes = {"SSSC1101110M0__", "000000000000000", ""};
    ParaphraseDescription translation;
    translation.translationPOS = 3;
    const std::string spanish = "palabra" + std::to_string(n % 3000);
    translation.renderings.push_back({0, "", "NMS0", {{0, spanish}, {1, spanish + "s"}}, {}});
    noun.paraphrases.push_back(translation);
    description.entries.push_back({NumberedHeadword(n), {noun}});
  }
  std::size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["entries"] = kEntries;
  state.counters["file_bytes"] = static_cast<double>(size);
  state.counters["bytes_per_entry"] = static_cast<double>(size) / kEntries;
}
BENCHMARK(BM_CompileHalfAMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
