// Conversions between the engine's UTF-16 text and its narrow code page 1252 text.
#pragma once

#include <string>

// Null gives the empty string. Converts with code page 1252, falling back to the system code
// page; unmappable characters become "?". The result ends at the first zero byte.
std::string WideToNarrowString(const char16_t* text);

// Converts with code page 1252, falling back to the system code page; the result ends at the
// first zero unit. Null, or a text neither code page accepts, gives the empty string.
std::u16string NarrowToWideString(const char* text);
