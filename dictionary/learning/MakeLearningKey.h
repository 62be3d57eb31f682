// Making the key under which the learning weight of a fine part of speech and one of its
// translations is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/learning/LearningKey.h"

// What ScrambleFeatureText adds to each unit. Weights files written with another addend never
// match keys made with this one, so it never changes.
inline constexpr char16_t kFeatureScrambleAddend = 0x0100;

// Units below this limit get the addend; the sum then stays below the surrogates.
inline constexpr char16_t kFeatureScrambleLimit = 0xD800 - kFeatureScrambleAddend;

// Adds kFeatureScrambleAddend to every unit below kFeatureScrambleLimit. Feature texts are code
// page 1252 text widened (U+0001 to U+00FF and a few up to U+2122), so all of them are shifted
// into U+0101 to U+2222: no control characters or white space, which XML would refuse or change.
// Units from kFeatureScrambleLimit up are kept as they are, because the plain sum modulo 65536
// would give surrogates, U+FFFE, U+FFFF or, wrapping round, control characters, and a weights
// file holding one of those no longer parses. Nothing unscrambles the text.
std::u16string ScrambleFeatureText(std::u16string_view text);

// The key of the pair, made afresh from the handles' representations:
// - SourceText: the entry's headword followed directly by those of the three code strings that
//   begin with an ASCII lower-case letter, joined by "/";
// - SourceFeatures: the grammar symbol's name (its decimal number when the symbol has no name),
//   "/", and the first code string, scrambled;
// - TranslationKey: the paraphrase's translation key in decimal.
// The narrow texts are widened with NarrowToWideString.
LearningKey MakeLearningKey(FinePOS_EX finePOS, Paraphrase_EX paraphrase);
