// Dictionary entries for words that no dictionary knows, guessed from affix templates, their
// endings and their case.
#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/GrammarCodeTable.h"

// One flag per row of GrammarCodeTable: the rows already used in one derivation step.
using UsedRowSet = std::bitset<kGrammarCodeRowCount>;

// Every function below adds to an editable dictionary (in practice a temporary one) through
// FindOrAddEntry, appends the paraphrase of each new fine part of speech to output in the order
// made, and lets the dictionary's refusals pass (what was appended before stays). A null word adds
// nothing. Guesses from grammar-code rows translate as the word itself
// (kUseSurfaceFormTranslation) and get the row's p-value as first p-value and 0 as second.

// Entries from the derivation-only affix templates; only when there are none and
// noSuffixClasses is false, entries by the word's ending; and, whatever came before, a
// proper-noun entry when the word begins with an ASCII capital. So a capitalised word can get
// both.
void DeriveCodesForUnknownWord(std::vector<Paraphrase_EX>& output, const char* word,
                               bool noSuffixClasses, Dictionary_EX dictionary);

// One fine part of speech under the word as given for every derivation-only template that an
// affix rule ("Mac"/"Mc" names, "-ski" names) offers for it, with the template's symbol, codes,
// translation, transfer pattern, part-of-speech letter and frame, and the template's p-value as
// both p-values. True when at least one was made.
bool AddDerivationTemplateEntries(std::vector<Paraphrase_EX>& output, const char* word,
                                  Dictionary_EX dictionary);

// Under the word in lower case (A-Z only), one fine part of speech per row of the first ending
// group the word ends with: "s", "ed", "ing", "ly", else the generic group.
void AddSuffixClassEntries(std::vector<Paraphrase_EX>& output, const char* word,
                           Dictionary_EX dictionary);

// Under the word as given: "PN_PL" when it ends in s (either case), else "PN_SING".
void AddProperNounEntry(std::vector<Paraphrase_EX>& output, const char* word,
                        Dictionary_EX dictionary);

// Under the word as given: "PN_SING" whatever its ending. A capitalised unknown word inside a
// sentence is one name ("Tomás", "James"), not a plural.
void AddSingularNameEntry(std::vector<Paraphrase_EX>& output, const char* word,
                          Dictionary_EX dictionary);

// A new fine part of speech with one paraphrase, filled from the row named rowName with the
// translation, under the word's entry; marks the row used. Nothing when no row has the name,
// when the row is used already, or when a used row would give the same guess (same symbol,
// translation code and code strings).
std::optional<Paraphrase_EX> CreateCodedEntry(const char* word, const char* translation,
                                              const char* rowName, Dictionary_EX dictionary,
                                              UsedRowSet& usedRows);

// CreateCodedEntry with kUseSurfaceFormTranslation, appending what it makes to output.
void AddCodedEntry(std::vector<Paraphrase_EX>& output, const char* word, const char* rowName,
                   Dictionary_EX dictionary, UsedRowSet& usedRows);

// True when the zero-terminated word ends with the lower-case suffix, a capital in the word also
// matching its small letter in the suffix ("BOOKS" ends with "s"). False when the suffix is longer
// than the word or either pointer is null.
bool WordEndsWith(const char* word, const char* suffix);
