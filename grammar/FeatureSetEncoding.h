// Turning a reading's grammar codes into the packed feature bundle the parser unifies.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/features/FeatureTables.h"

class FeatureNameTable;

// The three grammar codes of a reading, each possibly empty.
using GrammarCodeTexts = std::array<std::string_view, 3>;

// Sets value's low bitCount bits, most significant first, at payload bits firstBit onwards; bit b
// is the bit with mask 0x8000 >> (b % 16) of word b / 16. Bits are only ever set. Throws
// std::out_of_range when the bits run past the payload.
void SetFeatureBits(std::span<uint16_t> payload, uint16_t firstBit, uint16_t bitCount,
                    uint16_t value);

// Encodes one code text as the payload of a feature set and returns its length in words. A text
// starting with an ASCII lower-case letter is a value word: one word holding its code in the
// name table (added when new). Otherwise each position of the set reads the next character, or
// '_' once the text has ended, and sets the bits of the first pair that lists it. Throws
// std::overflow_error when a value word's code does not fit 16 bits, std::out_of_range when the
// payload is too small for the set.
size_t EncodeFeatureSet(std::span<uint16_t> payload, std::string_view text, uint16_t setId,
                        const FeatureTables& tables, FeatureNameTable& names);

// Encodes the codes of a reading whose grammar symbol is symbol into bundle (cleared first):
// the head names the set of each encoded code, the payloads follow in order. Encoding stops at
// the first empty code. Returns the bundle's length in words, 0 when every code is empty (no
// bundle).
size_t EncodeFeatureBundle(std::array<uint16_t, kMaxBundleWords>& bundle, uint16_t symbol,
                           const GrammarCodeTexts& codes, const FeatureTables& tables,
                           FeatureNameTable& names);
