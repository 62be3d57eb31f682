// The order in which a compiled dictionary sorts and matches its keys.
#pragma once

#include <cstddef>
#include <string_view>

// Keys are compared byte by byte as unsigned values after folding the ASCII capitals A-Z to
// a-z; no other byte is changed (0x80 and above included). The first differing byte decides and
// a text that ends where the other goes on is the smaller. A text ends at its first NUL byte or
// at the end of its view, whichever comes first. The results are negative, zero or positive.

// Whole comparison: "Bill" and "bill" are equal, "bill" comes before "billboard".
int CompareCompiledKeys(std::string_view a, std::string_view b);

// Compares a with b over their first n bytes: positions from n on are not looked at. Where a
// ends, a is equal when b ends there too and smaller otherwise; where only b ends, a is larger.
int CompareCompiledKeysOver(std::string_view a, std::string_view b, std::size_t n);

// True when text compared with prefix over the length of prefix is equal.
bool CompiledKeyBeginsWith(std::string_view text, std::string_view prefix);
