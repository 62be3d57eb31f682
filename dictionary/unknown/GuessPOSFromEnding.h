// Guessing the word class and base form of an unknown English word from its ending alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Bits of a word-class mask.
inline constexpr uint16_t kWordClassAdjective = 0x1;
inline constexpr uint16_t kWordClassAdverb = 0x2;
inline constexpr uint16_t kWordClassNoun = 0x4;
inline constexpr uint16_t kWordClassVerb = 0x8;

// Tries fixed stemming rules in order ("ies" to "y", "VCing" to "VCe", "ied" to "y", ...); a rule
// answers when it applies and either carries its own classes or leaves a word that ends in a
// known class suffix ("ify", "ness", "ly", ...) of a fitting class. The first answer sets
// classMask; baseForm is the stemmed word when that differs from the word, else nothing. When no
// rule answers, classMask is 0 and baseForm nothing. No dictionary is consulted, so the stem may
// be no word at all ("running" gives "runn"). Words of 81 bytes or more are only stemmed by rules
// that shorten them below that. A null word gets nothing.
void GuessPOSFromEnding(const char* word, uint16_t& classMask,
                        std::optional<std::string>& baseForm);
