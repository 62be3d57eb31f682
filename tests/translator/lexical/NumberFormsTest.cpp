/*
 * Runs tables of short strings through free text predicates and compares each answer with a stored
 * expectation. The predicates are independent, so one string may count as several forms at once,
 * and ordinals also hand back their number part through an output string.
 */
#include <gtest/gtest.h>

#include <string>

#include "translator/lexical/NumberForms.h"

namespace {

struct FormCase {
  const char* text;
  bool digitsHyphenDigits;
  bool year;
  bool decimal;
};

TEST(NumberFormsTest, NumberTextTests) {
  // The year range is pinned at both ends: 1001 and 2200 pass, while 1000 and 2201 fail. A longer
  // text can also pass as a year, as "1999-2000" and "2003/12/25" do, but "12/25/2003" does not.
  const FormCase cases[] = {
      {"1999", false, true, true},
      {"2201", false, false, true},
      {"1000", false, false, true},
      {"1001", false, true, true},
      {"2200", false, true, true},
      {"1,000.5", false, false, true},
      {"-5", false, false, false},
      {"5-", false, false, false},
      {"1999-2000", true, true, true},
      {"12/25/2003", false, false, true},
      {"2003/12/25", false, true, true},
      {"1-2-3", false, false, true},
      {"99999999999999999999", false, false, true},
      {"", false, false, false},
      {"12a", false, false, false},
      {"\xB9"
       "999",
       false, false, false},  // superscript one is no digit
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDigitsHyphenDigits(c.text), c.digitsHyphenDigits);
    EXPECT_EQ(IsYearNumber(c.text), c.year);
    EXPECT_EQ(IsDecimalNumber(c.text), c.decimal);
  }
}

TEST(NumberFormsTest, OrdinalsGiveTheirNumberPart) {
  // "th" is accepted after 21 and "st" after 11, while "21nd" and "4st" below are refused.
  const std::pair<const char*, const char*> passing[] = {
      {"21st", "21"}, {"21th", "21"}, {"2nd", "2"},
      {"3RD", "3"},   {"11st", "11"}, {"1,000th", "1,000"},
  };
  for (const auto& [text, number] : passing) {
    std::string part;
    EXPECT_TRUE(IsOrdinalNumber(text, &part)) << text;
    EXPECT_EQ(part, number) << text;
  }
  for (const char* text : {"th", "21nd", "4st", "x5th", "5 th", ""}) {
    // The preset value proves that a refused text leaves the output string untouched.
    std::string part = "unchanged";
    EXPECT_FALSE(IsOrdinalNumber(text, &part)) << text;
    EXPECT_EQ(part, "unchanged");
  }
}

TEST(NumberFormsTest, InitialSequences) {
  EXPECT_TRUE(IsInitialSequenceText("U.S", true));
  EXPECT_TRUE(IsInitialSequenceText("U.S.A", true));
  EXPECT_FALSE(IsInitialSequenceText("U.S", false));
  EXPECT_FALSE(IsInitialSequenceText("U.S.", true));
  EXPECT_FALSE(IsInitialSequenceText("e.g", true));
  EXPECT_FALSE(IsInitialSequenceText("U", true));
  EXPECT_FALSE(IsInitialSequenceText("US", true));
  EXPECT_FALSE(IsInitialSequenceText("U.SA", true));
}

TEST(NumberFormsTest, CountsOnlyAsciiDigits) {
  EXPECT_EQ(CountAsciiDigits("3-year"), 1);
  EXPECT_EQ(CountAsciiDigits("10-20"), 4);
  EXPECT_EQ(CountAsciiDigits("\xB2\xB3"), 0);
}

}  // namespace
