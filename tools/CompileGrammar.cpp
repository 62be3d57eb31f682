// compile-grammar SOURCE IMAGE: compiles a grammar source (and its includes) into an image file,
// with the line map of its tree rules beside it (IMAGE.lines, which traces read). Warnings go to
// standard error and do not stop the compilation.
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
    GrammarCompileNotes notes;
    const std::vector<uint8_t> image = CompileGrammarSourceToImage(argv[1], *text, files, &notes);
    for (const std::string& warning : notes.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    // The map first: an image is never newer than the map that describes it.
    WriteGrammarLineMapFile(GrammarLineMapPath(argv[2]), notes.lineMap);
    WriteGrammarImageFile(argv[2], image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
