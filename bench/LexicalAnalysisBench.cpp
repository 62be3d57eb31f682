// How many words per second the lexical analysis of running English text fills into the chart,
// looked up in a compiled system dictionary of a few thousand entries (through the job's
// composite lookup dictionary, as the sentence driver does). The text goes once through the real
// chain and sentence preparation; the measured loop is the analysis of the prepared sentences.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/WideNarrow.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "support/PreparedSentences.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Words of running text; all are headwords, with a few phrases beside them.
const char* const kEnglishWords[] = {
    "the",      "a",        "of",        "to",      "in",      "and",     "for",      "is",
    "was",      "on",       "that",      "with",    "by",      "it",      "as",       "at",
    "from",     "this",     "be",        "are",     "have",    "has",     "had",      "not",
    "new",      "report",   "committee", "budget",  "year",    "city",    "council",  "plan",
    "approved", "said",     "people",    "state",   "market",  "price",   "prices",   "rose",
    "fell",     "week",     "company",   "shares",  "bank",    "river",   "water",    "school",
    "children", "teacher",  "house",     "road",    "bridge",  "will",    "would",    "could",
    "after",    "before",   "during",    "under",   "over",    "between", "against",  "meeting",
    "members",  "voted",    "increase",  "tax",     "taxes",   "public",  "service",  "health",
    "hospital", "doctor",   "patients",  "study",   "results", "found",   "showed",   "data",
    "system",   "computer", "memory",    "network", "users",   "problem", "solution", "time",
    "work",     "workers",  "strike",    "union",   "talks",   "ended",   "began",    "morning"};

// MakeDescription enters each phrase as one headword with blanks in it. MakeText counts a phrase
// as a single draw, so a sentence that has some holds more words than its drawn length.
const char* const kPhrases[] = {"new york",       "city council",     "public service",
                                "health service", "computer network", "in front of",
                                "as well as"};

// Syllable words that fill the dictionary to a few thousand entries.
std::vector<std::string> FillerWords(std::size_t count) {
  // Every syllable has two letters and no two are alike, so different syllable sequences give
  // different words.
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki",
                                           "lo", "mu", "na", "pe", "ro", "su", "ta", "ve"};
  // The fixed seed yields the same words in every run, which keeps results comparable.
  std::mt19937 random(7);
  std::set<std::string> words;
  // The set drops repeats, so the loop runs until there are enough different words. Two to four of
  // 16 syllables allow 256 + 4096 + 65536 = 69888 words; a larger count would never be reached and
  // the loop would not end.
  while (words.size() < count) {
    std::string word;
    // The remainder is 0 to 2, so a word gets 2 to 4 syllables, that is 4 to 8 letters.
    for (int i = 0, n = 2 + static_cast<int>(random() % 3); i < n; ++i) {
      word += kSyllables[random() % std::size(kSyllables)];
    }
    words.insert(word);
  }
  return {words.begin(), words.end()};
}

// Builds the smallest full reading: one paraphrase with one rendering, whose only text is the
// given translation. The codes are the same for every headword, so readings differ just in symbol
// and translation.
FinePOSDescription Reading(int16_t symbol, const std::string& translation) {
  FinePOSDescription reading;
  reading.grammarSymbol = symbol;
  reading.codes = {"SSSC1101110M0__", "000000000000000", ""};
  ParaphraseDescription paraphrase;
  paraphrase.translationPOS = 3;
  paraphrase.renderings.push_back({0, "", "NMS0", {{0, translation}}, {}});
  reading.paraphrases.push_back(paraphrase);
  return reading;
}

CompiledDictionaryDescription MakeDescription() {
  CompiledDictionaryDescription description;
  description.dictionaryNumber = 1;
  // A set, so that a word which comes from more than one source becomes one entry; it also hands
  // the headwords over in sorted order.
  std::set<std::string> headwords;
  for (const char* word : kEnglishWords) headwords.insert(word);
  for (const char* phrase : kPhrases) headwords.insert(phrase);
  for (const std::string& word : FillerWords(4000)) headwords.insert(word);
  const auto noun = static_cast<int16_t>(FindGrammarSymbol("N"));
  const auto verb = static_cast<int16_t>(FindGrammarSymbol("VT01"));
  // Phrases are treated like words: "river" gets "rivero" and "riverar", "new york" gets "new
  // yorko" and "new yorkar".
  for (const std::string& headword : headwords) {
    // Two readings, as most common words have: a noun and a verb.
    description.entries.push_back(
        {headword, {Reading(noun, headword + "o"), Reading(verb, headword + "ar")}});
  }
  return description;
}

