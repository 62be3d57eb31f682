// The order of a form's translations, asked of the bilingual lookup tool.
#pragma once

#include <cstddef>
#include <string>

#include "tools/lexicon/LexiconImport.h"

// The lookup's input for the forms: one unit "^lemma<tags>$" per line, the lemma escaped.
std::string BilingualQuery(const std::vector<std::string>& forms);

// Its answer: one unit per line, as many lines as forms were asked. Throws LexiconImportError
// "NAME:LINE: ..." for a line that is no unit, and for a missing or extra line.
std::vector<std::vector<std::string>> ParseBilingualAnswer(const std::string& answer, std::size_t forms,
                                                           const std::string& name);

// Runs "ltProc -b bilingual" over all forms at once.
BilingualOrder ToolBilingualOrder(const std::string& ltProc, const std::string& bilingual);
