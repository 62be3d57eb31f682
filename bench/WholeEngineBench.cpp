// The whole engine on a long English text: the plain-text chain that a plain job translator
// builds (tokens, sentences, lexical analysis, parse, scoring, tree, transfer, Spanish text) with
// the English grammar, compiled from its source, and the build's system dictionary.
//
//   BM_TranslateLongText   words of English per CPU-second, chain built and run per iteration.
//   BM_TranslateLicences   the same over real running text with long sentences: the licences in
//                          /usr/share/common-licenses, read at run time (skipped when absent).
//   BM_SentenceLength/N    words per CPU-second on sentences of N words made by joining the
//                          licences' clauses, to show how the cost of a sentence grows with its
//                          length.
//   BM_FirstSentence       from handing the text to a new chain until the first translated
//                          sentence reaches the consumer; the grammar and dictionary are loaded
//                          already, as in a process that translates more than one text.
//   BM_FirstSentenceCold   the same, counting also compiling the grammar source and opening
//                          the dictionary.
//   BM_FirstSentenceInstalled  the same from what the translate command starts from: the grammar
//                          image built into the program, loaded, its saved tree-rule indexes
//                          restored, and the system dictionary opened (what it waits for after
//                          the program is loaded; translate_command_bench times the whole
//                          process).
//   BM_HostileInput/N      bytes of input per CPU-second on inputs whose cost once grew faster
//                          than their length: 1,600 "-" tokens, brackets nested 10,000 deep, a
//                          sentence made mostly of punctuation tokens, and a 1 MB line without a
//                          sentence end (the development set's English with its sentence marks
//                          taken out). Each must come out translated, with the warnings of a
//                          sentence translated in pieces.
//
// The text is the English column of the development set, in paragraphs, repeated to a few
// thousand sentences.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/features/FeatureNameTable.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "platform/CodePage.h"
#include "translator/BasicTranslator.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"

namespace {

constexpr int kRepetitions = 8;
constexpr int kSentencesPerParagraph = 6;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The English sentences of the development set, in order.
std::vector<std::string> DevelopmentSentences() {
  std::istringstream lines(ReadFile(ENGINE_DEVELOPMENT_SET_PATH));
  std::vector<std::string> sentences;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    sentences.push_back(line.substr(0, line.find('\t')));
  }
  if (sentences.empty()) throw std::runtime_error("no sentences in the development set");
  return sentences;
}

struct LongText {
  std::u16string text;
  std::size_t words = 0;
};

const LongText& TheLongText() {
  static const LongText longText = [] {
    const std::vector<std::string> sentences = DevelopmentSentences();
    std::string text;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      for (std::size_t i = 0; i < sentences.size(); ++i) {
        text += sentences[i];
        const bool paragraphEnds = (i + 1) % kSentencesPerParagraph == 0 || i + 1 == sentences.size();
        text += paragraphEnds ? "\n\n" : " ";
      }
    }
    LongText result;
    std::istringstream words(text);
    for (std::string word; words >> word;) ++result.words;
    result.text = platform::Utf8ToUtf16(text);
    return result;
  }();
  return longText;
}


constexpr const char* kLicenceFolder = "/usr/share/common-licenses";

std::size_t CountWords(const std::string& text) {
  std::istringstream words(text);
  std::size_t count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

// Every licence text on the machine, in name order, one after another as paragraphs; empty when
// there are none.
const std::string& LicenceText() {
  static const std::string text = [] {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kLicenceFolder, error)) {
      if (entry.is_regular_file(error)) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::string joined;
    for (const auto& path : paths) joined += ReadFile(path.string()) + "\n\n";
    return joined;
  }();
  return text;
}

const LongText& TheLicences() {
  static const LongText licences = [] {
    LongText result;
    result.words = CountWords(LicenceText());
    result.text = platform::Utf8ToUtf16(LicenceText());
    return result;
  }();
  return licences;
}

