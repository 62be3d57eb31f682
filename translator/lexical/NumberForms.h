// Text tests that tell which numbers and initials a word written in digits or capitals is.
// Only ASCII counts: bytes from 0x80 up are never digits, letters or white space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digits, exactly one "-" that is neither first nor last, digits: "1999-2000".
bool IsDigitsHyphenDigits(std::string_view text);

// At least three characters ending, in either case, in "th", or in "st", "nd" or "rd" after a
// "1", "2" or "3"; before the suffix only digits and ",". Only the last digit is tested, so
// "11st" passes. numberPart receives the text before the suffix when the test passes.
bool IsOrdinalNumber(std::string_view text, std::string* numberPart);

// Digits and white space, with "-" or "/" allowed inside, whose leading number is 1001 to 2200.
bool IsYearNumber(std::string_view text);

// Digits, white space, "," and ".", with "-" or "/" allowed inside; no range. Empty text fails.
bool IsDecimalNumber(std::string_view text);

// Capitals joined by periods ("U.S") that the next word, a period, ends: at least three
// characters, a capital at every even position with a "." after each but the last.
bool IsInitialSequenceText(std::string_view text, bool directlyFollowedByPeriod);

// The number of ASCII digits in the text.
uint16_t CountAsciiDigits(std::string_view text);
