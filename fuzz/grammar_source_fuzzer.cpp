// Fuzz target: any bytes compiled as grammar source either compile or stop with
// GrammarSourceError; a grammar that compiles and can be dumped compiles from its dump to the same
// image, and its numeric forms converted to the names it declares compile (when the names come
// before their use) to the same image. Every include reads the input itself, so include loops are
// exercised too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/source/GrammarDumper.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "grammar/source/GrammarSourceConverter.h"
#include "grammar/source/GrammarSourceError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Grammar source files are split into includes far smaller than this.
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const GrammarSourceLoader loader = [&text](const std::string&) { return text; };
  std::vector<uint8_t> image;
  std::string source;
  try {
    const auto grammar = CompileGrammarSource("fuzz.grammar", text, loader);
    image = WriteGrammarImage(*grammar);
    source = DumpGrammarSource(*grammar);
  } catch (const GrammarSourceError&) {
    return 0;
  } catch (const GrammarLoadError&) {
    return 0;  // the dumper refuses what the language cannot say (a value name with a blank)
  }
  try {
    if (CompileGrammarSourceToImage("dump.grammar", source) != image) std::abort();
  } catch (const GrammarSourceError&) {
    std::abort();
  }
  std::string converted;
  try {
    converted = ConvertGrammarSource(text, ReadGrammarNames("fuzz.grammar", text, loader));
  } catch (const GrammarSourceError&) {
    std::abort();  // the names of a grammar that compiles always read
  }
  const GrammarSourceLoader convertedLoader = [&converted](const std::string&) {
    return converted;
  };
  try {
    if (CompileGrammarSourceToImage("fuzz.grammar", converted, convertedLoader) != image) {
      std::abort();
    }
  } catch (const GrammarSourceError&) {
    // Names declared after a rule are known to the converter but not yet to the compiler there.
  }
  return 0;
}
