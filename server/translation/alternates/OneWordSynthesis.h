// The Spanish text of one translation, inflected like a word of a translated sentence: a tree of
// one word run through the core's tree rules and text generation.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/Paraphrase_EX.h"

// Bits of a client's target part of speech.
inline constexpr uint16_t kTargetFormCodeMask = 0x1FFF;     // the Spanish inflection form code
inline constexpr uint16_t kTargetInflectionMarks = 0xE000;  // synthesize in that form
inline constexpr uint16_t kHighestInflectionFormCode = 66;

// The paraphrase's translation in the form the target part of speech describes, with the first
// letter upper-cased when upper is set. When building or running the tree fails, the plain
// translation text.
std::string InflectLikeOriginal(const Paraphrase_EX& paraphrase, uint16_t targetPOS, bool upper,
                                int32_t politeness, int32_t imperativePlurality);
