// Rewrites the numeric forms of tree-rule items into the names a grammar declares.
#pragma once

#include <string>
#include <string_view>

#include "grammar/source/GrammarNames.h"

// Condition and action kinds, navigation modes and feature patterns of tree rules take their
// declared names; every other byte stays as it was, so the compiled image is unchanged and a
// converted text converts to itself. A feature pattern keeps its quoted form when no named form
// gives it back exactly; one without a class letter is named in the layout of the term's earlier
// class letters or symbols, where that layout names its positions.
std::string ConvertGrammarSource(std::string_view text, const GrammarNames& names);
