// How the imported parts of speech become our fine parts of speech (docs/lexicon-import.md).
#pragma once

#include <string_view>

// What the Spanish side of a reading holds.
enum class SpanishFormKind {
  kNoun,        // singular and plural, by gender
  kProperNoun,  // the name as the bilingual lexicon writes it
  kAgreeing,    // four forms by gender and number (adjectives, determiners)
  kVerb,        // the infinitive
  kInvariable,  // the lemma's words
};

struct PartOfSpeechMapping {
  std::string_view tag;   // the English part-of-speech tag
  std::string_view row;   // grammar-code row giving symbol, codes and p-value; empty: none
  std::string_view symbol;           // the grammar symbol when there is no row
  std::string_view translationCode;  // when there is no row, or to replace the row's
  SpanishFormKind kind;
};

// The mapping of an English part-of-speech tag, or null for parts of speech that are not
// imported (numbers, pronouns, auxiliaries, relatives: the hand-written lexicon's or the
// engine's own business).
const PartOfSpeechMapping* FindPartOfSpeechMapping(std::string_view tag);
