// The failure of a compiled dictionary file that is not what its format promises.
#pragma once

#include <stdexcept>
#include <string>

// Thrown when a compiled dictionary's header is wrong, or when a record reached through it lies
// outside the file, overruns it or loops. The message says what is wrong and at which byte offset.
class CorruptDictionary : public std::runtime_error {
public:
  explicit CorruptDictionary(const std::string& what);
  ~CorruptDictionary() override;
};
