// Small feature-bundle tables for tests: the engine's group table, descriptors laid out in a
// simple pattern, a few symbols and a few value records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/features/FeatureTables.h"

namespace feature_fixture {

// Symbols with feature groups.
inline constexpr uint16_t kSymbolNone = 0;  // (0, 0, 0)
inline constexpr uint16_t kSymbolNP = 1;    // (6, 7, 8)
inline constexpr uint16_t kSymbolVP = 2;    // (5, 0, 0)
inline constexpr uint16_t kSymbolArt = 3;   // (3, 0, 0)
inline constexpr uint16_t kSymbolPP = 4;    // (15, 9, 0)

// Value ids of the records, in the order they are laid out.
inline constexpr uint16_t kNP1Example = 1;      // group 6: requires 0x00E0, forbids 0x0110 (word 1)
inline constexpr uint16_t kNP1ForbidOnly = 3;   // group 6: forbids 0x4000 (word 0)
inline constexpr uint16_t kCode3 = 4;           // code group, code 3
inline constexpr uint16_t kCode7 = 5;           // code group, code 7
inline constexpr uint16_t kNP2RequireOnly = 6;  // group 7: requires 0x0001 in word 2
inline constexpr uint16_t kNP2Both = 7;         // group 7: requires 0x0003, forbids 0xC000 (word 0)
inline constexpr uint16_t kArtRequire = 9;      // group 3: requires 0x8000

// Feature descriptor layout: group 1 ("XADJ") starts with a 1-bit, a 2-bit and a 3-bit feature
// and continues with 2-bit features; group 3 ("XART") is 1, 2, 1, 1 and 3 bits; group 11 ("XS0")
// has eleven 1-bit features and a 2-bit one at bit 14; every other feature is 2 bits wide at
// bit 2k. 1-bit features spell "0" for 1 and "1" for 0; 2-bit ones "_" for 0, "a" for 1 and "b"
// for 2, with no letter for 3.
const FeatureTables& Tables();

// Builds a packed bundle: the head from three group ids, then the given data words.
std::vector<uint16_t> Bundle(uint16_t a, uint16_t b, uint16_t c,
                             std::initializer_list<uint16_t> words);

}  // namespace feature_fixture