// Sentences of 8 to 30 words of the list, a capitalised first word, now and then a year, an
// ordinal, a name and a phrase.
std::u16string MakeText(std::size_t sentences) {
  // A seed of its own keeps the text the same when the making of the filler words changes.
  std::mt19937 random(11);
  std::string text;
  for (std::size_t s = 0; s < sentences; ++s) {
    const int length = 8 + static_cast<int>(random() % 23);
    for (int w = 0; w < length; ++w) {
      std::string word;
      // Each of the four special cases comes up about once in 20 draws; the other 16 values take a
      // plain word from the list.
      switch (random() % 20) {
        case 0:
          // Gives 1900 to 2049.
          word = std::to_string(1900 + random() % 150);
          break;
        case 1:
          word = std::to_string(1 + random() % 30) + "th";
          break;
        case 2:
          // A word that MakeDescription does not enter: it is in neither list and cannot be built
          // from the syllables.
          word = "Smithson";
          break;
        case 3:
          word = kPhrases[random() % std::size(kPhrases)];
          break;
        default:
          word = kEnglishWords[random() % std::size(kEnglishWords)];
          break;
      }
      // The cast keeps toupper's argument in its allowed range. A leading digit stays as it is, so
      // a sentence may begin with a year.
      if (w == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      text += word;
      // The last word gets the full stop that ends the sentence, the others a blank.
      text += w + 1 == length ? ". " : " ";
    }
  }
  return NarrowToWideString(text.c_str());
}

class Fixture {
 public:
  // Built on the first call and then shared, so the dictionary is compiled and the text prepared
  // once, however often the library calls the benchmark function.
  static Fixture& Instance() {
    static Fixture fixture;
    return fixture;
  }

  Dictionary_EX main = MakeCompositeLookupDictionary({Open()});
  // Must stay below main: members are initialised in the order of declaration, and this one is
  // given main's address to prepare the 200 sentences with.
  PreparedSentences text{MakeText(200), &main};

  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  // Serialises the description, writes the bytes to a temporary file and opens that file by
  // descriptor, so that lookups run against a compiled dictionary as it is read from disk.
  Dictionary_EX Open() {
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(MakeDescription());
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lexical-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string and holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    const std::string path = directory_ + "/system.sdes";
    {
      // The stream lives in a block of its own so that it is flushed and closed before the file is
      // opened for reading below.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      if (!out) throw std::runtime_error("cannot write " + path);
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw std::runtime_error("cannot open " + path);
    return OpenCompiledDictionary(descriptor);
  }

  std::string directory_;
};

// The analysis is given a callback that does nothing, so the time holds no cost for recording
// unknown words.
void NoteUnknownWord(const char*, uint16_t, void*) {}

// Every prepared sentence: a new state, loaded and analysed, then released.
void BM_LexicalAnalysisOfRunningText(benchmark::State& state) {
  // Fetched before the loop, so compiling the dictionary and preparing the text stay out of the
  // measured time.
  Fixture& fixture = Fixture::Instance();
  TranslationParams params;
  int64_t words = 0;
  for (auto _ : state) {
    for (const PreparedSentence& sentence : fixture.text.sentences) {
      SentenceState sentenceState(params);
      sentenceState.SetSourceTokens(fixture.text.Chain().GetTokenTextStore(), sentence.tokens);
      sentenceState.LoadPreparedTokens(sentence.words, sentence.spans, sentence.phrases);
      // The state must have its tokens and prepared words by now, and its words are counted after
      // this call.
      benchmark::DoNotOptimize(sentenceState.AnalyseWords(&NoteUnknownWord, nullptr, fixture.main));
      words += sentenceState.WordCount();
    }
  }
  // The library divides the sum over all iterations by the measured time: 3 passes over 4000 words
  // in half a second would show 24000.
  state.counters["words_per_second"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  // The number of sentences that preparation produced, taken from its result and not from the 200
  // asked of MakeText.
  state.counters["sentences"] = static_cast<double>(fixture.text.sentences.size());
}
// One iteration is a pass over the whole text, so the time shown is for all sentences together.
BENCHMARK(BM_LexicalAnalysisOfRunningText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
