// The parser's work-limit exception.
#include "core/features/HitLimitException.h"

const char* HitLimitException::what() const noexcept { return "a parser work limit was reached"; }