// The licences' clauses: runs of words between sentence and clause marks, line breaks folded.
std::vector<std::string> LicenceClauses() {
  std::vector<std::string> clauses;
  std::string clause;
  std::size_t words = 0;
  auto flush = [&] {
    if (words >= 3) clauses.push_back(clause);
    clause.clear();
    words = 0;
  };
  std::istringstream text(LicenceText());
  for (std::string word; text >> word;) {
    const char last = word.back();
    const bool ends = last == ',' || last == ';' || last == ':' || last == '.' || last == '?' || last == '!';
    if (ends) word.pop_back();
    // Section numbers and list marks are not words of a clause.
    if (!word.empty() && std::isalpha(static_cast<unsigned char>(word.front()))) {
      if (!clause.empty()) clause += ' ';
      clause += word;
      ++words;
    }
    if (ends) flush();
  }
  return clauses;
}

// Sentences of exactly wordsPerSentence words made of the licences' clauses joined with commas,
// about totalWords in all, one sentence a line.
LongText SentencesOfLength(std::size_t wordsPerSentence, std::size_t totalWords) {
  const std::vector<std::string> clauses = LicenceClauses();
  LongText result;
  if (clauses.empty()) return result;
  std::string text;
  std::size_t next = 0;
  while (result.words < totalWords) {
    std::string sentence;
    std::size_t words = 0;
    while (words < wordsPerSentence) {
      std::istringstream clause(clauses[next++ % clauses.size()]);
      bool first = true;
      for (std::string word; words < wordsPerSentence && clause >> word; ++words) {
        if (!sentence.empty()) sentence += first ? ", " : " ";
        sentence += word;
        first = false;
      }
    }
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    text += sentence + ".\n\n";
    result.words += words;
  }
  result.text = platform::Utf8ToUtf16(text);
  return result;
}

// Compiles the grammar and, as the translate command does, gives its value words their codes
// (the same names each time, so repeated compiles agree).
std::unique_ptr<const GrammarTables> CompileEnglishGrammar() {
  const std::string path = ENGINE_ENGLISH_GRAMMAR_PATH;
  std::unique_ptr<const GrammarTables> grammar =
      CompileGrammarSource(path, ReadFile(path), GrammarSourceFiles());
  grammar->SupplyFeatureNames(FeatureNameTable::Instance());
  return grammar;
}

Dictionary_EX OpenSystemDictionary() {
  const int descriptor = open(ENGINE_SYSTEM_DICTIONARY_PATH, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("cannot open " ENGINE_SYSTEM_DICTIONARY_PATH);
  return OpenCompiledDictionaryFile(descriptor);
}

// The whole input as one text token, then the end of input, as the translate command hands it.
class TextSource : public Producer {
 public:
  explicit TextSource(const std::u16string& text) : text_(text) {}

  TokenId* NextToken(TokenId* out) override {
    if (done_) return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
    done_ = true;
    GetTokenIdAllocator()->NewToken(out, TokenKind::Word);
    GetTokenTextStore()->SetText(*out, text_.data(), static_cast<uint32_t>(text_.size()));
    return out;
  }

 private:
  const std::u16string& text_;
  bool done_ = false;
};

// Reads every token's text, as a writer would; with stopAfterFirstSentence it stops the chain
// once the first sentence has come through.
class SentenceCounter : public TerminalConsumer {
 public:
  explicit SentenceCounter(bool stopAfterFirstSentence) : stopAfterFirst_(stopAfterFirstSentence) {}

  bool Consume() override {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::EndOfInput) return false;
    const char16_t* text = nullptr;
    int length = 0;
    if (GetTokenTextStore() != nullptr && GetTokenTextStore()->GetTextAndLength(token, &text, &length))
      characters_ += static_cast<std::size_t>(length);
    if (kind == TokenKind::EndOfSentence || kind == TokenKind::SkippedSent) {
      ++sentences_;
      if (stopAfterFirst_) return false;
    }
    return true;
  }

  std::size_t Sentences() const { return sentences_; }
  std::size_t Characters() const { return characters_; }

 private:
  bool stopAfterFirst_;
  std::size_t sentences_ = 0;
  std::size_t characters_ = 0;
};

