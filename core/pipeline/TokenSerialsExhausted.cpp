// The failure of a translation job that has used every token serial number.
#include "core/pipeline/TokenSerialsExhausted.h"

TokenSerialsExhausted::TokenSerialsExhausted()
    : std::runtime_error(
          "the translation job has used all 16777215 token serial numbers; translate the text in "
          "smaller parts") {}
