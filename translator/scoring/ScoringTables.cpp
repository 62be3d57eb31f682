// Transcribed scoring tables and their look-ups.
#include "translator/scoring/ScoringTables.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"

namespace {

// Holds the fixed tables of the scoring and turns their symbol names into grammar codes. Each set
// of codes is built on first use and then kept, so scoring compares numbers instead of searching
// names. A name the grammar lacks is left out of the function-symbol bits, but keeps its row in
// the code lists as 0xFFFFFFFF, so rows and codes stay in step.
constexpr std::string_view kFunctionSymbols[] = {
    "BUT",
    "CLOSEQ",
    "CMA",
    "NCOMP",
    "OPENQ",
    "PREP",
    "VPI",
    "CMAHyph",
    "S02",
    "S02b",
    "S03",
    "S04",
    "PLUS",
    "OPENPAREN",
    "OPENPARENhtml",
    "CLOSEPAREN",
    "CLOSEPARENhtml",
    "HYPHEN",
    "PLUSandorbut",
    "PLUSandorbut",
    "ETC",
    "PRD",
    "ORDINALHYPH",
    "PLUSandor",
    "ORDINALHYPHNOUN",
    "NUMHYPHMEASURE",
    "PREPcum",
    "NUMHYPH",
    "PLUS2",
    "XCO",
    "NUMBERHyphPlus",
    "more",
    "most",
    "BULLET",
    "Side",
    "OR",
    "NEITHER",
    "NOR",
    "NOR",
    "IF",
    "DASH",
    "BUTNEG",
    "PREP3",
    "CONJ",
    "CONJinitial",
    "AS",
    "CONJbefore",
    "CONJafter",
    "CONJ2",
    "HOWEVER",
    "CONJWHETHER",
    "ELLIPCONJ",
    "Ago",
    "and_a_half",
    "and_a_quarter",
    "PREP8",
    "FIRST",
    "NEXT",
    "SECOND",
    "PREPGR",
    "THEREFORE2",
    "NPhtml",
    "PHANTOMPUNCT",
    "COLON",
    "OPENPARENcurly",
    "CLOSEPARENcurly",
    "ENDTITLE2Human",
    "ENDTITLE2State",
    "ENDTITLEHuman",
    "ENDTITLEInc",
    "PREDET-ALL",
    "QMARK",
    "EXMRK",
    "TITLEHuman",
    "TITLEPlace",
    "TITLEInc",
    "SEMICOLON",
    "THREEDOTS",
    "PREDETone",
    "PREDET",
    "PREDETsgpl",
    "INTERJ",
    "CRPERIOD",
    "THEN",
    "XCO3",
    "TITLEHumanpl",
    "AMPM_0",
    "AMPM",
    "oclock",
    "past",
    "quarter",
    "minutes",
    "before",
    "and_three_quarters",
    "PREP4",
    "PREP2",
    "TAG",
    "AorB",
    "SCONJ",
    "XCONJ",
    "XBE",
    "please",
    "INTERJ2",
    "INTERJ3",
    "ENDofS",
    "NOTTHAT",
    "better",
};
// Counts entries, not distinct names: NOR and PLUSandorbut stand twice, which makes no difference
// to the bits set from them.
static_assert(std::size(kFunctionSymbols) == 107);

constexpr std::string_view kPhraseEndings[] = {
    "CMA", "PRD", "ETC", "QMARK", "EXMRK", "CRPERIOD", "COLON", "SEMICOLON", "DASH", "CLOSEPAREN",
};

constexpr CommaListRow kCommaListRows[] = {
    {"NP", "NP", "NP_CommaList"},
    {"N1", "N1", "NP_CommaList"},
    {"N2", "N2", "N2_CommaList"},
};

// Indexed by (0x2 set) << 2 | (0x4 set) << 1 | (0x8 set).
constexpr float kCapsValues[8] = {-5.0f, 40.0f, 0.0f, -1.5f, -10.0f, 8.0f, -10.0f, -10.0f};

}  // namespace

const std::bitset<0x10000>& FunctionSymbolBits() {
  static const std::bitset<0x10000> bits = [] {
    std::bitset<0x10000> out;
    for (std::string_view name : kFunctionSymbols) {
      const int code = FindGrammarSymbol(name);
      // A missing name gives a negative code, which the cast would turn into the bit of some
      // unrelated symbol.
      if (code >= 0) out.set(static_cast<uint16_t>(code));
    }
    return out;
  }();
  return bits;
}

namespace {

// Filled during this file's static initialisation, so static initialisers in other files must not
// rely on SquareRootOf.
const std::array<float, kSquareRootCount> kSquareRoots = [] {
  std::array<float, kSquareRootCount> roots{};
  for (size_t i = 0; i < roots.size(); ++i) roots[i] = static_cast<float>(std::sqrt(double(i)));
  return roots;
}();

}  // namespace

const std::array<ScoreFeatureRowInfo, kScoreFeatureRowCount>& ScoreFeatureTable() {
  return kScoreFeatureRows;
}

std::span<const std::string_view> FunctionSymbolNames() { return kFunctionSymbols; }

bool IsFunctionSymbol(uint32_t symbol) {
  // The range test comes first because std::bitset::test throws past its size; 0xFFFFFFFF, the
  // code of a missing symbol, is thus simply no function symbol.
  return symbol <= 0xFFFF && FunctionSymbolBits().test(symbol);
}

std::span<const std::string_view> PhraseEndingCategoryNames() { return kPhraseEndings; }

std::span<const CommaListRow> CommaListRows() { return kCommaListRows; }

namespace {

uint32_t SymbolCode(std::string_view name) {
  const int code = FindGrammarSymbol(name);
  return code < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(code);
}

}  // namespace

std::span<const CommaListCodes> CommaListRowCodes() {
  static const auto codes = [] {
    std::array<CommaListCodes, std::size(kCommaListRows)> out{};
    for (size_t i = 0; i < out.size(); ++i) {
      const CommaListRow& row = kCommaListRows[i];
      // Codes stand in the order of the name rows, so one index serves both spans.
      out[i] = {SymbolCode(row.member), SymbolCode(row.flaggedResult), SymbolCode(row.listResult)};
    }
    return out;
  }();
  return codes;
}

std::span<const uint32_t> FragmentTableCodes() {
  static const auto codes = [] {
    const std::span<const FragmentRow> rows = FragmentTable();
    std::vector<uint32_t> out(rows.size());
    // Entry i belongs to row i of FragmentTable(), so missing symbols must not be dropped here.
    for (size_t i = 0; i < out.size(); ++i) out[i] = SymbolCode(rows[i].symbol);
    return out;
  }();
  return codes;
}

// An index of kSquareRootCount or more throws std::out_of_range.
float SquareRootOf(size_t i) { return kSquareRoots.at(i); }

float CapsTableValue(bool capitalisedInText, bool dictionaryCapitalised, bool dictionaryLowerCase) {
  // The weights 4, 2 and 1 must match the order of kCapsValues. Capitalised in the text with only
  // a lower-case dictionary form gives 4 + 1 = 5, which reads 8; the lower-case form alone gives
  // 1, which reads 40.
  return kCapsValues[(capitalisedInText ? 4 : 0) | (dictionaryCapitalised ? 2 : 0) |
                     (dictionaryLowerCase ? 1 : 0)];
}
