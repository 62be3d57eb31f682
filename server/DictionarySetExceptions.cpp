// The directory text a learning-directory failure carries.
#include "server/DictionarySetExceptions.h"

#include <cstring>

// Copies the directory into an array inside the exception, so the text stays readable after the
// caller's buffer is gone.
LearningDirectoryNotFullPath::LearningDirectoryNotFullPath(const char* directory) {
  const std::size_t length = directory == nullptr ? 0 : ::strnlen(directory, kMaxDirectoryLength);
  if (length > 0) std::memcpy(directory_, directory, length);
  directory_[length] = '\0';
}
