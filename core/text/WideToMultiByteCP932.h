// Narrowing of UTF-16 text with code page 932, for the word checks of user-dictionary entries.
#pragma once

#include <string>

// Converts with code page 932, falling back to the system code page when that conversion is not
// available; unmappable characters become "?". Null gives the empty string; the result ends at
// the first zero byte.
std::string WideToMultiByteCP932(const char16_t* text);
