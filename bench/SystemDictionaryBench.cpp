// The default system dictionary that the build imports: opening it, looking up running English
// text through the translator's rewriting composite stack over it, and finding verb forms in its
// verb tables. The dictionary is the build's (ENGINE_SYSTEM_DICTIONARY) or the file that the
// environment variable of that name gives; without one the benchmarks report an error and measure
// nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"

namespace {

// Ordinary prose: inflected nouns and verbs, adjectives, adverbs, multiword candidates, and a few
// names and closed-class words.
constexpr const char kText[] =
    "The children walked to the old stations and bought colourful toys for their friends. "
    "Engineers organise the centres of the cities, and the workers are building new roads "
    "between the villages. She finds the messages about the theatres very useful, although "
    "some of them arrived late. Many families visited the museums during the holidays and "
    "took photographs of the mountains. The companies sell computers, printers and phones "
    "to their customers, who often complain about the prices. He looked at the famous "
    "paintings while the visitors talked quietly about the history of the region. The "
    "government announced new rules for the schools, and the teachers discussed them at a "
    "long meeting. Farmers grow wheat and vegetables in the fertile valleys near the river. "
    "The doctor examined the patient carefully and wrote a prescription for the medicine.";

std::string DictionaryPath() {
  const char* path = std::getenv("ENGINE_SYSTEM_DICTIONARY");
  return path != nullptr && *path != '\0' ? path : ENGINE_SYSTEM_DICTIONARY_PATH;
}

std::vector<std::string> Words() {
  std::vector<std::string> words;
  std::string word;
  const std::string text = kText;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

void OpenTheSystemDictionary(benchmark::State& state) {
  const std::string path = DictionaryPath();
  for (auto _ : state) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      state.SkipWithError(("cannot open " + path).c_str());
      return;
    }
    Dictionary_EX dictionary = OpenCompiledDictionary(descriptor);
    benchmark::DoNotOptimize(dictionary);
  }
}
BENCHMARK(OpenTheSystemDictionary)->Unit(benchmark::kMicrosecond);

// Every word of the text, and each entry it finds walked, through the stack the translator builds.
void RunningTextThroughTheSystemDictionaryStack(benchmark::State& state) {
  const std::string path = DictionaryPath();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  const Dictionary_EX stack =
      MakeCompositeDictionary(WrapInRewritingDictionaries({OpenCompiledDictionary(descriptor)}));
  const std::vector<std::string> words = Words();
  std::size_t entries = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    entries = 0;
    found = 0;
    for (const std::string& word : words) {
      ForwardIterator<Entry_EX> it = stack.LookupString(word);
      found += it.AtEnd() ? 0 : 1;
      for (; !it.AtEnd(); it.Advance()) ++entries;
    }
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["found"] = static_cast<double>(found);
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(RunningTextThroughTheSystemDictionaryStack);

// Exact lookups of the same words in the compiled dictionary alone.
void RunningTextInTheCompiledDictionaryAlone(benchmark::State& state) {
  const std::string path = DictionaryPath();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  const Dictionary_EX dictionary = OpenCompiledDictionary(descriptor);
  const std::vector<std::string> words = Words();
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::string& word : words) found += dictionary.LookupString(word).AtEnd() ? 0 : 1;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(RunningTextInTheCompiledDictionaryAlone);

// The form of a verb in a tense and person from the dictionary's verb tables, as the transfer
// asks for it once per verb: common verbs, irregular and regular, and one no table lists.
void VerbFormsFromTheVerbTables(benchmark::State& state) {
  const std::string path = DictionaryPath();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  const Conjugations conjugations({OpenCompiledDictionary(descriptor)});
  const std::vector<std::string> verbs = {"ser",      "tener",  "hacer",    "poder",    "decir",
                                          "reconocer", "conducir", "construir", "preferir", "buscar",
                                          "hablar",   "comer",  "vivir",    "instalar", "zzzar"};
  const std::size_t slots[] = {*FiniteFormSlot(SpanishTense::kPresent, 1, false),
                               *FiniteFormSlot(SpanishTense::kPreterite, 3, true),
                               *FiniteFormSlot(SpanishTense::kFuture, 3, false), GerundSlot()};
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& verb : verbs)
      for (const std::size_t slot : slots) found += conjugations.Find(verb, slot).empty() ? 0 : 1;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * verbs.size() * std::size(slots)));
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(VerbFormsFromTheVerbTables);

}  // namespace

BENCHMARK_MAIN();
