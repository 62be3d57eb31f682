// English inflected forms of a word: from the CF groups of a dictionary when it has them
// (irregular forms), else by the regular spelling rules.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"

// The English form codes. 9 to 13 and 14 to 18 ask for the verb forms of 4 to 8 again; they are
// looked for in the dictionary but have no spelling rule. Any other code has neither.
inline constexpr uint32_t kFormAdjective = 0;
inline constexpr uint32_t kFormAdverb = 1;
inline constexpr uint32_t kFormNounSingular = 2;
inline constexpr uint32_t kFormNounPlural = 3;
inline constexpr uint32_t kFormVerbInfinitive = 4;
inline constexpr uint32_t kFormPastTense = 5;
inline constexpr uint32_t kFormThirdPersonSingular = 6;
inline constexpr uint32_t kFormPresentParticiple = 7;
inline constexpr uint32_t kFormPastParticiple = 8;
inline constexpr uint32_t kFormConjunction = 19;
inline constexpr uint32_t kFormPreposition = 21;
inline constexpr uint32_t kFormPrepositionalPhrase = 22;
inline constexpr uint32_t kFormComparative = 23;
inline constexpr uint32_t kFormSuperlative = 24;

// The form of word for formCode: the dictionary's form when it has one and it is a phrase
// exactly when word is (a space, byte 0x20, in both or in neither), else InflectPhraseByRule.
// The dictionary is looked up through its handle, so words of 256 bytes or more find nothing
// there. result must not be null.
void MakeInflectedForm(std::string* result, const std::string& word, uint32_t formCode,
                       Dictionary_EX dictionary);

// The dictionary's form of word, or "". Only noun plurals (3) and the verb forms (5 to 8, 10 to
// 13, 15 to 18) are looked for, in the entries of word whose reading is its own CF base and whose
// grammar symbol name begins with "N" (plural) or "V" (verb forms). Of the readings that offer a
// form the one with the highest second p-value wins, the first on a tie; a reading whose second
// p-value is the lowest possible (-32768) never does. The form's first letter takes the case of
// word's first letter when they are the same letter.
std::string FindDictionaryInflection(const std::string& word, uint32_t formCode,
                                     Dictionary_EX dictionary);

// The headword of the member of reading's CF group whose first code string carries formCode's
// letter at its position ('P' at 0 for a plural, 'S' at 0, '2' at 1, 'G' at 2 and 'D' at 3 for
// the verb forms), or "". When several members carry it, the longest headword (the first of
// equal length) and only when it is longer than word.
std::string FindCFFormByCode(FinePOS_EX reading, uint32_t formCode, const std::string& word);

// The spelling rules for a phrase: the verb codes 4 to 18 inflect only the part before the first
// white space and keep the rest unchanged; every other code applies to the whole text.
std::string InflectPhraseByRule(const std::string& word, uint32_t formCode);

// The spelling rules for a word, without its trailing white space: -s/-es/-ies for 3 and 6,
// -d/-ed/-ied for 5 and 8, -ing for 7, "more " and "most " before it for 23 and 24; every other
// code gives the word unchanged. Suffixes are tested byte for byte in lower case.
std::string InflectWordByRule(const std::string& word, uint32_t formCode);
