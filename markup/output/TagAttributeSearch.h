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

// The value of the first attribute named name (same length, units equal after lower-casing) in
// the tag text. Attributes are read from the first space on, up to ">" or the end: a name runs up
// to "=", white space, ">" or the end; a value after "=" is either quoted (running to the same
// quote or the end, quotes excluded) or runs to white space, ">" or the end; an attribute without
// "=" has an empty value. False when the text has no space or no such attribute.
bool FindMarkupAttributeValue(std::u16string_view tag, std::u16string_view name,
                              std::size_t* valueStart, std::size_t* valueLength);
