// The suffix-pattern rewrite: replaces a word's ending, matched as a small letter-class pattern,
// by a replacement pattern. Affix rules, spelling variants and the word-class guess are written in
// it.
#pragma once

#include <cstdint>

// Pattern letters:
//   "C" a consonant (B-D, F-H, J-N, P-T, V-X, Z in either case; Y is none); the first "C" of the
//       ending binds the word's byte and every later "C" must be that same byte;
//   "V" a vowel (A, E, I, O, U, Y in either case), bound like "C" but separately;
//   "D" any consonant and "W" any vowel, never bound;
//   any other byte matches the word's byte when both are equal after ASCII lower-casing.
// In the replacement "C" and "V" write the bound letters, "D" and "W" copy the word's byte at the
// same position of the matched ending, and every other byte is written as it stands.
//
// Writes the word without its ending (the stem) followed by the rewritten replacement and a
// terminating zero into out and returns true. Returns false, with out unspecified, when the stem
// would be shorter than minimumStem or than nothing (an ending longer than the word), when the
// result and its terminator need more than outSize bytes, when the ending does not match, when
// the replacement uses "C" or "V" that the ending did not bind or "D" or "W" past the ending's
// length, or when a pointer is null.
bool RewriteSuffixPattern(char* out, uint32_t outSize, const char* word, const char* replacement,
                          const char* ending, int16_t minimumStem);

// False when no word ending in the byte last can match ending, judged by the ending's last pattern
// letter alone; true for an empty ending. RewriteSuffixPattern refuses every word whose last byte
// this refuses.
bool SuffixPatternMayEndWith(const char* ending, char last);
