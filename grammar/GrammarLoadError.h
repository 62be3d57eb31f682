// The error a grammar image or a fixture grammar is refused with.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Says what is wrong and, for an image, at which byte offset reading stopped.
class GrammarLoadError : public std::runtime_error {
 public:
  explicit GrammarLoadError(const std::string& message);
  GrammarLoadError(const std::string& message, size_t offset);
};
