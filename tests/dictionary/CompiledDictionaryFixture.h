// Test support: compiled dictionaries made at test time, from a description or a source text,
// written into a temporary directory and opened through a descriptor as the engine opens them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/compiled/CompiledDictionaryDescription.h"
#include "support/TempDirectory.h"

// Writes the bytes as a file of the directory and returns its path.
std::string WriteFixtureFile(const TempDirectory& directory, const std::string& name,
                             const std::vector<uint8_t>& bytes);

// Opens the file read-only and builds the compiled dictionary over its descriptor. Throws
// std::runtime_error when the file cannot be opened; the dictionary's own failures pass.
Dictionary_EX OpenCompiledFixture(const std::string& path);

// Writes the bytes to a new file of the directory and opens it.
Dictionary_EX OpenCompiledBytes(const TempDirectory& directory, const std::vector<uint8_t>& bytes);

// Compiles the description or the source text and opens the result.
Dictionary_EX OpenCompiledDescription(const TempDirectory& directory,
                                      const CompiledDictionaryDescription& description);
Dictionary_EX OpenCompiledSource(const TempDirectory& directory, std::string_view source);
