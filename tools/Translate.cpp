// Translates English text to Spanish through the plain-text chain, or an HTML document through
// the engine object with its markup kept.
//
//   translate [--dictionary SYSTEM.sdes] [--grammar FILE] [FILE]
//   translate --html [--dictionary SYSTEM.sdes] [FILE]
//
// Reads UTF-8 from FILE or standard input and writes UTF-8 to standard output. The grammar is the
// built-in one unless --grammar names a grammar source (".grammar", compiled on the spot) or a
// compiled grammar image. The dictionary is
// the build's default system dictionary unless --dictionary or the environment variable
// ENGINE_SYSTEM_DICTIONARY names another. Sentences the engine passes on untranslated because of
// a damaged dictionary or a file error are reported on standard error; any failure gives exit
// status 1, wrong usage 2.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>

#include "core/records/DecorePrefs.h"
#include "core/features/FeatureNameTable.h"
#include "core/files/FileException.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "grammar/GrammarImageFile.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "platform/CodePage.h"
#include "translator/BasicTranslator.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "tools/DocumentTranslation.h"

namespace {

// The whole input as one text token, then the end of input.
class TextSource : public Producer {
 public:
  explicit TextSource(std::u16string text) : text_(std::move(text)) {}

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

// Writes the text of every token it pulls, as UTF-8.
class TextWriter : public TerminalConsumer {
 public:
  explicit TextWriter(std::ostream& out) : out_(out) {}

  bool Consume() override {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    if (GetTokenKind(token) == TokenKind::EndOfInput) return false;
    const char16_t* text = nullptr;
    if (GetTokenTextStore() != nullptr && GetTokenTextStore()->GetText(token, &text) && text != nullptr)
      out_ << platform::Utf16ToUtf8(text);
    return true;
  }

 private:
  std::ostream& out_;
};

int Usage() {
  std::cerr << "usage: translate [--dictionary SYSTEM.sdes] [--grammar FILE] [FILE]\n"
               "       translate --html [--dictionary SYSTEM.sdes] [FILE]\n";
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

}  // namespace

int main(int argc, char** argv) {
  std::string dictionaryPath = ENGINE_DEFAULT_SYSTEM_DICTIONARY;
  if (const char* fromEnvironment = std::getenv("ENGINE_SYSTEM_DICTIONARY"); fromEnvironment && *fromEnvironment)
    dictionaryPath = fromEnvironment;
  std::string grammarPath;
  std::string inputPath;
  bool html = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--html") {
      html = true;
    } else if (argument == "--dictionary" && i + 1 < argc) {
      dictionaryPath = argv[++i];
    } else if (argument == "--grammar" && i + 1 < argc) {
      grammarPath = argv[++i];
    } else if (argument.starts_with("-") && argument != "-") {
      return Usage();
    } else if (inputPath.empty()) {
      inputPath = argument;
    } else {
      return Usage();
    }
  }
  // Documents go through the engine, which translates with its built-in grammar.
  if (html && !grammarPath.empty()) return Usage();
  try {
    std::string input;
    if (inputPath.empty() || inputPath == "-") {
      input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
      std::ifstream file(inputPath, std::ios::binary);
      if (!file) {
        std::cerr << "translate: cannot read " << inputPath << "\n";
        return 1;
      }
      input.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (input.starts_with("\xEF\xBB\xBF")) input.erase(0, 3);

    if (html) {
      if (access(dictionaryPath.c_str(), R_OK) != 0) {
        std::cerr << "translate: cannot open the system dictionary " << dictionaryPath << "\n";
        return 1;
      }
      std::cout << platform::Utf16ToUtf8(TranslateHTMLDocument(platform::Utf8ToUtf16(input), dictionaryPath));
      std::cout.flush();
      return std::cout ? 0 : 1;
    }

    const int descriptor = open(dictionaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      std::cerr << "translate: cannot open the system dictionary " << dictionaryPath << "\n";
      return 1;
    }
    const std::unique_ptr<const GrammarTables> grammar = LoadGrammar(grammarPath);
    // The program's one grammar gives the value words their codes before any reading is encoded.
    grammar->SupplyFeatureNames(FeatureNameTable::Instance());
    ParsingCoreSteps steps(*grammar);
    DecorePrefs prefs;
    prefs.dictionaries.push_back(OpenCompiledDictionaryFile(descriptor));

    TextSource source(platform::Utf8ToUtf16(input));
    std::ostringstream output;
    TextWriter writer(output);
    BasicTranslator chain(&source, &writer, prefs);
    writer.SetTokenTextStore(chain.GetTokenTextStore());
    if (auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator())) driver->SetCoreSteps(&steps);
    chain.ApplySettingsAndRun();
    std::cout << output.str();
    std::cout.flush();
    for (const SentenceWarning& warning : chain.GetErrorReport()->Warnings())
      std::cerr << "translate: a sentence was left untranslated: " << warning.cause << "\n";
    return std::cout ? 0 : 1;
  } catch (const CorruptDictionary&) {
    std::cerr << "translate: the system dictionary " << dictionaryPath << " is damaged\n";
    return 1;
  } catch (const FileException& e) {
    std::cerr << "translate: file error on " << e.FileName() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "translate: " << e.what() << "\n";
    return 1;
  }
}
