// Translates English text line by line, each line on its own, for measuring translation quality:
// one line out for every line in, and optionally one record per sentence with what became of it.
//
//   translate-lines [--dictionary SYSTEM.sdes] [--technical FILE.tdes]... [--grammar FILE]
//                   [--records FILE] [INPUT]
//
// Reads UTF-8 from INPUT or standard input and writes UTF-8 to standard output. The grammar and
// the dictionary are chosen as the translate command chooses them; technical dictionaries come
// after the system dictionary, as the translate command puts them. With --records, FILE gets one
// tab-separated line per sentence the engine found:
//
//   line number (from 1) <TAB> outcome <TAB> English <TAB> Spanish <TAB> unknown words
//
// where the outcome is "whole" (one parse covers the sentence as S), "fragments" (translated from
// pieces) or "untranslated" (passed on as it came), and the unknown words are those that no
// dictionary has, blank-separated, or "-" when the sentence went on before its words were looked
// up. Tabs and line breaks inside the texts become blanks. Sentences without a word or a number are left out. Sentences left untranslated because
// of a damaged dictionary or a file error are reported on standard error; failures give exit
// status 1, wrong usage 2.
#include <fcntl.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/features/FeatureNameTable.h"
#include "core/files/FileException.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/text/WideNarrow.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "grammar/GrammarImageFile.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "platform/CodePage.h"
#include "translator/BasicTranslator.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/driver/SentenceObserver.h"

namespace {

// One line as one text token, then the end of input.
class LineSource : public Producer {
 public:
  explicit LineSource(std::u16string text) : text_(std::move(text)) {}

  TokenId* NextToken(TokenId* out) override {
    if (done_) return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
    done_ = true;
    GetTokenIdAllocator()->NewToken(out, TokenKind::Word);
    GetTokenTextStore()->SetText(*out, text_.data(), static_cast<uint32_t>(text_.size()));
    return out;
  }

 private:
  std::u16string text_;
  bool done_ = false;
};

// Tabs and line breaks become blanks, so that a text stays one field of one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string TextOfTokens(const std::vector<TokenId>& tokens, const TokenTextStore& store) {
  std::u16string text;
  for (TokenId token : tokens) {
    const char16_t* piece = nullptr;
    if (store.GetText(token, &piece) && piece != nullptr) text += piece;
  }
  std::string line = OneLine(platform::Utf16ToUtf8(text));
  line.erase(0, line.find_first_not_of(' '));
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Collects the text of every token it pulls.
class TextCollector : public TerminalConsumer {
 public:
  bool Consume() override {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    if (GetTokenKind(token) == TokenKind::EndOfInput) return false;
    const char16_t* piece = nullptr;
    if (GetTokenTextStore() != nullptr && GetTokenTextStore()->GetText(token, &piece) &&
        piece != nullptr)
      text += piece;
    return true;
  }

  std::u16string text;
};

// Writes a record for every sentence that holds a word or a number.
class SentenceRecorder : public SentenceObserver {
 public:
  SentenceRecorder(std::ostream* out, const TokenTextStore& store, size_t lineNumber)
      : out_(out), store_(store), lineNumber_(lineNumber) {}

  void SentenceDone(const SentenceReport& report) override {
    if (out_ == nullptr) return;
    bool hasWord = false;
    for (TokenId token : report.sourceTokens) {
      const int kind = GetTokenKind(token);
      hasWord = hasWord || kind == TokenKind::Word || kind == TokenKind::Number;
    }
    if (!hasWord) return;
    *out_ << lineNumber_ << '\t' << OutcomeName(report.outcome) << '\t'
          << TextOfTokens(report.sourceTokens, store_) << '\t'
          << TextOfTokens(report.outputTokens, store_) << '\t' << UnknownWords(report) << '\n';
  }

 private:
  static std::string UnknownWords(const SentenceReport& report) {
    if (report.unknownWords == nullptr) return "-";
    std::string words;
    for (const SentenceText20& word : *report.unknownWords) {
      if (!words.empty()) words += ' ';
      words += platform::Utf16ToUtf8(NarrowToWideString(word.text.c_str()));
    }
    return OneLine(words);
  }

  static const char* OutcomeName(SentenceOutcome outcome) {
    switch (outcome) {
      case SentenceOutcome::kParsedWhole: return "whole";
      case SentenceOutcome::kFragments: return "fragments";
      case SentenceOutcome::kUntranslated: break;
    }
    return "untranslated";
  }

