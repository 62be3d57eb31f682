// The spelling of the stand-in names under which a sentence's words and signs that code page
// 1252 cannot hold pass through the core (translator/driver/NarrowStandIns.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A name is two marker letters and four characters that number it. The marker is the first of
// these pairs that the sentence does not hold: they start no English or Spanish word and occur
// inside none.
inline constexpr std::array<std::string_view, 4> kStandInMarkers = {"qj", "zq", "xj", "jx"};
inline constexpr size_t kStandInNameLength = 6;

// What a name stands for. A word (letters of another script, a name with letters code page 1252
// lacks) is numbered in consonants, so the core takes it for an unknown word or a name. Signs
// (box drawing, arrows, symbols: no letter or digit) are numbered in decimal digits, so the core
// reads them as an identifier written as it stands, never as a word of a foreign language.
enum class StandInKind { Word, Sign };

// Names in decimal digits reach only this far; signs past it are numbered as words.
inline constexpr uint32_t kSignStandInCount = 10000;

// The name of the index'th stand-in with the given marker, in lower case.
std::string StandInName(std::string_view marker, uint32_t index, StandInKind kind);

// The number of the name with the given marker at text[at] (in any ASCII case), or -1 when no
// name starts there. Whether a word starts there is the caller's question.
int64_t StandInNumberAt(std::string_view text, size_t at, std::string_view marker);

// Whether text is exactly a name (of a sign, for the second), with any of the markers.
bool IsStandInName(std::string_view text);
bool IsSignStandInName(std::string_view text);
