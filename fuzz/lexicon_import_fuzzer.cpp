// Fuzz target: any printed transducer and any bilingual lookup answer are read or refused with a
// LexiconImportError; the import over them ends and writes source that the compiler accepts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "tools/lexicon/BilingualLookup.h"
#include "tools/lexicon/LexiconImport.h"
#include "tools/lexicon/LexiconImportError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 13)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    ParseBilingualAnswer(text, 1, "fuzz");
  } catch (const LexiconImportError&) {
  }
  LexiconImportInputs inputs;
  inputs.bilingual = text;
  inputs.spanishGenerator = text;
  inputs.englishAnalyser = text;
  try {
    // No alternatives offered: every pair keeps the transducer's order.
    const LexiconImportResult result = ImportLexicon(inputs, [](const std::vector<std::string>& forms) {
      return std::vector<std::vector<std::string>>(forms.size());
    });
    try {
      ParseDictionarySource("dictionary-number 1\n" + result.source, "imported");
    } catch (const DictionarySourceError& error) {
      std::fprintf(stderr, "lexicon_import_fuzzer: the import wrote source the compiler refuses: %s\n", error.what());
      std::abort();
    }
  } catch (const LexiconImportError&) {
  }
  return 0;
}
