// A mistake in a dictionary source file, with the file and line where it stands.
#include "dictionary/source/DictionarySourceError.h"

DictionarySourceError::DictionarySourceError(const std::string& fileName, uint32_t line, const std::string& problem)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + problem),
      fileName_(fileName),
      line_(line),
      problem_(problem) {}

// Out of line, so that the class's vtable is emitted in one place.
DictionarySourceError::~DictionarySourceError() = default;
