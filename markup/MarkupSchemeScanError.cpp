// The failure of the markup scheme scanner.
#include "markup/MarkupSchemeScanError.h"

MarkupSchemeScanError::MarkupSchemeScanError(const std::string& message)
    : std::runtime_error("markup scheme scanner: " + message) {}
