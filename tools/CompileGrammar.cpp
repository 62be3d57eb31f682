// compile-grammar SOURCE IMAGE: compiles a grammar source (and its includes) into an image file.
#include <cstdio>
#include <exception>
#include <string>

#include "grammar/GrammarImageFile.h"
#include "grammar/source/GrammarSourceCompiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compile-grammar SOURCE IMAGE\n");
    return 2;
  }
  try {
    const GrammarSourceLoader files = GrammarSourceFiles();
    const std::optional<std::string> text = files(argv[1]);
    if (!text) {
      std::fprintf(stderr, "compile-grammar: cannot read \"%s\"\n", argv[1]);
      return 1;
    }
    WriteGrammarImageFile(argv[2], CompileGrammarSourceToImage(argv[1], *text, files));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
