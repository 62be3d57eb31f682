// Gives a new fine part of speech and its paraphrase the codes of a grammar-code row, so that an
// entry made at run time behaves like a system-dictionary entry.
#pragma once

#include <string>

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/GrammarCodeTable.h"

// Sets, in this order: the row's grammar symbol and primed flag; its p-value as the first
// p-value and 0 as the second; its three code strings, a first code string of exactly "#" being
// replaced by the word (cut to 24 characters; "#" in the other two is kept); the paraphrase's
// translation part of speech (the letter of the row's translation code) and translation code;
// translation as the paraphrase's base form (inflection key 0); and, for a row of the noun
// symbol "N", the named-noun frame when the word begins with an ASCII capital and the plain-noun
// frame otherwise. word and translation are narrow texts. A setter's refusal (a read-only
// dictionary) passes through, and what was set before it stays set.
void FillFromGrammarCode(FinePOS_EX finePOS, Paraphrase_EX paraphrase, const std::string& word,
                         const std::string& translation, const GrammarCodeRecord& row);

// FillFromGrammarCode with the row named rowName (FindGrammarCodeRecord: exact, case-sensitive).
// Returns false, changing nothing, when no row has that name.
bool ApplyGrammarCodeByName(FinePOS_EX finePOS, Paraphrase_EX paraphrase, const std::string& word,
                            const std::string& translation, const char* rowName);
