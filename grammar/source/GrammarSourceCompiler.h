// Compiles grammar source text (docs/grammar-source-format.md) into checked grammar tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/GrammarLineMap.h"
#include "grammar/GrammarTables.h"
#include "grammar/source/GrammarNames.h"

// Gives the text of an included file, or nothing when it cannot be read. The name is the include
// path joined to the including file's folder (as the main file was named), with "/" separators;
// the compiler has already refused absolute paths and "." and ".." parts, so includes stay in or
// below the main file's folder.
using GrammarSourceLoader = std::function<std::optional<std::string>(const std::string& name)>;

// A loader that reads the named files from the file system.
GrammarSourceLoader GrammarSourceFiles();

// What the compiler tells besides the tables.
struct GrammarCompileNotes {
  // Where each tree rule was written (without the image digest, which the caller that makes the
  // image fills in).
  GrammarLineMap lineMap;
  // "FILE:LINE: warning: ...": rules that can never fire or that an earlier rule shadows, and
  // word sets that no rule uses. They never stop the compilation.
  std::vector<std::string> warnings;
};

// Compiles a main source file and its includes. The first fault stops the compilation with
// GrammarSourceError ("FILE:LINE: what is wrong", quoting the value); the result is checked as the
// image loader checks an image, so it always loads. Without a loader every include is refused.
// With notes, they get the line map and the warnings.
std::unique_ptr<const GrammarTables> CompileGrammarSource(std::string_view file,
                                                          std::string_view text,
                                                          const GrammarSourceLoader& loader = {},
                                                          GrammarCompileNotes* notes = nullptr);

// The same, straight to image bytes; the notes' line map then carries the image's digest.
std::vector<uint8_t> CompileGrammarSourceToImage(std::string_view file, std::string_view text,
                                                 const GrammarSourceLoader& loader = {},
                                                 GrammarCompileNotes* notes = nullptr);

// Reads only the names that a source file and its includes declare (kinds, navigation modes,
// feature layouts, word sets), passing over every other statement; faults as above.
GrammarNames ReadGrammarNames(std::string_view file, std::string_view text,
                              const GrammarSourceLoader& loader = {});
