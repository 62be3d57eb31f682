/*
 * Decides which classes a grammar symbol belongs to and, from that, its part of speech. The lookup
 * first searches the class's entries in a table, then falls back on rules over the symbol's name.
 * The part-of-speech functions walk an ordered row list through the same lookup. The overloads
 * without a table parameter read one shared atomic pointer, which starts at a built-in empty table
 * and is replaced by installing another.
 */
#include "translator/matching/SymbolClasses.h"

#include <atomic>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"

namespace {

class EmptySymbolClassTable : public SymbolClassTable {
 public:
  std::span<const Entry> ClassEntries(int) const override { return {}; }
};

// Stands in whenever no table is installed, so the shared pointer is never null and can be
// dereferenced unchecked.
const EmptySymbolClassTable kEmptyTable;
std::atomic<const SymbolClassTable*> installedTable{&kEmptyTable};

// A symbol without a name becomes the empty view, which equals no row name and has no numbered
// prefix, so callers need no null test.
std::string_view NameOf(uint16_t symbol) {
  const char* name = GrammarSymbolName(symbol);
  return name == nullptr ? std::string_view() : std::string_view(name);
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The name begins with prefix and two ASCII digits follow it.
bool HasNumberedPrefix(std::string_view name, std::string_view prefix) {
  // The size test comes first so that both digit reads stay in range: "VT1" fails on length,
  // "VT10" passes, and so does "VT10A", since text after the digits is ignored.
  return name.size() >= prefix.size() + 2 && name.substr(0, prefix.size()) == prefix &&
         IsAsciiDigit(name[prefix.size()]) && IsAsciiDigit(name[prefix.size() + 1]);
}

bool IsNumberedVerbName(std::string_view name) {
  return HasNumberedPrefix(name, "VI") || HasNumberedPrefix(name, "VT");
}

bool IsNumberedAdjectiveName(std::string_view name) {
  // The prefix must stand at the start of the name, so "HOWADJ10" is not caught by "ADJ" and needs
  // its own test.
  return HasNumberedPrefix(name, "ADJ") || HasNumberedPrefix(name, "HOWADJ") ||
         HasNumberedPrefix(name, "HOW2ADJ");
}

bool InClassByName(int classNumber, uint16_t symbol) {
  const std::string_view name = NameOf(symbol);
  switch (classNumber) {
    case 14:
    case 19:
      return IsNumberedVerbName(name);
    case 15:
      return IsNumberedAdjectiveName(name);
    case 37:
      return name == "AUX";
    case 38:
      return name == "CONJ";
    default:
      return false;
  }
}

struct HighLevelRow {
  uint16_t code;
  const char* name;  // null: the row matches by class only
};

// Searched in this order; the name of a row wins over the class of a later row.
constexpr HighLevelRow kHighLevelRows[] = {
    {HighLevelPOS::Noun, nullptr},       {HighLevelPOS::Verb, nullptr},
    {HighLevelPOS::None, "ADJUNCT"},     {HighLevelPOS::Adjective, "ADJ"},
    {HighLevelPOS::Auxiliary, "AUX"},    {HighLevelPOS::PrepositionalPhrase, nullptr},
    {HighLevelPOS::Adverb, "ADV"},       {HighLevelPOS::Preposition, "PREP"},
    {HighLevelPOS::Conjunction, "CONJ"}, {HighLevelPOS::Interjection, "INTERJ"},
};

}  // namespace

const SymbolClassTable* InstallSymbolClassTable(const SymbolClassTable* table) {
  const SymbolClassTable* previous =
      installedTable.exchange(table == nullptr ? &kEmptyTable : table);
  // The built-in table is reported as null, so handing the result back to this function restores
  // the earlier state in either case.
  return previous == &kEmptyTable ? nullptr : previous;
}

const SymbolClassTable& InstalledSymbolClassTable() { return *installedTable.load(); }

bool CategoryInClass(const SymbolClassTable& table, int classNumber, uint16_t symbol,
                     bool checkFlag, bool wantedFlag) {
  if (symbol >= kFirstAnonymousSymbol) return false;
  if (classNumber < 0 || classNumber >= SymbolClassTable::kClassCount) return false;
  // The binary search relies on entries sorted by symbol and, within one symbol, on entries with
  // flag 0 standing before those with a set flag.
  const std::span<const SymbolClassTable::Entry> entries = table.ClassEntries(classNumber);
  size_t lo = 0;
  size_t hi = entries.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const SymbolClassTable::Entry& entry = entries[mid];
    if (entry.symbol == symbol) {
      if (!checkFlag) return true;
      if ((entry.flag != 0) == wantedFlag) return true;
      // An entry of the same symbol with the other flag may sit on the wanted side.
      if (wantedFlag) {
        // With entries (5, 0) and (5, 1) and a set flag wanted, meeting (5, 0) moves the search
        // right to (5, 1); with a clear flag wanted, meeting (5, 1) moves it left.
        lo = mid + 1;
      } else {
        hi = mid;
      }
    } else if (entry.symbol < symbol) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Reached when no listed entry fits, also when the symbol is listed but only with the other
  // flag; the name rule takes no account of flags.
  return InClassByName(classNumber, symbol);
}

bool CategoryInClass(int classNumber, uint16_t symbol, bool checkFlag, bool wantedFlag) {
  return CategoryInClass(InstalledSymbolClassTable(), classNumber, symbol, checkFlag, wantedFlag);
}

uint16_t CategoryHighLevelPOS(const SymbolClassTable& table, uint16_t symbol) {
  const std::string_view name = NameOf(symbol);
  for (const HighLevelRow& row : kHighLevelRows) {
    if (row.name != nullptr && name == row.name) return row.code;
    // The "ADJUNCT" row has no class to search. Its name ends the walk with None before the
    // adjective class is tried, but a symbol listed as a noun or verb has already returned by
    // then.
    if (row.code != HighLevelPOS::None && CategoryInClass(table, row.code, symbol)) return row.code;
  }
  // Numbered names are tried last, so a class listing wins: "VI10" listed in class 27 is a noun,
  // and unlisted it is a verb.
  if (IsNumberedVerbName(name)) return HighLevelPOS::Verb;
  if (IsNumberedAdjectiveName(name)) return HighLevelPOS::Adjective;
  return HighLevelPOS::None;
}

uint16_t CategoryHighLevelPOS(uint16_t symbol) {
  // The pointer is loaded once here, so one call uses the same table for every row even if another
  // is installed meanwhile.
  return CategoryHighLevelPOS(InstalledSymbolClassTable(), symbol);
}
