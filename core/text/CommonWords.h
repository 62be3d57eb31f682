// The fixed list of frequent English words that tells ordinary words from names and abbreviations.
#pragma once

#include <span>
#include <string_view>

// Lower-case ASCII words in their fixed order, negative contractions by their stem ("don",
// "oughtn"). IsCommonWord (core/text/StringUtilities.h) is the usual way to ask.
std::span<const std::string_view> CommonWords();
