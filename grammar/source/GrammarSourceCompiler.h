// Compiles grammar source text (docs/grammar-source-format.md) into checked grammar tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/GrammarTables.h"
#include "grammar/source/GrammarNames.h"

// Gives the text of an included file, or nothing when it cannot be read. The name is the include
// path joined to the including file's folder (as the main file was named), with "/" separators;
// the compiler has already refused absolute paths and "." and ".." parts, so includes stay in or
// below the main file's folder.
using GrammarSourceLoader = std::function<std::optional<std::string>(const std::string& name)>;

// A loader that reads the named files from the file system.
GrammarSourceLoader GrammarSourceFiles();

// Compiles a main source file and its includes. The first fault stops the compilation with
// GrammarSourceError ("FILE:LINE: what is wrong", quoting the value); the result is checked as the
// image loader checks an image, so it always loads. Without a loader every include is refused.
std::unique_ptr<const GrammarTables> CompileGrammarSource(std::string_view file,
                                                          std::string_view text,
                                                          const GrammarSourceLoader& loader = {});

// The same, straight to image bytes.
std::vector<uint8_t> CompileGrammarSourceToImage(std::string_view file, std::string_view text,
                                                 const GrammarSourceLoader& loader = {});

// Reads only the names that a source file and its includes declare (kinds, navigation modes,
// feature layouts, word sets), passing over every other statement; faults as above.
GrammarNames ReadGrammarNames(std::string_view file, std::string_view text,
                              const GrammarSourceLoader& loader = {});