  std::ostream* out_;
  const TokenTextStore& store_;
  size_t lineNumber_;
};

int Usage() {
  std::cerr << "usage: translate-lines [--dictionary SYSTEM.sdes] [--technical FILE.tdes]... "
               "[--grammar FILE] [--records FILE] [INPUT]\n";
  return 2;
}

std::unique_ptr<const GrammarTables> LoadGrammar(const std::string& path) {
  if (path.empty()) return LoadBuiltInGrammar();
  if (!path.ends_with(".grammar")) return LoadGrammarImageFile(path);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return CompileGrammarSource(path, text, GrammarSourceFiles());
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dictionaryPath = ENGINE_DEFAULT_SYSTEM_DICTIONARY;
  if (const char* fromEnvironment = std::getenv("ENGINE_SYSTEM_DICTIONARY");
      fromEnvironment && *fromEnvironment)
    dictionaryPath = fromEnvironment;
  std::string grammarPath;
  std::string recordsPath;
  std::string inputPath;
  std::vector<std::string> technicalPaths;
  std::string openedLast;  // which one a damaged-dictionary error names
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--dictionary" && i + 1 < argc) {
      dictionaryPath = argv[++i];
    } else if (argument == "--technical" && i + 1 < argc) {
      technicalPaths.push_back(argv[++i]);
    } else if (argument == "--grammar" && i + 1 < argc) {
      grammarPath = argv[++i];
    } else if (argument == "--records" && i + 1 < argc) {
      recordsPath = argv[++i];
    } else if (argument.starts_with("-") && argument != "-") {
      return Usage();
    } else if (inputPath.empty()) {
      inputPath = argument;
    } else {
      return Usage();
    }
  }
  try {
    std::ifstream file;
    if (!inputPath.empty() && inputPath != "-") {
      file.open(inputPath, std::ios::binary);
      if (!file) {
        std::cerr << "translate-lines: cannot read " << inputPath << "\n";
        return 1;
      }
    }
    std::istream& input = file.is_open() ? file : std::cin;
    std::ofstream records;
    if (!recordsPath.empty()) {
      records.open(recordsPath, std::ios::binary | std::ios::trunc);
      if (!records) {
        std::cerr << "translate-lines: cannot write " << recordsPath << "\n";
        return 1;
      }
    }

    const int descriptor = open(dictionaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      std::cerr << "translate-lines: cannot open the system dictionary " << dictionaryPath << "\n";
      return 1;
    }
    openedLast = "the system dictionary " + dictionaryPath;
    const std::unique_ptr<const GrammarTables> grammar = LoadGrammar(grammarPath);
    grammar->SupplyFeatureNames(FeatureNameTable::Instance());
    ParsingCoreSteps steps(*grammar);
    DecorePrefs prefs;
    prefs.dictionaries.push_back(OpenCompiledDictionaryFile(descriptor));
    for (const std::string& technicalPath : technicalPaths) {
      const int technical = open(technicalPath.c_str(), O_RDONLY | O_CLOEXEC);
      if (technical < 0) {
        std::cerr << "translate-lines: cannot open the technical dictionary " << technicalPath
                  << "\n";
        return 1;
      }
      openedLast = "the technical dictionary " + technicalPath;
      prefs.dictionaries.push_back(OpenCompiledDictionaryFile(technical));
    }
    // A damage found while translating may lie in any of them.
    if (!technicalPaths.empty()) openedLast = "a dictionary of the job";

    std::string line;
    size_t lineNumber = 0;
    while (std::getline(input, line)) {
      ++lineNumber;
      if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (IsBlank(line)) {
        std::cout << "\n";
        continue;
      }
      // A chain of its own per line: the engine's sentence finder joins lines that end without
      // a sentence mark, and nothing carries over from one line to the next.
      LineSource source(platform::Utf8ToUtf16(line));
      TextCollector collector;
      BasicTranslator chain(&source, &collector, prefs);
      collector.SetTokenTextStore(chain.GetTokenTextStore());
      SentenceRecorder recorder(records.is_open() ? &records : nullptr,
                                *chain.GetTokenTextStore(), lineNumber);
      if (auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator())) {
        driver->SetCoreSteps(&steps);
        driver->SetSentenceObserver(&recorder);
      }
      chain.ApplySettingsAndRun();
      std::cout << OneLine(platform::Utf16ToUtf8(collector.text)) << "\n";
      for (const SentenceWarning& warning : chain.GetErrorReport()->Warnings()) {
        std::cerr << "translate-lines: line " << lineNumber
                  << ": a sentence was left untranslated: " << warning.cause << "\n";
      }
    }
    std::cout.flush();
    if (records.is_open()) records.flush();
    if (!std::cout || (records.is_open() && !records)) {
      std::cerr << "translate-lines: cannot write the output\n";
      return 1;
    }
    return 0;
  } catch (const CorruptDictionary&) {
    std::cerr << "translate-lines: " << openedLast << " is damaged\n";
    return 1;
  } catch (const FileException& e) {
    std::cerr << "translate-lines: file error on " << e.FileName() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "translate-lines: " << e.what() << "\n";
    return 1;
  }
}
