// The English spelling-variant rules: British and American spellings, doubled consonants before
// -ing and -ed, Latin and English plurals.
#pragma once

#include <cstdint>
#include <span>

struct SpellingVariantRule {
  // What is matched in the word. In the suffix table a pattern of RewriteSuffixPattern matched at
  // the word's end.
  const char* from;
  // What replaces it; null where the row only stops other rows.
  const char* to;
  // Infix rows: the characters the word must have besides from. Suffix rows: the shortest stem.
  uint16_t minimum;
  // Infix rows only: 1 means no later infix row is tried where from occurs.
  uint16_t stop;
};

// Tried at every place of a word, in this order. Constant data.
std::span<const SpellingVariantRule> SpellingInfixRules();

// Tried in this order at the word's end. Constant data.
std::span<const SpellingVariantRule> SpellingSuffixRules();
