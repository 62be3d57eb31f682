// The failure of a lexicon import: bad tool output, a missing file or a failed tool run.
#pragma once

#include <stdexcept>
#include <string>

// The message names the place ("NAME:LINE: ...") where the input was at fault.
class LexiconImportError : public std::runtime_error {
 public:
  explicit LexiconImportError(const std::string& message) : std::runtime_error(message) {}
  ~LexiconImportError() override;
};
