// Byte-string comparisons that fold only the ASCII capitals, the order compiled dictionaries are
// sorted and searched in.
#pragma once

#include <cstdint>
#include <string_view>

// Folding turns 'A'..'Z' into 'a'..'z' and leaves every other byte, 0x80 and above included, as
// it is. Differences are taken between folded bytes as unsigned values 0..255. Because dictionary
// files are sorted by this order, changing it breaks every compiled dictionary.

// Three-way comparison of [aBegin, aEnd) and [bBegin, bEnd); no terminator is needed. A range that
// is a proper prefix of the other compares smaller (-1 or 1); otherwise the result is the folded
// difference of the first pair that differs after folding.
int CompareRangesNoCase(const char* aBegin, const char* aEnd, const char* bBegin, const char* bEnd);

// Compares at most n bytes of two zero-terminated strings. When a ends first the result is minus
// b's unfolded byte at that place (0 when b ends there too); otherwise the first pair whose folded
// bytes differ gives their difference.
int StrNICmpAscii(const char* a, const char* b, uint32_t n);

// True when both zero-terminated strings have the same length and every byte of the word equals
// the entry's byte, or is the lower case of the entry's capital. One-way: a capital in the word
// never matches a small letter in the entry.
bool CaseCompatible(const char* entry, const char* word);

// As CaseCompatible, with the word's length taken from the view.
bool CaseCompatibleString(const char* entry, std::string_view word);

// Compares the first words of two zero-terminated strings; a word ends at the terminator or at
// ASCII white space. A byte of b also matches the capital of its letter in a (one-way, as in
// CaseCompatible). True when the words match up to where both end.
bool FirstWordMatchesUpperCase(const char* a, const char* b);
