// The failure of the SGML markup scanner.
#pragma once

#include <stdexcept>
#include <string>

// Thrown when the scanner cannot go on: its input reported a failure. The error travels to the
// chain's caller; it never reads as the end of the document.
class MarkupScanError : public std::runtime_error {
 public:
  explicit MarkupScanError(const std::string& message);
};
