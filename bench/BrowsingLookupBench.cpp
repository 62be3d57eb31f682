// The time from Lookup to the final end of the results, over a compiled dictionary of 100,000
// entries and a user dictionary of 100,000 entries, for the prefix, exact and rough searches.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/compiled/CompiledDictionaryDescription.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "support/FakePreferences.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDEntryInOSS_EX.h"
#include "userdict/UDFileHeader.h"
#include "userdict/UDFile_EX_50.h"
#include "userdict/com/UDFileEJROT.h"

namespace {

using namespace platform;

constexpr std::size_t kEntryCount = 100'000;

// Returns count distinct words in sorted order, and the same seed yields the same list. A word has
// two to five two-letter syllables, so it is 4 to 10 letters long. That allows 256 + 4,096 +
// 65,536 + 1,048,576 = 1,118,464 different words; a larger count would keep the loop running
// forever.
std::vector<std::string> MakeWords(std::size_t count, unsigned seed) {
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki",
                                           "lo", "mu", "na", "pe", "ro", "su", "ta", "ve"};
  std::mt19937 random(seed);
  std::set<std::string> unique;
  // The set drops repeated words, so the loop runs on its size and not on the number of draws.
  while (unique.size() < count) {
    std::string word;
    const int syllables = 2 + static_cast<int>(random() % 4);
    for (int i = 0; i < syllables; ++i) word += kSyllables[random() % std::size(kSyllables)];
    unique.insert(word);
  }
  return {unique.begin(), unique.end()};
}

// Counts the ends of the results and lets the benchmark wait for them.
class EndCounter final : public IDictionaryBrowsingLookupResultCallback {
public:
  // Blocks until the given number of ends has arrived. Ends that came before the call count too,
  // since the condition is tested before sleeping.
  void WaitForEnds(int ends) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] { return ends_ >= ends; });
    // Starts the count afresh for the next lookup. The number waited for must match what the
    // search sends: with too few, a late end would cut the next wait short; with too many, the
    // wait would never return.
    ends_ = 0;
  }
  // A null entry marks an end of results; real entries are passed over, so only the search itself
  // is measured.
  HRESULT LookupResult(IDispatch* entry) override {
    if (entry != nullptr) return S_OK;
    // The count changes under the mutex that the waiter holds while testing it, so an end reported
    // from another thread cannot slip between test and sleep.
    const std::lock_guard<std::mutex> hold(mutex_);
    ++ends_;
    changed_.notify_all();
    return S_OK;
  }
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IDictionaryBrowsingLookupResultCallback) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDictionaryBrowsingLookupResultCallback*>(this);
    return S_OK;
  }
  // Lives for the whole run.
  uint32_t AddRef() override { return 2; }
  // The count is a constant and nothing is deleted here, because the object is a member of the
  // fixture.
  uint32_t Release() override { return 1; }
  HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, char16_t**, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 uint32_t*) override {
    return E_NOTIMPL;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int ends_ = 0;
};

