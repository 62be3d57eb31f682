// The suffix-pattern rewrite and the ending test of unknown words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/morphology/SuffixPattern.h"
#include "dictionary/unknown/UnknownWordEntries.h"

namespace {

// The rewrite's result, or nothing when it fails.
std::optional<std::string> Rewrite(const char* word, const char* ending, const char* replacement,
                                   int16_t minimumStem = 0, uint32_t outSize = 81) {
  std::string out(outSize + 8, '#');  // room past outSize shows any write beyond it
  if (!RewriteSuffixPattern(out.data(), outSize, word, replacement, ending, minimumStem)) {
    return std::nullopt;
  }
  EXPECT_EQ(out.find('\0') < outSize, true) << "terminator outside the buffer";
  EXPECT_EQ(out.substr(outSize), std::string(8, '#')) << "wrote past outSize";
  return std::string(out.c_str());
}

TEST(RewriteSuffixPattern, MatchesAndRewrites) {
  struct Case {
    const char* word;
    const char* ending;
    const char* replacement;
    std::optional<std::string> result;
  };
  const std::vector<Case> cases = {
      {"butt", "CC", "C", "but"},         // doubled consonant
      {"bust", "CC", "C", std::nullopt},  // two different consonants
      {"bust", "DD", "DD", "bust"},       // "D" does not bind
      {"butt", "DD", "", "bu"},
      {"seed", "VVd", "V", "se"},  // doubled vowel
      {"said", "VVd", "V", std::nullopt},
      {"said", "WWd", "W", "sa"},      // "W" copies the word's letter at its position
      {"day", "C", "", std::nullopt},  // "y" is no consonant
      {"day", "V", "", "da"},          // but a vowel
      {"RUNNING", "ing", "", "RUNN"},  // literal letters ignore case
      {"running", "ING", "", "runn"},
      {"making", "VCing", "VCe", "make"},
      {"cleaning", "VWCing", "VWC", "clean"},
      {"word", "", "", "word"},  // an empty ending keeps the word
      {"word", "", "s", "words"},
      {"word", "word", "", ""},               // the whole word may go
      {"o", "oo", "", std::nullopt},          // the ending is longer than the word
      {"caf\xC9", "\xE9", "", std::nullopt},  // bytes of 0x80 and above are not folded
      {"\xC9", "C", "", std::nullopt},
      {"bag", "g", "C", std::nullopt},    // "C" in the replacement was never bound
      {"bag", "g", "gDW", std::nullopt},  // "D" past the ending's length
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rewrite(c.word, c.ending, c.replacement), c.result)
        << c.word << " / " << c.ending << " -> " << c.replacement;
  }
}

TEST(RewriteSuffixPattern, MinimumStemAndOutputSize) {
  EXPECT_EQ(Rewrite("cacti", "Ci", "Cuses", 3), "cactuses");
  EXPECT_EQ(Rewrite("cacti", "Ci", "Cuses", 4), std::nullopt);  // the stem "cac" is too short
  EXPECT_EQ(Rewrite("a", "aa", "", -5), std::nullopt);          // never before the word's start
  EXPECT_EQ(Rewrite("abc", "c", "", -1), "ab");

  // The result and its terminator must fit.
  EXPECT_EQ(Rewrite("walked", "ed", "ing", 0, 8), "walking");
  EXPECT_EQ(Rewrite("walked", "ed", "ing", 0, 7), std::nullopt);
  EXPECT_EQ(Rewrite("a", "a", "", 0, 1), "");
  EXPECT_EQ(Rewrite("", "", "", 0, 0), std::nullopt);
}

TEST(RewriteSuffixPattern, NullArgumentsFail) {
  char out[16];
  EXPECT_FALSE(RewriteSuffixPattern(nullptr, 16, "word", "", "d", 0));
  EXPECT_FALSE(RewriteSuffixPattern(out, 16, nullptr, "", "d", 0));
  EXPECT_FALSE(RewriteSuffixPattern(out, 16, "word", nullptr, "d", 0));
  EXPECT_FALSE(RewriteSuffixPattern(out, 16, "word", "", nullptr, 0));
}

// The last-byte test may only refuse what the rewrite refuses: for every ending and every last
// byte it refuses, the rewrite of a word ending in that byte fails; and it refuses where the
// ending's last letter plainly cannot match.
TEST(SuffixPatternMayEndWith, RefusesOnlyWhatTheRewriteRefuses) {
  const std::vector<const char*> endings = {"CC", "VVd", "WWd", "Vlling", "Ci",
                                            "DV", "oes", "Y",   ""};
  for (const char* ending : endings) {
    for (int byte = 1; byte < 256; ++byte) {
      const char last = static_cast<char>(byte);
      if (SuffixPatternMayEndWith(ending, last)) continue;
      for (const char* stem : {"tallo", "bu", "sai", "xyzzyd", "tal"}) {
        const std::string word = std::string(stem) + last;
        EXPECT_FALSE(Rewrite(word.c_str(), ending, "x").has_value()) << ending << " " << word;
      }
    }
  }
  EXPECT_FALSE(SuffixPatternMayEndWith("oes", 't'));
  EXPECT_TRUE(SuffixPatternMayEndWith("oes", 'S'));
  EXPECT_FALSE(SuffixPatternMayEndWith("Ci", 'y'));
  EXPECT_TRUE(SuffixPatternMayEndWith("DC", 'B'));
  EXPECT_FALSE(SuffixPatternMayEndWith("WV", 'b'));
  EXPECT_TRUE(SuffixPatternMayEndWith("", 'q'));
}

TEST(WordEndsWith, CapitalsOfTheWordMatch) {
  struct Case {
    const char* word;
    const char* suffix;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"books", "s", true},
      {"BOOKS", "s", true},
      {"ThINGS", "ings", true},
      {"books", "S", false},  // one-way: a capital suffix needs a capital in the word
      {"book", "s", false},
      {"s", "ss", false},  // the suffix is longer than the word
      {"word", "", true},
      {"", "", true},
      {"caf\xC9", "\xE9", false},  // no folding above ASCII
      {"caf\xE9", "\xE9", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordEndsWith(c.word, c.suffix), c.ends) << c.word << " / " << c.suffix;
  }
  EXPECT_FALSE(WordEndsWith(nullptr, "s"));
  EXPECT_FALSE(WordEndsWith("s", nullptr));
}

}  // namespace