// Builds the translate command's chain over text and runs it; the number of sentences out.
// With allowWarnings the sentences the engine warns about (translated in pieces) are counted in
// *warnings instead of failing the run; real text has a few. savedIndex: the grammar's saved
// tree-rule indexes, restored instead of built.
std::size_t RunChain(const std::u16string& text, const GrammarTables& grammar, const Dictionary_EX& dictionary,
                     bool stopAfterFirstSentence, bool allowWarnings = false, std::size_t* warnings = nullptr,
                     std::span<const uint8_t> savedIndex = {}) {
  ParsingCoreSteps steps(grammar, nullptr, savedIndex);
  DecorePrefs prefs;
  prefs.dictionaries.push_back(dictionary);
  TextSource source(text);
  SentenceCounter counter(stopAfterFirstSentence);
  BasicTranslator chain(&source, &counter, prefs);
  counter.SetTokenTextStore(chain.GetTokenTextStore());
  if (auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator())) driver->SetCoreSteps(&steps);
  chain.ApplySettingsAndRun();
  if (warnings != nullptr) *warnings = chain.GetErrorReport()->Warnings().size();
  if (!allowWarnings && !chain.GetErrorReport()->Warnings().empty())
    throw std::runtime_error("a sentence was left untranslated");
  if (counter.Sentences() == 0 || counter.Characters() == 0) throw std::runtime_error("nothing came out");
  return counter.Sentences();
}

