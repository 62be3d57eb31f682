// The fixed tables of parse scoring: feature weights, the function symbols, the phrase-ending
// categories, the comma-list rows, square roots and capitalisation values.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "grammar/FragmentTable.h"  // the fragment costs

// Rows of the score feature table, in the order the item score adds them.
enum ScoreFeatureRow : uint8_t {
  kRulepRow = 0,
  kSbalRow,
  kDictpRow,
  kDictp2Row,
  kCapsRow,
  kSelresRow,
  kNselresRow,
  kDistRow,
  kUsertotRow,
  kScoreFeatureRowCount
};

struct ScoreFeatureRowInfo {
  const char* name;
  float weight;
};

// The nine named features with their weights (nearest floats to the decimal values). Here, not
// behind a call: every item of every parse forest reads several weights.
inline constexpr std::array<ScoreFeatureRowInfo, kScoreFeatureRowCount> kScoreFeatureRows{{
    {"rulep", 0.178f},
    {"sbal", 0.0123f},
    {"dictp", 0.092f},
    {"dictp2", 0.088f},
    {"caps", 0.034f},
    {"selres", 0.16f},
    {"nselres", 0.01f},
    {"dist", 0.022f},
    {"usertot", 0.11f},
}};
const std::array<ScoreFeatureRowInfo, kScoreFeatureRowCount>& ScoreFeatureTable();
constexpr float ScoreFeatureWeight(ScoreFeatureRow row) { return kScoreFeatureRows[row].weight; }

// The process-wide learning factor from which a sentence's user-learning weight derives.
inline constexpr float kLearningFactor = 0.11f;

// The 107 function symbols by name, in ascending symbol-code order (two names appear twice).
std::span<const std::string_view> FunctionSymbolNames();
// The function symbols, one bit per code (a name the symbol list lacks is left out).
const std::bitset<0x10000>& FunctionSymbolBits();
// Whether a symbol code is a function symbol.
bool IsFunctionSymbol(uint32_t symbol);

// The ten categories that end a phrase, in the order they are tested; the first one is the comma.
std::span<const std::string_view> PhraseEndingCategoryNames();

// One row of the comma-list check: the list member's symbol, the derivation's symbol when it has
// item flag 0x04, or the derivation's symbol in any case.
struct CommaListRow {
  std::string_view member;
  std::string_view flaggedResult;
  std::string_view listResult;
};
std::span<const CommaListRow> CommaListRows();

// The rows' symbols as codes (0xFFFFFFFF for a name the symbol list lacks), looked up once.
struct CommaListCodes {
  uint32_t member;
  uint32_t flaggedResult;
  uint32_t listResult;
};
std::span<const CommaListCodes> CommaListRowCodes();

// The fragment rows' symbols as codes, in row order, looked up once.
std::span<const uint32_t> FragmentTableCodes();

// sqrt(i) for i from 0 to 24 as floats.
inline constexpr size_t kSquareRootCount = 25;
float SquareRootOf(size_t i);

// Capitalisation value of a capitalised word by the cell flags 0x2, 0x4 and 0x8 (index bit 2 is
// 0x2, bit 1 is 0x4, bit 0 is 0x8).
float CapsTableValue(bool capitalisedInText, bool dictionaryCapitalised, bool dictionaryLowerCase);
