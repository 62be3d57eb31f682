// Grammar images in files: loading one for tests and grammar work, and writing one safely.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "grammar/GrammarTables.h"

// Reads and loads a whole image file; throws GrammarLoadError when it cannot be read or does not
// load (the message names the file).
std::unique_ptr<const GrammarTables> LoadGrammarImageFile(const std::string& path);

// Writes image bytes under a temporary name beside path, flushes them to disk and renames the
// file over path, so a reader never sees a half-written image. Throws GrammarLoadError on any
// failure, leaving path as it was.
void WriteGrammarImageFile(const std::string& path, std::span<const uint8_t> image);
