// convert-grammar NAMES PATH...: rewrites the numeric tree-rule forms of grammar sources into the
// names that NAMES (a grammar file, with its includes) declares. A PATH is a file, a folder (its
// .grammar files, recursively) or "-" (standard input to standard output). Files are rewritten in
// place, and only when something changes; converting twice changes nothing more.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/source/GrammarSourceCompiler.h"
#include "grammar/source/GrammarSourceConverter.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes beside the file and renames over it, so that a failed write leaves the file as it was.
void Replace(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".converting";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw std::runtime_error("cannot write \"" + temporary.string() + "\"");
    }
  }
  fs::rename(temporary, file);
}

void ConvertFile(const fs::path& file, const GrammarNames& names) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read \"" + file.string() + "\"");
  const std::string text = ReadAll(in);
  in.close();
  const std::string converted = ConvertGrammarSource(text, names);
  if (converted == text) return;
  Replace(file, converted);
  std::printf("converted %s\n", file.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: convert-grammar NAMES PATH...\n");
    return 2;
  }
  try {
    const GrammarSourceLoader files = GrammarSourceFiles();
    const std::optional<std::string> namesText = files(argv[1]);
    if (!namesText) {
      std::fprintf(stderr, "convert-grammar: cannot read \"%s\"\n", argv[1]);
      return 1;
    }
    const GrammarNames names = ReadGrammarNames(argv[1], *namesText, files);
    for (int i = 2; i < argc; ++i) {
      const std::string path = argv[i];
      if (path == "-") {
        const std::string converted = ConvertGrammarSource(ReadAll(std::cin), names);
        std::fwrite(converted.data(), 1, converted.size(), stdout);
        continue;
      }
      if (!fs::is_directory(path)) {
        ConvertFile(path, names);
        continue;
      }
      std::vector<fs::path> found;
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file() && entry.path().extension() == ".grammar") {
          found.push_back(entry.path());
        }
      }
      std::sort(found.begin(), found.end());
      for (const fs::path& file : found) ConvertFile(file, names);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "convert-grammar: %s\n", e.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
