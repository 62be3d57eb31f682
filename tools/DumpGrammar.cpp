// dump-grammar IMAGE: prints a compiled grammar image as grammar source.
#include <cstdio>
#include <exception>

#include "grammar/GrammarImageFile.h"
#include "grammar/source/GrammarDumper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dump-grammar IMAGE\n");
    return 2;
  }
  try {
    // The whole source text is built before the first byte is written, so an image that fails to
    // load leaves standard output empty.
    const std::string source = DumpGrammarSource(*LoadGrammarImageFile(argv[1]));
    std::fwrite(source.data(), 1, source.size(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dump-grammar: %s\n", e.what());
    return 1;
  }
  // Flushing here brings out write errors still hidden by buffering, such as a full disk.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
