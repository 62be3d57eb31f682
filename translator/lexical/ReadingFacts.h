// What lexical analysis asks of a reading (a fine part of speech as it enters the chart) and of
// its translations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/FinePOSCodes.h"

// The grammatical category value of nouns.
inline constexpr int16_t kNounCategoryValue = 22;

// The headwords of the readings that lexical analysis makes for recognised word groups: a
// hyphenated sequence and a run of capitalised words.
inline constexpr char kHyphenSequenceHeadword[] = "(hyphenseq)";
inline constexpr char kCapitalisedSequenceHeadword[] = "(capseq)";

// The number of the dictionary that holds the reading's entry.
uint16_t DictionaryNumberOf(const FinePOS_EX& reading);

// The reading's priority class, where class 2 counts as 0 unless honourClass2 is set and class 5
// counts as 0 unless honourClass5 is set.
int EffectivePriorityClass(const FinePOS_EX& reading, bool honourClass2, bool honourClass5);

int16_t CategoryValueOf(const FinePOS_EX& reading);

// The three grammar codes: the stored ones, else a copy.
FinePOSCodes GrammarCodesOf(const FinePOS_EX& reading);

// The first letter of the reading's first grammar code, which names a verb's form: "C" a past,
// "S" the third person singular present, "P" the present without person marks, "0" a participle
// alone; '\0' when that code is empty.
char FormCodeOf(const FinePOS_EX& reading);

// The name of the reading's grammar symbol ("N", "VT01", "PREP"); null for a category the
// grammar does not name.
const char* SymbolNameOf(const FinePOS_EX& reading);

// Whether a grammar symbol names a lexical verb, transitive or intransitive.
bool IsLexicalVerbSymbol(std::string_view symbol);

// Whether a grammar symbol names a noun, an adjective, either of them, a preposition, the "to"
// of an infinitive, or an article or a determiner.
inline bool IsNounSymbol(std::string_view symbol) { return symbol == "N"; }
inline bool IsAnySymbolButNoun(std::string_view symbol) { return !IsNounSymbol(symbol); }
inline bool IsAdjectiveSymbol(std::string_view symbol) { return symbol.starts_with("ADJ"); }
inline bool IsNounOrAdjectiveSymbol(std::string_view symbol) {
  return IsNounSymbol(symbol) || IsAdjectiveSymbol(symbol);
}
// A word that may stand inside a noun group before its last noun: a noun, an adjective, a word in
// capitals or an identifier.
inline bool IsNounGroupWordSymbol(std::string_view symbol) {
  return IsNounOrAdjectiveSymbol(symbol) || symbol == "ALLCAPWORD" || symbol == "IDENTIFIER";
}
inline bool IsPrepositionSymbol(std::string_view symbol) { return symbol == "PREP"; }
inline bool IsBeSymbol(std::string_view symbol) { return symbol == "BE"; }
inline bool IsInfinitiveMarkSymbol(std::string_view symbol) { return symbol == "TO"; }
inline bool IsDeterminerSymbol(std::string_view symbol) {
  return symbol == "ART" || symbol == "DET";
}

// Whether a grammar symbol is a mark that ends a sentence or an independent clause (full stop,
// "!", "?", end of sentence, semicolon), or any mark that ends a phrase: those, a comma, a colon
// or a closing parenthesis.
inline bool IsSentenceEndSymbol(std::string_view symbol) {
  return symbol == "PRD" || symbol == "EXMRK" || symbol == "QMARK" || symbol == "EOSMARK" ||
         symbol == "SEMICOLON";
}
inline bool IsPhraseEndMarkSymbol(std::string_view symbol) {
  return IsSentenceEndSymbol(symbol) || symbol == "CMA" || symbol == "COLON" ||
         symbol == "CLOSEPAREN";
}

// Whether the reading is a lexical verb in the base form: the present without person marks.
bool IsBaseVerbReading(const FinePOS_EX& reading);

// Whether the reading's form is the gerund: the third letter of its first grammar code
// ("0_G..."), of a lexical verb or of "be".
bool HasGerundFormCode(const FinePOS_EX& reading);

// Whether the reading is a lexical verb marked as the gerund.
bool IsGerundReading(const FinePOS_EX& reading);

// The reading's translations in their order.
std::vector<Paraphrase_EX> TranslationsOf(const FinePOS_EX& reading);

// A reading is restricted to sentences of matching features when it has feature settings; a
// translation is when its feature mask is not clear.
bool IsFeatureRestricted(const FinePOS_EX& reading);
bool IsFeatureRestricted(const Paraphrase_EX& translation);
