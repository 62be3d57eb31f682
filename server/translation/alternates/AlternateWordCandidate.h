// One alternative translation of a source word, as the alternate-word generator offers it, and
// what the generator reads off a candidate's dictionary sense.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/model/FinePOS_EX.h"
#include "core/model/HandlePair.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/EntryRep_EX.h"

struct AlternateWordCandidate {
  AlternateWordCandidate(FinePOS_EX reading, Paraphrase_EX translation)
      : finePOS(std::move(reading)), paraphrase(std::move(translation)) {}

  FinePOS_EX finePOS;  // of a looked-up entry, possibly one a rewriting dictionary rebuilt
  Paraphrase_EX paraphrase;
  std::string sourceText;  // the headword, with the particles of the fine POS
  bool multiWord = false;  // sourceText differs from the headword
  int32_t politeness = 5;
  int32_t imperativePlurality = 0;
  // The senses of the duplicates merged into this one, each followed by what it had merged.
  std::vector<HandlePair> mergedPairs;

  HandlePair Pair() const { return HandlePair{finePOS, paraphrase}; }
};

// The five numbers by which duplicate merging tells inflecting senses apart; all zero for a
// sense that does not inflect.
struct InflectionKind {
  int32_t kind = 0;
  int32_t sub = 0;
  int32_t third = 0;
  int32_t fourth = 0;
  int32_t fifth = 0;

  bool IsZero() const { return kind == 0 && sub == 0 && third == 0 && fourth == 0 && fifth == 0; }
};

// The translation in the first form its rendering lists; empty when it lists none.
std::string TranslationTextOf(const Paraphrase_EX& paraphrase);

// The grammar symbol of the fine POS's category.
int16_t CategoryOf(const FinePOS_EX& finePOS);

// The category as a public part-of-speech id (1 when it has none).
uint32_t PublicSourcePOSOf(const FinePOS_EX& finePOS);

// The number of the dictionary that holds the fine POS's entry, as a 16-bit value.
uint16_t DictionaryNumberOfSense(const FinePOS_EX& finePOS);

InflectionKind InflectionKindOf(const FinePOS_EX& finePOS);

// The headword, then for code rows 1 and 2 that begin with a lower-case ASCII letter a space and
// the row with its underscores as spaces ("look" with the particle "up" gives "look up").
std::string SourceTextOf(const FinePOS_EX& finePOS);

// The headword of the entry that holds the fine POS.
std::string HeadwordOf(const FinePOS_EX& finePOS);

// The headwords of the entries of the fine POS's inflected forms (its CF group, base first).
std::vector<std::string> InflectedFormHeadwords(const FinePOS_EX& finePOS);

// Demoted senses lose same-dictionary merging to the others: the translation or the fine POS is
// marked blocked.
bool IsDemotedSense(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase);

// True when the code page 1252 byte is an upper-case letter in Spanish ("Ñ", "É" and "A" are;
// "ñ", digits and marks are not).
bool IsSpanishUpper(char byte);

// A new candidate for the sense, with the settings of the request.
AlternateWordCandidate MakeCandidate(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                     int32_t politeness, int32_t imperativePlurality);
