// The failure of the English scanner.
#include "english/ScannerError.h"

ScannerError::ScannerError(const std::string& message)
    : std::runtime_error("english scanner: " + message) {}