void BM_TranslateLongText(benchmark::State& state) {
  const LongText& text = TheLongText();
  const std::unique_ptr<const GrammarTables> grammar = CompileEnglishGrammar();
  const Dictionary_EX dictionary = OpenSystemDictionary();
  std::size_t sentences = 0;
  for (auto _ : state) sentences = RunChain(text.text, *grammar, dictionary, false);
  const double words = static_cast<double>(text.words);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.words));
  // Rates are per CPU-second.
  state.counters["words_per_cpu_second"] =
      benchmark::Counter(words * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["words"] = words;
  state.counters["sentences"] = static_cast<double>(sentences);
}
BENCHMARK(BM_TranslateLongText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Words per CPU-second over text, the chain built and run per iteration.
void TranslateAndCount(benchmark::State& state, const LongText& text) {
  const std::unique_ptr<const GrammarTables> grammar = CompileEnglishGrammar();
  const Dictionary_EX dictionary = OpenSystemDictionary();
  std::size_t sentences = 0;
  std::size_t warnings = 0;
  for (auto _ : state) sentences = RunChain(text.text, *grammar, dictionary, false, true, &warnings);
  const double words = static_cast<double>(text.words);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.words));
  state.counters["words_per_cpu_second"] =
      benchmark::Counter(words * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // CPU time per word, to compare lengths.
  state.counters["cpu_us_per_word"] = benchmark::Counter(
      words * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["words"] = words;
  state.counters["sentences"] = static_cast<double>(sentences);
  state.counters["warnings"] = static_cast<double>(warnings);
}

void BM_TranslateLicences(benchmark::State& state) {
  if (TheLicences().words == 0) {
    state.SkipWithError("no licence texts in /usr/share/common-licenses");
    return;
  }
  TranslateAndCount(state, TheLicences());
}
BENCHMARK(BM_TranslateLicences)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SentenceLength(benchmark::State& state) {
  static constexpr std::size_t kWordsPerCase = 3000;
  const LongText text = SentencesOfLength(static_cast<std::size_t>(state.range(0)), kWordsPerCase);
  if (text.words == 0) {
    state.SkipWithError("no licence texts in /usr/share/common-licenses");
    return;
  }
  TranslateAndCount(state, text);
}
BENCHMARK(BM_SentenceLength)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FirstSentence(benchmark::State& state) {
  const LongText& text = TheLongText();
  const std::unique_ptr<const GrammarTables> grammar = CompileEnglishGrammar();
  const Dictionary_EX dictionary = OpenSystemDictionary();
  for (auto _ : state) benchmark::DoNotOptimize(RunChain(text.text, *grammar, dictionary, true));
}
BENCHMARK(BM_FirstSentence)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstSentenceCold(benchmark::State& state) {
  const LongText& text = TheLongText();
  for (auto _ : state) {
    const std::unique_ptr<const GrammarTables> grammar = CompileEnglishGrammar();
    const Dictionary_EX dictionary = OpenSystemDictionary();
    benchmark::DoNotOptimize(RunChain(text.text, *grammar, dictionary, true));
  }
}
BENCHMARK(BM_FirstSentenceCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstSentenceInstalled(benchmark::State& state) {
  const LongText& text = TheLongText();
  for (auto _ : state) {
    const std::unique_ptr<const GrammarTables> grammar = LoadBuiltInGrammar();
    grammar->SupplyFeatureNames(FeatureNameTable::Instance());
    const Dictionary_EX dictionary = OpenSystemDictionary();
    benchmark::DoNotOptimize(
        RunChain(text.text, *grammar, dictionary, true, false, nullptr, BuiltInTreeRuleIndexImage()));
  }
}
BENCHMARK(BM_FirstSentenceInstalled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hostile inputs, by index: a name and the text.
struct HostileInput {
  const char* name;
  std::u16string text;
};

const std::vector<HostileInput>& HostileInputs() {
  static const std::vector<HostileInput> inputs = [] {
    std::vector<HostileInput> made;
    std::u16string dashes;
    for (int i = 0; i < 1600; ++i) dashes += u"- ";
    made.push_back({"1600 dashes", u"The list " + dashes + u"ends here.\n"});
    made.push_back({"brackets 10000 deep",
                    std::u16string(10000, u'(') + u"hello" + std::u16string(10000, u')')});
    std::u16string punctuation;
    for (int i = 0; i < 400; ++i) punctuation += u"a (b) ; \"c\" - ";
    made.push_back({"mostly punctuation", punctuation + u"\n"});
    std::u16string line;
    const std::vector<std::string> sentences = DevelopmentSentences();
    while (line.size() < 1'000'000) {
      for (const std::string& sentence : sentences) {
        std::u16string clause = platform::Utf8ToUtf16(sentence);
        std::erase_if(clause, [](char16_t c) { return c == u'.' || c == u'?' || c == u'!'; });
        line += clause + u", ";
      }
    }
    made.push_back({"1 MB line", line + u"\n"});
    return made;
  }();
  return inputs;
}

// Runs the translate command's chain over one hostile input. Throws when text was lost or a piece
// was left untranslated.
void RunHostileInput(const HostileInput& input, const GrammarTables& grammar,
                     const Dictionary_EX& dictionary) {
  ParsingCoreSteps steps(grammar);
  DecorePrefs prefs;
  prefs.dictionaries.push_back(dictionary);
  TextSource source(input.text);
  SentenceCounter counter(false);
  BasicTranslator chain(&source, &counter, prefs);
  counter.SetTokenTextStore(chain.GetTokenTextStore());
  if (auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator()))
    driver->SetCoreSteps(&steps);
  chain.ApplySettingsAndRun();
  if (counter.Characters() < input.text.size() / 2)
    throw std::runtime_error(std::string(input.name) + ": text lost");
  for (const SentenceWarning& warning : chain.GetErrorReport()->Warnings()) {
    if (warning.cause.find("left untranslated") != std::string::npos)
      throw std::runtime_error(std::string(input.name) + ": " + warning.cause);
  }
}

void BM_HostileInput(benchmark::State& state) {
  const HostileInput& input = HostileInputs().at(static_cast<std::size_t>(state.range(0)));
  state.SetLabel(input.name);
  const std::unique_ptr<const GrammarTables> grammar = CompileEnglishGrammar();
  const Dictionary_EX dictionary = OpenSystemDictionary();
  for (auto _ : state) RunHostileInput(input, *grammar, dictionary);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.text.size()));
}
BENCHMARK(BM_HostileInput)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
