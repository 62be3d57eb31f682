// The Spanish verb-form codes, their names and the grammar symbols they stand for.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

// Codes 2 to 66; codes 0 and 1 have no name.
inline constexpr int32_t kFirstVerbFormCode = 2;
inline constexpr int32_t kVerbFormCount = 65;

// The names in code order: the name of code c is SpanishVerbForms[c - 2]. Code 44 is spelled
// "Tns3pImpeerf"; 45 is "Tns3pImperf".
extern const char* const SpanishVerbForms[kVerbFormCount];

// The names by code, built once from SpanishVerbForms.
const std::map<int32_t, std::string_view>& VerbFormNameByCode();

// The grammar symbol code of a verb form; the code itself when it has no name (0, 1, above 66)
// or its name is no grammar symbol (21, 44 and 62).
int32_t VerbFormSymbol(int32_t code);
