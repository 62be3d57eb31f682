// Finds an attribute in the text of a tag, for the stages that edit attributes on output.
#pragma once

#include <cstddef>
#include <string_view>

// Whether the unit at index occurs in chars; the unit beyond the end counts as 0.
bool IsCharInSet(std::u16string_view text, std::size_t index, std::u16string_view chars);

// The first index at or after start whose unit is not in chars; npos when the text ends first.
std::size_t SkipCharsInSet(std::u16string_view text, std::size_t start, std::u16string_view chars);

// The first valid occurrence of the attribute in the tag text, names compared after upper-casing
// each unit. An occurrence is valid when a blank (space, TAB, LF) or the start of the text
// precedes it and a blank, "=" or ">" follows it inside the text, so TITLEX and XTITLE are not
// TITLE. [start, end) covers the name, any blanks and "=" after it and the value with its quotes:
// a quoted value runs to its closing quote (to the end of the text when it has none), any other
// to the next blank, "=" or ">" (or the end). Blanks before the name are not part of the range.
// False for an empty name or when there is no valid occurrence.
bool FindTagAttribute(std::u16string_view tag, std::u16string_view name, std::size_t* start,
                      std::size_t* end);
