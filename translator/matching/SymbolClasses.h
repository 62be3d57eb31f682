// Membership of grammar symbols in the grammar's symbol classes and their high-level part of
// speech.
#pragma once

#include <cstdint>

#include "core/symbols/SymbolClassTable.h"

// Symbols of this code and above are made by the parser and belong to no class.
inline constexpr uint16_t kFirstAnonymousSymbol = 15000;

// High-level part-of-speech codes; 27 to 35 double as the class numbers of the same groups.
namespace HighLevelPOS {
inline constexpr uint16_t Noun = 27;
inline constexpr uint16_t Verb = 28;
inline constexpr uint16_t Adjective = 29;
inline constexpr uint16_t Auxiliary = 30;
inline constexpr uint16_t PrepositionalPhrase = 31;
inline constexpr uint16_t Adverb = 32;
inline constexpr uint16_t Preposition = 33;
inline constexpr uint16_t Conjunction = 34;
inline constexpr uint16_t Interjection = 35;
inline constexpr uint16_t None = 65535;
}  // namespace HighLevelPOS

// The table that CategoryInClass and CategoryHighLevelPOS read. Until a grammar installs its
// table every class is empty, so only the name rules place a symbol. The table must outlive its
// installation; installing null goes back to the empty table. Returns the table installed before.
const SymbolClassTable* InstallSymbolClassTable(const SymbolClassTable* table);
const SymbolClassTable& InstalledSymbolClassTable();

// Whether the symbol is in the class: listed in it (when checkFlag is set, only by an entry
// whose flag is set exactly when wantedFlag is), or placed there by the class's name rule.
// A class number outside the table and symbols of 15000 and above are in no class.
bool CategoryInClass(const SymbolClassTable& table, int classNumber, uint16_t symbol,
                     bool checkFlag = false, bool wantedFlag = false);
bool CategoryInClass(int classNumber, uint16_t symbol, bool checkFlag = false,
                     bool wantedFlag = false);

// The high-level part of speech of a symbol (27 to 35), or HighLevelPOS::None.
uint16_t CategoryHighLevelPOS(const SymbolClassTable& table, uint16_t symbol);
uint16_t CategoryHighLevelPOS(uint16_t symbol);
