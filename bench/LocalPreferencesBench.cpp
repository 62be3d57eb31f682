// What a job pays to reach its settings and dictionaries: an accessor over a preferences object
// of this process (served from the object's cache) against one over another process's object
// (copied, decoded and its dictionaries opened anew).
#include <benchmark/benchmark.h>

#include "support/DictionarySetFiles.h"
#include "support/FakePreferences.h"

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/TranslationPreferences.h"

#include <map>
#include <string>

namespace {

// A system dictionary, a technical dictionary and a user dictionary, as a typical job names them.
struct JobDictionaries {
  DictionarySetFiles files;
  std::map<std::u16string, std::u16string> pairs;

  JobDictionaries() {
    pairs[u"Dictionary_0"] = u"builtin://Quenbrook E to S Dictionary.sdes";
    pairs[u"Dictionary_1"] = platform::Utf8ToUtf16(files.WriteCompiled("Tech.tdes", 7, 200));
    pairs[u"Dictionary_2"] = platform::Utf8ToUtf16(files.CreateUserDictionary("User.qbues"));
    pairs[u"HTML"] = u"0";
  }
};

void RunJobs(benchmark::State& state, platform::IDispatch* preferences) {
  std::size_t dictionaries = 0;
  for (auto _ : state) {
    LocalPreferences local(preferences, nullptr, false);
    const DecorePrefs job = local.CopyDecorePrefs();
    dictionaries = job.dictionaries.size();
    benchmark::DoNotOptimize(local.HandleInputEMailPrefixes());
  }
  state.counters["dictionaries"] = static_cast<double>(dictionaries);
}

void BM_AccessorOverObjectOfThisProcess(benchmark::State& state) {
  JobDictionaries setup;
  platform::ComPtr<platform::IDispatch> object;
  TranslationPreferences::Create(object.Receive());
  platform::ComPtr<ITranslationPreferences2> preferences;
  platform::QueryInterfaceInto(object.Get(), IID_ITranslationPreferences2, preferences);
  for (const auto& [tag, value] : setup.pairs) {
    const platform::ScopedBstr tagText(tag);
    const platform::ScopedBstr valueText(value);
    preferences->put_Preference(tagText.Get(), valueText.Get());
  }
  RunJobs(state, object.Get());
}
BENCHMARK(BM_AccessorOverObjectOfThisProcess)->Unit(benchmark::kMicrosecond);

void BM_AccessorOverForeignObject(benchmark::State& state) {
  JobDictionaries setup;
  const auto foreign = platform::ComPtr<FakePreferences>::Adopt(
      new FakePreferences(FakePreferences::Answers::Both));
  foreign->values = setup.pairs;
  RunJobs(state, static_cast<ITranslationPreferences2*>(foreign.Get()));
}
BENCHMARK(BM_AccessorOverForeignObject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
