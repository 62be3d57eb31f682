// Text blocks of key=value items joined by a one-character separator, such as the header stream of
// user-dictionary files and the feature items of the agreement test.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Keys are unique and ordered bytewise.
using KeyValueMap = std::map<std::string, std::string>;

// Parses every non-empty piece between separators. A piece's key is the trimmed text before its
// first "=" (the whole piece when there is none) and its value the trimmed text after it. The
// first occurrence of a key wins. Nothing is rejected: any text gives a map.
KeyValueMap ParseKeyValueText(std::string_view text, char separator);

// Writes key=value items in key order, separated by the separator, with none after the last. There
// is no escaping: keys holding "=" or the separator, values holding the separator, and white space
// at either end of a key or value do not survive parsing again.
std::string FormatKeyValueText(const KeyValueMap& map, char separator);

// The pieces between separators, in order; empty pieces are dropped.
std::vector<std::string> SplitAtSeparator(std::string_view text, char separator);

// s without leading and trailing narrow white space; bytes of 0x80 and above always stay.
std::string TrimWhiteSpace(std::string_view s);
