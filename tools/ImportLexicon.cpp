// import-lexicon: writes the dictionary source of the English-Spanish lexicon from the
// transducers of an installed lexical-data package, read through the package's command-line
// tools (see docs/lexicon-import.md).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "tools/lexicon/BilingualLookup.h"
#include "tools/lexicon/LexiconImport.h"
#include "tools/lexicon/LexiconImportError.h"
#include "tools/lexicon/ToolProcess.h"

namespace {

constexpr const char kUsage[] =
    "usage: import-lexicon --data DIR --overrides FILE --output FILE [--core FILE]\n"
    "                      [--lt-print PROGRAM] [--lt-proc PROGRAM]\n"
    "Reads eng-spa.autobil.bin, eng-spa.autogen.bin and eng-spa.automorf.bin of DIR with lt-print\n"
    "and lt-proc and writes the lexicon as dictionary source. The readings of the parts of speech\n"
    "that the --core source gives a headword are left to it.\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LexiconImportError("cannot open \"" + path + "\"");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw LexiconImportError("cannot read \"" + path + "\"");
  return text;
}

// Under a temporary name first, so that an interrupted import leaves no half source behind.
void WriteFile(const std::string& path, const std::string& text) {
  // The partial file lies in the same directory as the output, so the rename stays within one file
  // system.
  const std::string temporary = path + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered text out before the test below, which would otherwise miss a late write
    // error. The block then closes the file before it is renamed.
    out.flush();
    if (!out) throw LexiconImportError("cannot write \"" + temporary + "\"");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
    throw LexiconImportError("cannot rename \"" + temporary + "\" to \"" + path + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  // The two programs have defaults, which the options of the same name overwrite; the other
  // options are absent from the map until given.
  std::map<std::string, std::string> options = {{"--lt-print", "lt-print"}, {"--lt-proc", "lt-proc"}};
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // Options come strictly in pairs, so a name in last place has no value and is refused.
    if (name == "--help" || i + 1 == argc ||
        (name != "--data" && name != "--overrides" && name != "--output" && name != "--core" &&
         name != "--lt-print" && name != "--lt-proc")) {
      std::cerr << kUsage;
      return 2;
    }
    // Takes the next argument as the value whatever it looks like, and steps over it. When an
    // option is repeated, the last value wins.
    options[name] = argv[++i];
  }
  if (!options.count("--data") || !options.count("--overrides") || !options.count("--output")) {
    std::cerr << kUsage;
    return 2;
  }
  // A steady clock, so that a change of the system time during a long import cannot distort the
  // duration.
  const auto started = std::chrono::steady_clock::now();
  try {
    const std::string data = options["--data"];
    const std::string bilingual = data + "/eng-spa.autobil.bin";
    LexiconImportInputs inputs;
    // Each text travels with a name that tells where it came from: the command for tool output,
    // the path for the overrides.
    inputs.bilingualName = "lt-print " + bilingual;
    inputs.bilingual = RunTool(options["--lt-print"], {bilingual});
    inputs.spanishGeneratorName = "lt-print " + data + "/eng-spa.autogen.bin";
    inputs.spanishGenerator = RunTool(options["--lt-print"], {data + "/eng-spa.autogen.bin"});
    inputs.englishAnalyserName = "lt-print " + data + "/eng-spa.automorf.bin";
    inputs.englishAnalyser = RunTool(options["--lt-print"], {data + "/eng-spa.automorf.bin"});
    inputs.overridesName = options["--overrides"];
    inputs.overrides = ReadFile(options["--overrides"]);
    // Tested with count, since operator[] would insert an empty entry and make the option look
    // given. Without a core source the three core fields keep their initial values.
    if (options.count("--core")) {
      const std::string core = ReadFile(options["--core"]);
      inputs.coreHeadwords = SourceCoreHeadwords(core);
      inputs.coreSpanishVerbs = SourceSpanishVerbs(core);
      inputs.coreConjugatedVerbs = SourceConjugatedVerbs(core);
    }
    // Takes the same bilingual file that was printed above, so the order and the entries come from
    // one source.
    const LexiconImportResult result = ImportLexicon(inputs, ToolBilingualOrder(options["--lt-proc"], bilingual));
    // Reached only when the whole import has succeeded; an exception before this leaves an earlier
    // output file as it was.
    WriteFile(options["--output"], result.source);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The counts go through cout and the time through printf; they appear in this order because
    // the two streams are synchronised by default.
    std::cout << DescribeCounts(result.counts);
    std::printf("imported in %.1f s\n", seconds);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "import-lexicon: " << error.what() << "\n";
  }
  return 1;
}
