// The compiled-in grammar codes: named rows that give an entry made at run time the grammar
// symbol, code strings, p-value and Spanish grammar code that a system-dictionary entry carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One row. The fixed-size text fields always hold a terminating zero.
struct GrammarCodeRecord {
  // The key; rows are found by comparing it byte for byte, case included.
  char name[32];
  // Name of the grammar symbol of the new fine part of speech; GrammarCodeSymbol turns it into
  // the symbol code.
  const char* grammarSymbolName;
  // Whether the symbol is its primed form; 0 in every row.
  uint8_t primed;
  // The three English-side code strings. "_" marks an unset position; "" means the row has none;
  // "#" stands for the word the row is applied to.
  char codes[3][25];
  // The Spanish grammar code given to the new paraphrase; its first letter also gives the
  // paraphrase's translation part of speech (GrammarCodeTranslationPOS).
  char translationCode[32];
  // The first p-value of the new fine part of speech.
  int16_t pValue;
};

inline constexpr std::size_t kGrammarCodeRowCount = 153;

// All rows in their fixed order. Constant data: safe to read from any thread.
std::span<const GrammarCodeRecord, kGrammarCodeRowCount> GrammarCodeTable();

// The first row, in table order, whose whole name equals name byte for byte (so "SB." finds
// nothing); null when none does or name is null. Scans the table on every call.
const GrammarCodeRecord* FindGrammarCodeRecord(const char* name);

// The code of the row's grammar symbol in the grammar symbol list (the "N" of a noun row is 22).
uint32_t GrammarCodeSymbol(const GrammarCodeRecord& row);

// The position in the part-of-speech letter list of the first letter of the row's translation
// code. A letter that is not in the list ("S" of "TBE_S") gives 0.
uint32_t GrammarCodeTranslationPOS(const GrammarCodeRecord& row);

// Finds the row named name and writes its grammar symbol, its three code strings (each
// zero-terminated), the position of its translation letter and its p-value into the
// out-arguments that are not null. Returns false and writes nothing when no row has that name.
bool LookupGrammarCodeRecord(const char* name, uint32_t* grammarSymbol, char (*codes)[3][25],
                             uint32_t* letterPosition, int16_t* pValue);

// True when the null-terminated list of zero-terminated strings holds text (byte for byte); index
// is then set to the position of the first such element. False, index unchanged, otherwise or
// when list or text is null.
bool StringInList(const char* const* list, const char* text, uint32_t& index);
