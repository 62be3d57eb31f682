// Lookups of ordinary running text through the dictionary stack: compiled system and technical
// dictionaries and a user-like temporary one, each wrapped in a rewriting dictionary and combined
// in preference order, as the translator and dictionary browsing build it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/composite/CandidatePassOver.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/temporary/RebuiltFormMemo.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "dictionary/morphology/VariantlessTextMemo.h"

namespace {

// Running text with plurals, inflected verbs, British spellings, a hyphenated word, capitals at
// sentence starts and a few words no dictionary knows.
constexpr const char kText[] =
    "The children walked to the old stations and bought colourful toys for their friends. "
    "Engineers organise the centres of the cities, and the workers are building new roads. "
    "She finds the e-mail messages about the theatres very useful. Many families visited the "
    "museums during the holidays. The companies sell computers, printers and phones to their "
    "customers. He looked at the well-known paintings while the visitors talked quietly. "
    "Zorblax and Quintaro wrote reports about the networks of the old harbours.";

constexpr const char* kNouns[] = {
    "child",   "station", "toy",      "friend",  "engineer", "center",   "city",
    "worker",  "road",    "email",    "message", "theater",  "family",   "museum",
    "holiday", "company", "computer", "printer", "phone",    "customer", "painting",
    "visitor", "report",  "network",  "harbor",  "children"};
constexpr const char* kOthers[][2] = {{"the", "ART"},    {"to", "PREP"},     {"old", "ADJ"},
                                      {"and", "CONJ"},   {"for", "PREP"},    {"their", "ADJ"},
                                      {"of", "PREP"},    {"are", "VI01"},    {"new", "ADJ"},
                                      {"she", "N"},      {"about", "PREP"},  {"very", "ADV"},
                                      {"useful", "ADJ"}, {"many", "ADJ"},    {"during", "PREP"},
                                      {"he", "N"},       {"at", "PREP"},     {"well-known", "ADJ"},
                                      {"while", "CONJ"}, {"quietly", "ADV"}, {"colorful", "ADJ"}};
// Base form, then inflected forms with their first code strings.
struct Verb {
  const char* base;
  std::vector<std::pair<const char*, const char*>> forms;
};
const Verb kVerbs[] = {
    {"walk", {{"walked", "C2____0000______________"}, {"walks", "S1____0000______________"}}},
    {"buy", {{"bought", "C2____0000______________"}}},
    {"organize", {{"organizes", "S1____0000______________"}}},
    {"build", {{"building", "0_G__10000______________"}, {"built", "C2____0000______________"}}},
    {"find", {{"finds", "S1____0000______________"}, {"found", "C2____0000______________"}}},
    {"visit", {{"visited", "C2____0000______________"}}},
    {"sell", {{"sold", "C2____0000______________"}, {"sells", "S1____0000______________"}}},
    {"look", {{"looked", "C2____0000______________"}}},
    {"talk", {{"talked", "C2____0000______________"}}},
    {"write", {{"wrote", "C2____0000______________"}}},
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string NounSource(const std::string& headword) {
  return "entry " + Quoted(headword) +
         "\n  pos N pvalues=100,200 codes=SSSC1101110M0__,000000000000000,"
         "________________________\n  paraphrase key=1 pos=N\n    dialect common code=NMS0\n"
         "      form 0 " +
         Quoted(headword + "-es") + "\n";
}

std::string SystemSource() {
  std::string source = "dictionary-number 1\n";
  for (const char* noun : kNouns) source += NounSource(noun);
  for (const auto& other : kOthers) {
    source += "entry " + Quoted(other[0]) + "\n  pos " + other[1] +
              "\n  paraphrase key=2\n    dialect common\n      form 0 " +
              Quoted(std::string(other[0]) + "-es") + "\n";
  }
  for (const Verb& verb : kVerbs) {
    source += "entry " + Quoted(verb.base) + "\n  pos VT01 id=" + verb.base +
              " codes=P1I0__0000______________\n  paraphrase key=3 pos=V\n"
              "    dialect common code=V_000000000000\n      form 0 " +
              Quoted(std::string(verb.base) + "-ar") + "\n";
    for (const auto& [form, code] : verb.forms) {
      source += "entry " + Quoted(form) + "\n  pos VT01 cf=" + verb.base + " codes=" + code + "\n";
    }
  }
  return source;
}

std::string TechnicalSource() {
  std::string source = "dictionary-number 100\n";
  for (const char* noun : {"computer", "printer", "network", "network printer"}) {
    source += NounSource(noun);
  }
  return source;
}

// Compiles the source into a file of a private temporary directory and opens it; the file is
// removed at once (the open descriptor keeps it).
Dictionary_EX OpenCompiled(const std::string& source) {
  const std::vector<uint8_t> bytes =
      WriteCompiledDictionary(ParseDictionarySource(source, "bench"));
  char path[] = "/tmp/dictionary-stack-bench-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) throw std::runtime_error("cannot make a temporary file");
  const bool written =
      write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const int readOnly = open(path, O_RDONLY | O_CLOEXEC);
  unlink(path);
  close(descriptor);
  if (!written || readOnly < 0) throw std::runtime_error("cannot write the dictionary");
  return OpenCompiledDictionary(readOnly);
}

Dictionary_EX MakeUserDictionary() {
  Dictionary_EX user = MakeTemporaryDictionary();
  user.GetRep()->SetDictionaryNumber(10000);
  for (const char* headword : {"toy", "Quintaro", "report"}) {
    const Entry_EX added = user.GetRep()->AddEntry(headword);
    const FinePOS_EX fine = added.GetRep()->AddFinePOS();
    added.GetRep()->SetGrammarSymbol(fine.GetIndex(), 22);
    const Paraphrase_EX paraphrase = added.GetRep()->AddParaphrase(fine.GetIndex());
    added.GetRep()->SetTranslationInflection(paraphrase.GetIndex(), 0, "usuario");
  }
  return user;
}

// The words of the text as the lexical analysis hands them over: letters, digits and inner
// hyphens, the hyphen written as its special token.
std::vector<std::string> Words() {
  std::vector<std::string> words;
  std::string word;
  const std::string text = kText;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (c == '-' && !word.empty()) {
      word += "zxqHYPHEN";
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

struct Stack {
  Dictionary_EX system = OpenCompiled(SystemSource());
  Dictionary_EX technical = OpenCompiled(TechnicalSource());
  Dictionary_EX user = MakeUserDictionary();
  std::vector<std::string> words = Words();
};

Stack& SharedStack() {
  static Stack stack;
  return stack;
}

// Looks every word up and walks all its entries; returns the number of entries.
std::size_t LookUpText(const Dictionary_EX& dictionary, const std::vector<std::string>& words) {
  std::size_t entries = 0;
  for (const std::string& word : words) {
    for (ForwardIterator<Entry_EX> found = dictionary.LookupString(word); !found.AtEnd();
         found.Advance()) {
      ++entries;
    }
  }
  return entries;
}

void RunningTextThroughTheTranslatorsComposite(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, stack.user}));
  std::size_t entries = 0;
  for (auto _ : state) {
    entries = LookUpText(composite, stack.words);
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
  state.counters["words"] = static_cast<double>(stack.words.size());
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(RunningTextThroughTheTranslatorsComposite);

// Translation workers each build their own composite over the shared compiled dictionaries.
void RunningTextOnEveryWorker(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, MakeUserDictionary()}));
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, stack.words));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextOnEveryWorker)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

