// Learning keys made from a fine part of speech and a paraphrase, and the scrambling of their
// feature texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LearningPairs.h"
#include "core/text/WideNarrow.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/learning/MakeLearningKey.h"

namespace {

// The text as it stands before scrambling.
std::u16string Unscrambled(const std::u16string& scrambled) {
  std::u16string text = scrambled;
  for (char16_t& unit : text) unit = static_cast<char16_t>(unit - kFeatureScrambleAddend);
  return text;
}

TEST(MakeLearningKey, BuildsTheThreeFieldsFromTheEntry) {
  struct Case {
    const char* what;
    std::string headword;
    int16_t symbol;
    FinePOSCodes codes;
    int32_t translationKey;
    std::u16string sourceText;
    std::u16string features;  // before scrambling
    std::u16string translation;
  };
  const Case cases[] = {
      {"lower-case codes joined by slashes", "run", 22, FinePOSCodes::Make("abc", "de", "f"), 7,
       u"runabc/de/f", u"N/abc", u"7"},
      {"codes not beginning with a-z are left out", "run", 22,
       FinePOSCodes::Make("Abc", "9x", "#y"), 0, u"run", u"N/Abc", u"0"},
      {"only the kept codes are joined", "run", 22, FinePOSCodes::Make("P", "ab", "cd"), -5,
       u"runab/cd", u"N/P", u"-5"},
      {"an empty first code still gives the slash", "run", 22, FinePOSCodes::Make("", "x", ""),
       2147483647, u"runx", u"N/", u"2147483647"},
      {"no codes at all", "run", 22, FinePOSCodes{}, INT32_MIN, u"run", u"N/", u"-2147483648"},
      {"a first byte above 0x7F is no lower-case letter", "run", 22,
       FinePOSCodes::Make("\xE9t", "{x", "`y"), 1, u"run", u"N/\u00E9t", u"1"},
      {"code page 1252 text is widened",
       "ca\xF1"
       "a \x80",
       16, FinePOSCodes::Make("z\x99"), 3, u"ca\u00F1a \u20ACz\u2122", u"<de>/z\u2122", u"3"},
      {"a symbol name in code page 1252", "x", 1807, FinePOSCodes{}, 4, u"x",
       u"NE\u00ED]\u00ED]G-ADV/", u"4"},
      {"a symbol beyond the names gives its number", "x", 15001, FinePOSCodes::Make("q"), 5, u"xq",
       u"15001/q", u"5"},
      {"so does a negative one", "x", -3, FinePOSCodes{}, 6, u"x", u"-3/", u"6"},
  };
  const Dictionary_EX dictionary = MakeTemporaryDictionary();
  for (const Case& c : cases) {
    const LearningPair pair =
        AddLearningPair(dictionary, c.headword, c.symbol, c.codes, c.translationKey);
    const LearningKey key = MakeLearningKey(pair.fine, pair.paraphrase);
    EXPECT_EQ(key.SourceText, c.sourceText) << c.what;
    EXPECT_EQ(Unscrambled(key.SourceFeatures), c.features) << c.what;
    EXPECT_EQ(key.SourceFeatures, ScrambleFeatureText(c.features)) << c.what;
    EXPECT_EQ(key.TranslationKey, c.translation) << c.what;
  }
}

// Files written earlier hold the scrambled texts, so the addend is part of the format.
TEST(MakeLearningKey, ScramblingAddsTheFixedAddend) {
  EXPECT_EQ(ScrambleFeatureText(u"N/"), u"\u014E\u012F");
  EXPECT_EQ(ScrambleFeatureText(u"VT07/"), u"\u0156\u0154\u0130\u0137\u012F");
  EXPECT_EQ(ScrambleFeatureText(u""), u"");
}

TEST(MakeLearningKey, ScrambledFeatureTextsAreAlwaysPlainXmlCharacters) {
  // Every unit that widening a code page 1252 byte can give lands on a character XML keeps as
  // it is: no control character, no white space, no surrogate.
  for (int byte = 1; byte < 256; ++byte) {
    const char narrow[] = {static_cast<char>(byte), '\0'};
    const std::u16string wide = NarrowToWideString(narrow);
    ASSERT_EQ(wide.size(), 1u) << byte;
    const char16_t scrambled = ScrambleFeatureText(wide)[0];
    EXPECT_EQ(scrambled, wide[0] + kFeatureScrambleAddend) << byte;
    EXPECT_GE(scrambled, 0x0101) << byte;
    EXPECT_LE(scrambled, 0x2222) << byte;
  }
  // Units no code page 1252 text gives would leave the XML range when shifted; they stay.
  EXPECT_EQ(ScrambleFeatureText(u"\uD6FF"), u"\uD7FF");
  std::u16string kept = u"\uD700\U0001F600\uE000\uFEFF\uFFFD";
  kept += char16_t{0xDC00};
  EXPECT_EQ(ScrambleFeatureText(kept), kept);
}

}  // namespace