struct Fixture {
  // Different seeds give the two dictionaries different word lists, though some words may occur in
  // both.
  Fixture() : compiledWords(MakeWords(kEntryCount, 1)), userWords(MakeWords(kEntryCount, 2)) {
    const char* base = std::getenv("TMPDIR");
    directory = std::filesystem::path(base != nullptr ? base : "/tmp") / "engine-bench-browsing";
    // Clears what an interrupted run may have left, so both dictionaries are written into an empty
    // directory.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);

    CompiledDictionaryDescription description;
    description.dictionaryNumber = 7;
    for (const std::string& word : compiledWords) {
      FinePOSDescription fine;
      fine.grammarSymbol = static_cast<uint16_t>(FindGrammarSymbol("N"));
      ParaphraseDescription paraphrase;
      RenderingDescription rendering;
      // The word "bace" gets the single translation "el bace"; the user dictionary uses "la"
      // instead.
      rendering.forms.push_back({0, "el " + word});
      paraphrase.renderings.push_back(rendering);
      fine.paraphrases.push_back(paraphrase);
      EntryDescription entry;
      entry.headword = word;
      entry.finePOSes.push_back(fine);
      description.entries.push_back(entry);
    }
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
    const std::string compiledPath = (directory / "Big.tdes").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything opens it.
    std::ofstream(compiledPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::string userPath = (directory / "Big.qbues").string();
    {
      // The inner block destroys this writer before the same path is opened again below.
      MultiStreamFile file(UDFile_EX_50::kFileType, userPath.c_str(), 1);
      CheckOrWriteUDFileHeader(file, /*newFile=*/true);
      for (const std::string& word : userWords) {
        UDEntryInOSS_EX record;
        record.POS = UDEntryInOSS_EX::kNoun;
        record.SourceInflection[0] = Utf8ToUtf16(word);
        record.SourceInflection[1] = Utf8ToUtf16(word + "s");
        record.TextA = Utf8ToUtf16("la " + word);
        const std::string encoded = record.Encode();
        // Each record goes into a stream of its own, and one commit after the loop covers them
        // all.
        file.CreateStream();
        file.Write(encoded.data(), static_cast<uint32_t>(encoded.size()), nullptr);
      }
      file.Commit();
    }

    // A running server keeps its user dictionaries open; without this every search would load
    // and index the file anew.
    keepOpen = OpenUserDictionaryFile(Utf8ToUtf16(userPath), 1);
    preferences->values[u"Dictionary_0"] = Utf8ToUtf16("file:///" + compiledPath);
    preferences->values[u"Dictionary_1"] = Utf8ToUtf16(userPath);
    preferences->nameQueryAnswer = 1;
    CreateDictionaryBrowsingManager(static_cast<ITranslationPreferences2*>(preferences.Get()),
                                    manager.Receive());
    QueryInterfaceInto(manager.Get(), IID_IDictionaryBrowsing_Lookup, lookup);
  }
  // Lets go of the lookup, the manager and the open user dictionary before deleting the files they
  // work on.
  ~Fixture() {
    lookup.Reset();
    manager.Reset();
    keepOpen.Reset();
    std::filesystem::remove_all(directory);
  }

  std::vector<std::string> compiledWords;
  std::vector<std::string> userWords;
  std::filesystem::path directory;
  ComPtr<FakePreferences> preferences{
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both))};
  ComPtr<IUDFile> keepOpen;
  ComPtr<IDispatch> manager;
  ComPtr<IDictionaryBrowsing_Lookup> lookup;
  EndCounter callback;
};

// Built on the first call and shared by the three benchmarks. RunLookup calls it ahead of its
// timed loop, so writing the dictionaries is not measured.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void RunLookup(benchmark::State& state, const char16_t* mode, int ends) {
  Fixture& fixture = TheFixture();
  // The fixed seed makes every mode draw the same sequence of words.
  std::mt19937 random(3);
  const ScopedBstr on(u"SourceText");
  const ScopedBstr how(mode);
  const ScopedBstr pos(u"AnyPOS");
  for (auto _ : state) {
    const std::vector<std::string>& words = random() % 2 == 0 ? fixture.compiledWords : fixture.userWords;
    const std::string& word = words[random() % words.size()];
    // A prefix search uses the first two syllables: "bacedi" becomes "bace". With 256 such
    // prefixes, one matches about 390 of 100,000 words on average. The other modes search for the
    // whole word.
    const ScopedBstr text(Utf8ToUtf16(mode == std::u16string(u"StartsWith") ? word.substr(0, 4) : word));
    fixture.lookup->Lookup(text.Get(), on.Get(), how.Get(), pos.Get(), &fixture.callback);
    // Waiting here puts the whole search inside the measured time and keeps lookups from
    // overlapping.
    fixture.callback.WaitForEnds(ends);
  }
}

void BM_StartsWith(benchmark::State& state) { RunLookup(state, u"StartsWith", 1); }
void BM_ExactMatch(benchmark::State& state) { RunLookup(state, u"ExactMatch", 1); }
// The rough search is waited for until two ends have come, the others until one.
void BM_RoughMatch(benchmark::State& state) { RunLookup(state, u"RoughMatch", 2); }

BENCHMARK(BM_StartsWith)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoughMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
