// Grammar images in files: loading one for tests and grammar work, and writing one safely; and
// the line maps that compile-grammar writes beside them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "grammar/GrammarLineMap.h"

#include "grammar/GrammarTables.h"

// Reads and loads a whole image file; throws GrammarLoadError when it cannot be read or does not
// load (the message names the file).
std::unique_ptr<const GrammarTables> LoadGrammarImageFile(const std::string& path);

// Writes image bytes under a temporary name beside path, flushes them to disk and renames the
// file over path, so a reader never sees a half-written image. Throws GrammarLoadError on any
// failure, leaving path as it was.
void WriteGrammarImageFile(const std::string& path, std::span<const uint8_t> image);

// The line map of an image sits beside it under the image's name and ".lines".
std::string GrammarLineMapPath(const std::string& imagePath);

// Writes a line map as WriteGrammarImageFile writes an image.
void WriteGrammarLineMapFile(const std::string& path, const GrammarLineMap& map);

// Nothing when the file does not exist or cannot be opened; throws GrammarLoadError naming the
// file when it is not a line map.
std::optional<GrammarLineMap> ReadGrammarLineMapFile(const std::string& path);
