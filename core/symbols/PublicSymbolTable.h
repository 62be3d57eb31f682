// Stable public ids of grammar symbols and the conversions between them and internal codes.
#pragma once

#include <cstddef>
#include <cstdint>

// One row of the public symbol table: ids 2 to 611 in row order.
struct PublicSymbolRow {
  uint32_t id;
  const char* name;
};

inline constexpr size_t kPublicSymbolCount = 610;

// The public symbols. Rows are meant to be sorted by name, but the last two rows ("VT01e",
// "CONJas") are out of order; lookups by name therefore use a sorted copy of their own.
extern const PublicSymbolRow PublicSymbolTable[kPublicSymbolCount];

// The id a symbol has when it has no public id.
inline constexpr uint32_t kNoPublicId = 1;

// The public id of the symbol with this internal code; kNoPublicId when the symbol's name is not a
// public symbol or the code names no symbol at all.
uint32_t SymbolToPublicId(int code);

// The internal code of the symbol with this public id: 0 ("<<BAD>>") for an id that is not in the
// table; the id itself for a public symbol that is not among the grammar symbol names.
int32_t PublicIdToSymbol(uint32_t id);
