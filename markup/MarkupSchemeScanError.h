// The failure of the markup scheme scanner.
#pragma once

#include <stdexcept>
#include <string>

// Thrown in place of flex's own error report, which would end the process (also when the input
// stream fails while it is read). The scanner must be given new input before it is used again.
class MarkupSchemeScanError : public std::runtime_error {
public:
  explicit MarkupSchemeScanError(const std::string& message);
};