// The same work with nothing shared between the workers: each opens its own compiled dictionaries
// and keeps its own copy of the text. Against the run above, what sharing the dictionaries costs;
// against its own one-worker figure, how far the machine itself lets independent workers scale.
void RunningTextOnEveryWorkerSharingNothing(benchmark::State& state) {
  const Stack own;
  const Dictionary_EX composite =
      MakeCompositeDictionary(WrapInRewritingDictionaries({own.system, own.technical, own.user}));
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, own.words));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * own.words.size()));
}
BENCHMARK(RunningTextOnEveryWorkerSharingNothing)
    ->Threads(1)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();

// One word at a time through the translator's composite: a word found as written, a plural found
// through its singular, a British spelling and a word no dictionary knows, so that the cost of
// each path shows on its own.
void OneWordThroughTheComposite(benchmark::State& state, const char* word) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, stack.user}));
  const std::vector<std::string> words = {word};
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, words));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK_CAPTURE(OneWordThroughTheComposite, found_as_written, "the");
BENCHMARK_CAPTURE(OneWordThroughTheComposite, plural, "stations");
BENCHMARK_CAPTURE(OneWordThroughTheComposite, british_spelling, "colourful");
BENCHMARK_CAPTURE(OneWordThroughTheComposite, unknown, "Zorblax");

// The translator's composite with every plural rebuilt on every lookup, as before the word's
// entry kept a note of its rebuilt copies: what the notes save.
void RunningTextRebuildingEveryPlural(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, MakeUserDictionary()}));
  SetRebuiltFormReuse(false);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, stack.words));
  SetRebuiltFormReuse(true);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextRebuildingEveryPlural);

// The translator's composite with the spelling rule set analysing every candidate text instead of
// answering from the thread's memo of texts without variants: what the memo saves.
void RunningTextAnalysingEverySpelling(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, MakeUserDictionary()}));
  SetVariantlessTextMemo(false);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, stack.words));
  SetVariantlessTextMemo(true);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextAnalysingEverySpelling);

// The translator's composite with every candidate made, looked up or replayed and judged, also
// those whose outcome the lookup already knows: what passing them over saves.
void RunningTextTryingEveryCandidate(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite = MakeCompositeDictionary(
      WrapInRewritingDictionaries({stack.system, stack.technical, MakeUserDictionary()}));
  SetCandidatePassOver(false);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, stack.words));
  SetCandidatePassOver(true);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextTryingEveryCandidate);

void RunningTextWithOriginTracking(benchmark::State& state) {
  Stack& stack = SharedStack();
  const Dictionary_EX composite =
      MakeRewritingCompositeDictionary({stack.system, stack.technical, stack.user});
  AsRewritingComposite(composite).SetOriginTracking(true);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(composite, stack.words));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextWithOriginTracking);

// The same words straight from the compiled system dictionary, without rewriting: the floor.
void RunningTextInTheCompiledDictionaryAlone(benchmark::State& state) {
  Stack& stack = SharedStack();
  for (auto _ : state) benchmark::DoNotOptimize(LookUpText(stack.system, stack.words));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.words.size()));
}
BENCHMARK(RunningTextInTheCompiledDictionaryAlone);

}  // namespace

BENCHMARK_MAIN();
