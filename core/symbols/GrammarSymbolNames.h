// The names of the grammar symbols, indexed by their internal symbol code.
#pragma once

#include <string_view>

// Number of named grammar symbols (codes 0 to kGrammarSymbolCount - 1). Codes beyond the list,
// such as the anonymous symbols from 15000 up, have no name.
inline constexpr int kGrammarSymbolCount = 1895;

// The names in code order, followed by a null pointer. Names are unique and compared byte for
// byte; code 0 is "<<BAD>>". Code 1807 is not plain text but bytes above 0x7F.
extern const char* const GrammarSymbolNames[kGrammarSymbolCount + 1];

// The name of a symbol code, or null when the code has no name (negative or beyond the list).
const char* GrammarSymbolName(int code);

// The code of the first symbol whose name equals the name byte for byte, or -1 when none does.
int FindGrammarSymbol(std::string_view name);
