// Single letters of grammar code texts read as enumeration values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one character at index, or the empty string at or beyond the end.
std::string CharAt(std::string_view text, size_t index);

// The position of the code's first letter among the Spanish part-of-speech letters ("A" 2,
// "N" 3, "V" 6, "n" 17); 0 for an empty code or a letter not in the list.
uint32_t CategoryLetterIndex(std::string_view code);

// The position of the code's third letter among the number letters ("S" 0, "P" 1); -1 when it is
// neither or the code is shorter.
int32_t NumberLetterIndex(std::string_view code);
