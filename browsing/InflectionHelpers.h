// What the inflection helper of browsing makes of its arguments: the form code an inflection name
// asks for, and the part-of-speech name of a guess from a word's ending.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The English form code for a source inflection name (exact); "Singular" (2) for any other name,
// "Verb Base Form" and "Special POS" included.
uint32_t InflectionNameToFormCode(std::u16string_view inflectionName);

// "Adjective" (bit 0), else "Adverb" (bit 1), else "Verb" (bit 3 without bit 2), else "Noun".
std::u16string POSNameForGuessFlags(uint16_t flags);
