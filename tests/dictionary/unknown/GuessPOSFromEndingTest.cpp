// The word-class guess from word endings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/unknown/GuessPOSFromEnding.h"

namespace {

constexpr uint16_t kAdj = kWordClassAdjective;
constexpr uint16_t kAdv = kWordClassAdverb;
constexpr uint16_t kNoun = kWordClassNoun;
constexpr uint16_t kVerb = kWordClassVerb;

struct Case {
  std::string word;
  uint16_t mask;
  std::optional<std::string> base;
};

TEST(GuessPOSFromEnding, Table) {
  const std::vector<Case> cases = {
      {"making", kVerb, "make"},          // "VCing" to "VCe"
      {"cleaning", kVerb, "clean"},       // "VWCing" to "VWC"
      {"running", kVerb, "runn"},         // plain "ing"; no dictionary to undouble it
      {"identifies", kVerb, "identify"},  // "ies" to "y", then "ify"
      {"realizes", kVerb, "realize"},     // "s", then "ize"
      {"paintings", kNoun, "painting"},   // "ings" to "ing"
      {"studies", 0, std::nullopt},       // no stem ends in a fitting class suffix
      {"books", 0, std::nullopt},
      {"flies", 0, std::nullopt},          // "fly" ends in the adverb suffix "ly", no fit
      {"happiness", kNoun, std::nullopt},  // the word itself ends in "ness"
      {"quickly", kAdv, std::nullopt},
      {"organize", kVerb, std::nullopt},
      {"ATOMIC", kAdj, std::nullopt},  // class suffixes also match capitals
      {"Titanic", kAdj, std::nullopt},
      {"agreed", kNoun, std::nullopt},  // "eed" stays "eed"
      {"hoped", kVerb, "hope"},         // "VCed" to "VCe"
      {"cried", kVerb, "cry"},          // "ied" to "y"
      {"walked", kVerb, "walk"},        // plain "ed"
      {"CRIED", kVerb, "CRy"},          // literal letters match any case; replacements stay
      {"zzz", 0, std::nullopt},
      {"", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    uint16_t mask = 0xFFFF;
    std::optional<std::string> base = "stale";
    GuessPOSFromEnding(c.word.c_str(), mask, base);
    EXPECT_EQ(mask, c.mask) << c.word;
    EXPECT_EQ(base, c.base) << c.word;
  }
}

// The stemmed word and its terminator must fit 81 bytes.
TEST(GuessPOSFromEnding, LongWords) {
  struct LongCase {
    std::string word;
    uint16_t mask;
    std::optional<std::string> base;
  };
  const std::vector<LongCase> cases = {
      {std::string(78, 'x') + "ly", kAdv, std::nullopt},  // 80 bytes: fits
      {std::string(79, 'x') + "ly", 0, std::nullopt},     // 81 bytes: no room for the terminator
      // 82 bytes, but "ies" to "y" leaves 80.
      {std::string(77, 'x') + "ifies", kVerb, std::string(77, 'x') + "ify"},
      {std::string(200, 'a') + "ing", 0, std::nullopt},  // no rule shortens it enough
  };
  for (const LongCase& c : cases) {
    uint16_t mask = 0xFFFF;
    std::optional<std::string> base;
    GuessPOSFromEnding(c.word.c_str(), mask, base);
    EXPECT_EQ(mask, c.mask) << c.word.size();
    EXPECT_EQ(base, c.base) << c.word.size();
  }
}

TEST(GuessPOSFromEnding, NullWordGetsNothing) {
  uint16_t mask = 0xFFFF;
  std::optional<std::string> base = "stale";
  GuessPOSFromEnding(nullptr, mask, base);
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(base, std::nullopt);
}

}  // namespace
