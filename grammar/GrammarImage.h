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
//   10  u16       feature bits (kGrammarImageScoringTables; any other set bit is refused)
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
//   with feature bit kGrammarImageScoringTables, the scoring tables (ScoringData.h) follow:
//     rule probabilities  u32 n, n x {u16 grammar line, i16 log-probability}, by transfer code
//     dialog records      u32 n, n x {u16 grammar line, i16 log-probability, 20-byte name}
//     comma-list marks    u32 n, n x u8 (one per rule, or none)
//     semantic classes    u32 n, n x {u16 name length, name bytes, i16 depth row,
//                         u16 first ancestor, u16 ancestor count, u8 flags, u8 0}
//     semantic depths     u32 n, n x {i16 depth, i16, u32}
//     semantic ancestors  u32 n, n x {u16 ancestor class, u16 flag, f32 specificity}
//   and nothing after the last table.
inline constexpr uint16_t kGrammarImageVersion = 1;
// Feature bit: the image carries the scoring tables. Written only when a table is not empty, so
// grammars without them keep their images.
inline constexpr uint16_t kGrammarImageScoringTables = 0x0001;

// Reads a whole image. Loading is all-or-nothing: any fault (wrong magic or version, a count or
// field past the end, trailing bytes, or contents that GrammarTables::Create refuses) throws
// GrammarLoadError and nothing is kept.
std::unique_ptr<const GrammarTables> LoadGrammarImage(std::span<const uint8_t> image);

// Writes the image of a grammar; LoadGrammarImage reads it back to the same contents.
std::vector<uint8_t> WriteGrammarImage(const GrammarTables& grammar);
