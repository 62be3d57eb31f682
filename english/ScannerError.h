// The failure of the English scanner.
#pragma once

#include <stdexcept>
#include <string>

// Thrown in place of flex's own error report, which would end the process. The message is
// flex's. The scanner that threw is left in an undefined state and must not be used again.
class ScannerError : public std::runtime_error {
public:
  explicit ScannerError(const std::string& message);
};
