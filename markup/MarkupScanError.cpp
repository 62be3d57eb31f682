// The failure of the SGML markup scanner.
#include "markup/MarkupScanError.h"

MarkupScanError::MarkupScanError(const std::string& message)
    : std::runtime_error("markup scanner: " + message) {}
