// The binary image of a compiled grammar: reading it whole into checked tables, and writing it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "grammar/GrammarTables.h"

// Layout (all numbers little-endian, every table a u32 count followed by its records; no
// pointers, only indexes and offsets):
//
//   offset/size   field
//   0   8         magic "GRAMMAR\x1A"
//   8   u16       format version (1)
//   10  u16       feature bits (none defined; any set bit is refused)
//   then, in order:
//     rules            u32 n, n x 42-byte rule records (GrammarRule.h)
//     left symbols     u32 n, n x 14 bytes (seven u16), indexed by grammar symbol
//     right lists      u32 n, n x {u16 encoded symbol, u16 rule count}
//     operation area   u32 n units, n x 4 u16
//     symbol groups    u32 n, n x 3 u16 feature set ids
//     positions        u32 n, n x 108-byte position records (u16 bit count, u16 first bit,
//                      u16 spare, u16 pair count, 50 x {u8 character, u8 value})
//     value records    u32 n granules, n x 4 u16
//     value names      u32 n, n x {u16 length, bytes}
//     split patterns   u32 tables, each u32 n and n x 64-byte pattern records (SplitPattern.h)
//     symbol classes   u32 classes, each u32 count and 100 x {u16 symbol, u8 flag, u8 0}
//   and nothing after the last table.
inline constexpr uint16_t kGrammarImageVersion = 1;

// Reads a whole image. Loading is all-or-nothing: any fault (wrong magic or version, a count or
// field past the end, trailing bytes, or contents that GrammarTables::Create refuses) throws
// GrammarLoadError and nothing is kept.
std::unique_ptr<const GrammarTables> LoadGrammarImage(std::span<const uint8_t> image);

// Writes the image of a grammar; LoadGrammarImage reads it back to the same contents.
std::vector<uint8_t> WriteGrammarImage(const GrammarTables& grammar);
