// Comparisons, trimming, words, searching and packing of narrow and UTF-16 strings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "core/text/StringUtilities.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// Pins down the edge behaviour of the string helpers that narrow and UTF-16 text share. The main
// divide is that narrow functions treat only ASCII letters and ASCII white space specially and
// pass bytes of 0x80 and above through, while most wide ones follow Unicode; EqualsNoCaseAsciiWide
// is an exception. Most tests run a table of cases through one function or a family of related
// ones. The last test covers storing integers with the high byte first.
constexpr std::size_t npos = std::string_view::npos;

TEST(StringUtilities, EqualsNoCaseAscii) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"Hello", "hELLO", true},   {"the", "there", false}, {"", "", true},
      {"\xE9", "\xE9", true},     {"\xC9", "\xE9", false},  // 0x80 and above match only themselves
      {"@", "`", false},          {"[", "{", false},        // differ by 0x20 but are not letters
      {"a\0b"sv, "A\0B"sv, true}, {"a"sv, "a\0"sv, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsNoCaseAscii(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

// The wide comparison folds accented and Greek letters too. Both lengths must agree: three units
// of "abcdef" do not equal "ABCD".
TEST(StringUtilities, EqualsNoCaseWide) {
  EXPECT_TRUE(EqualsNoCaseWide(u"Stra\u00DFe", 6, u"STRA\u00DFE", -1));
  EXPECT_TRUE(EqualsNoCaseWide(u"\u00C9T\u00C9", 3, u"\u00E9t\u00E9", 3));
  EXPECT_TRUE(EqualsNoCaseWide(u"\u03A3", 1, u"\u03C3", -1));
  // a's length is taken as given, b's is counted when negative.
  EXPECT_TRUE(EqualsNoCaseWide(u"abcdef", 3, u"ABC", -1));
  EXPECT_FALSE(EqualsNoCaseWide(u"abcdef", 3, u"ABCD", -1));
  EXPECT_FALSE(EqualsNoCaseWide(u"abc", 3, u"ABCD", 3 + 1));
  EXPECT_TRUE(EqualsNoCaseWide(u"xyz", 0, u"", -1));
  EXPECT_FALSE(EqualsNoCaseWide(u"xyz", 0, u"x", -1));
  // A length of 0 for b is taken literally, so the "x" is not looked at; with -1 above it was
  // counted as 1.
  EXPECT_TRUE(EqualsNoCaseWide(u"xyz", 0, u"x", 0));
  EXPECT_FALSE(EqualsNoCaseWide(u"a", 1, u"b", 1));
}

TEST(StringUtilities, EqualsNoCaseAsciiWide) {
  EXPECT_TRUE(EqualsNoCaseAsciiWide(u"Word", u"wORD"));
  EXPECT_TRUE(EqualsNoCaseAsciiWide(u"", u""));
  EXPECT_FALSE(EqualsNoCaseAsciiWide(u"ab", u"abc"));
  EXPECT_FALSE(EqualsNoCaseAsciiWide(u"\u00C9", u"\u00E9"));  // only ASCII letters fold
  EXPECT_TRUE(EqualsNoCaseAsciiWide(u"\u00E9a", u"\u00E9A"));
  EXPECT_FALSE(EqualsNoCaseAsciiWide(u"@", u"`"));
}

// FindSuffixStart works from the lengths alone and does not compare: "README.TXT" and ".txt" give
// 10 - 4 = 6 although the case differs. It returns npos only when the suffix is longer than the
// text. An empty suffix starts at the end and always matches.
TEST(StringUtilities, SuffixTests) {
  struct Case {
    std::string_view s, suffix;
    std::size_t start;
    bool exact, noCase;
  };
  const Case cases[] = {
      {"README.TXT", ".txt", 6, false, true},
      {"notes.txt", ".txt", 5, true, true},
      {"a", "ab", npos, false, false},
      {"file.txt", "", 8, true, true},
      {"", "", 0, true, true},
      {"x.\xC9", ".\xE9", 1, false, false},
      {"ab", "ab", 0, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSuffixStart(c.s, c.suffix), c.start) << c.s << " / " << c.suffix;
    EXPECT_EQ(EndsWith(c.s, c.suffix), c.exact) << c.s << " / " << c.suffix;
    EXPECT_EQ(EndsWithNoCase(c.s, c.suffix), c.noCase) << c.s << " / " << c.suffix;
  }
}

// At most n characters are compared. If one text ends before the other within that limit, they
// differ, so "ab" and "abc" are unequal for n = 5.
TEST(StringUtilities, PrefixEqualsNoCase) {
  EXPECT_TRUE(PrefixEqualsNoCase("abc", "xyz", 0));
  EXPECT_TRUE(PrefixEqualsNoCase("ab", "AB", 5));  // both end together
  EXPECT_FALSE(PrefixEqualsNoCase("ab", "abc", 5));
  EXPECT_FALSE(PrefixEqualsNoCase("abc", "ab", 5));
  EXPECT_TRUE(PrefixEqualsNoCase("abcx", "ABCy", 3));
  EXPECT_FALSE(PrefixEqualsNoCase("abcx", "ABCy", 4));
  EXPECT_FALSE(PrefixEqualsNoCase("\xC9", "\xE9", 1));
}

TEST(StringUtilities, IsAllWhiteSpace) {
  EXPECT_TRUE(IsAllWhiteSpace(""));
  EXPECT_TRUE(IsAllWhiteSpace(" \t\n\v\f\r"));
  EXPECT_FALSE(IsAllWhiteSpace(" a "));
  EXPECT_FALSE(IsAllWhiteSpace("\xA0"));  // no-break space is not narrow white space
}

TEST(StringUtilities, FindSubstringAndChar) {
  struct Case {
    std::string_view haystack, needle;
    std::size_t position;
  };
  const Case cases[] = {
      {"hello", "", 5},  // an empty needle is found at the end, not at 0
      {"", "", 0},        {"", "a", npos},           {"hello", "l", 2},
      {"hello", "lo", 3}, {"hello", "hellos", npos}, {"abab", "ab", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSubstring(c.haystack, c.needle), c.position) << c.haystack << " / " << c.needle;
  }
  EXPECT_EQ(FindChar("hello", 'o'), 4u);
  EXPECT_EQ(FindChar("hello", 'z'), npos);
  // Searching for the zero character gives the length of the text, not npos.
  EXPECT_EQ(FindChar("hello", '\0'), 5u);
  EXPECT_EQ(FindChar("\xE9t\xE9", '\xE9'), 0u);
}

// The trims cut one end and leave the other untouched. NormalizeSpaces does not trim: each run of
// white space becomes one blank, also at the ends, so " \r\n" turns into " ".
TEST(StringUtilities, NarrowTrimsKeepHighBytes) {
  struct Case {
    std::string_view text, left, right, normalized;
  };
  const Case cases[] = {
      {"  \ta b \n", "a b \n", "  \ta b", " a b "},
      {"  one\t\ntwo ", "one\t\ntwo ", "  one\t\ntwo", " one two "},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
      {"", "", "", ""},
      {" \r\n", "", "", " "},
      {"word", "word", "word", "word"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeftNarrow(c.text), c.left) << c.text;
    EXPECT_EQ(TrimRightNarrow(c.text), c.right) << c.text;
    EXPECT_EQ(NormalizeSpaces(c.text), c.normalized) << c.text;
  }
}

// Unlike the narrow versions, these count the no-break space U+00A0 as white space, along with
// U+3000, U+2003 and the separators U+2028 and U+2029.
TEST(StringUtilities, WideTrimsUseUnicodeWhiteSpace) {
  struct Case {
    std::u16string_view text, left, right, normalized;
  };
  const Case cases[] = {
      {u"\u3000\u00A0 x y\u2028", u"x y\u2028", u"\u3000\u00A0 x y", u" x y "},
      {u"\u00A0a\t\u2003b ", u"a\t\u2003b ", u"\u00A0a\t\u2003b", u" a b "},
      {u"\u200Bz\u200B", u"\u200Bz\u200B", u"\u200Bz\u200B", u"\u200Bz\u200B"},  // not space
      {u"", u"", u"", u""},
      {u"\u2029", u"", u"", u" "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeftWide(c.text), c.left);
    EXPECT_EQ(TrimRightWide(c.text), c.right);
    EXPECT_EQ(NormalizeSpacesWide(c.text), c.normalized);
  }
}

// In contrast to NormalizeSpaces, this removes the runs at both ends and reports whether there
// were any. Text of nothing but blanks counts as leading only, so hadTrailing stays false.
// Upper-casing affects ASCII letters alone.
TEST(StringUtilities, NormalizeSpacesInPlace) {
  struct Case {
    std::string_view text;
    bool upper;
    std::string_view result;
    bool hadLeading, hadTrailing;
  };
  const Case cases[] = {
      {"  one\ttwo\n", false, "one two", true, true},
      {"  one\ttwo\n", true, "ONE TWO", true, true},
      {"   ", false, "", true, false},
      {"", true, "", false, false},
      {"a  \r\n b", false, "a b", false, false},
      {"\xE9t\xE9 x ", true, "\xE9T\xE9 X", false, true},
      {"\xA0 x", false, "\xA0 x", false, false},
  };
  for (const Case& c : cases) {
    std::string s(c.text);
    // Each flag starts as the opposite of what is expected, so a flag that is never written fails
    // the test.
    bool hadLeading = !c.hadLeading;
    bool hadTrailing = !c.hadTrailing;
    NormalizeSpacesInPlaceEx(s, c.upper, hadLeading, hadTrailing);
    EXPECT_EQ(s, c.result) << c.text;
    EXPECT_EQ(hadLeading, c.hadLeading) << c.text;
    EXPECT_EQ(hadTrailing, c.hadTrailing) << c.text;

    std::string plain(c.text);
    NormalizeSpacesInPlace(plain, c.upper);
    EXPECT_EQ(plain, c.result) << c.text;
  }
}

// Counts and positions beyond the end are clamped: 9 on a text of three gives all of it from the
// left and nothing from the right.
TEST(StringUtilities, WideLeftAndFrom) {
  EXPECT_EQ(WideLeft(u"abc", 2), u"ab");
  EXPECT_EQ(WideLeft(u"abc", 3), u"abc");
  EXPECT_EQ(WideLeft(u"abc", 9), u"abc");
  EXPECT_EQ(WideLeft(u"abc", 0), u"");
  EXPECT_EQ(WideFrom(u"abc", 1), u"bc");
  EXPECT_EQ(WideFrom(u"abc", 3), u"");
  EXPECT_EQ(WideFrom(u"abc", 9), u"");
}

// The number is the index at which conversion starts. From 1, "ab\0c" keeps its a and changes b
// and c, going on past the zero. A start at or beyond the length changes nothing.
TEST(StringUtilities, CaseConversionRunsPastZeroUnits) {
  std::string narrow("ab\0c\xE9"s);
  MakeUpperNarrow(narrow, 1);
  EXPECT_EQ(narrow, "aB\0C\xE9"s);
  MakeLowerNarrow(narrow);
  EXPECT_EQ(narrow, "ab\0c\xE9"s);
  MakeUpperNarrow(narrow, 5);
  MakeUpperNarrow(narrow, 50);
  EXPECT_EQ(narrow, "ab\0c\xE9"s);

  std::u16string wide(u"\u00E9a\0b\u03C3"s);
  MakeUpperWide(wide);
  EXPECT_EQ(wide, u"\u00C9A\0B\u03A3"s);
  // Index 2 is the zero unit, so the first two capitals stay and only B and the sigma become
  // small.
  MakeLowerWide(wide, 2);
  EXPECT_EQ(wide, u"\u00C9A\0b\u03C3"s);
  MakeLowerWide(wide, 99);
  EXPECT_EQ(wide, u"\u00C9A\0b\u03C3"s);
}

// The cursor is moved by each call and ends just behind the word returned. Leading blanks are
// skipped on the next call, so the third call runs to the terminator, and further calls stay there
// and return an empty word.
TEST(StringUtilities, NextWordStepsThroughWords) {
  const char text[] = "  first\tsecond  ";
  const char* cursor = text;
  EXPECT_EQ(NextWord(cursor), "first");
  EXPECT_EQ(cursor, text + 7);  // on the tab behind the word
  EXPECT_EQ(NextWord(cursor), "second");
  EXPECT_EQ(cursor, text + 14);
  EXPECT_EQ(NextWord(cursor), "");
  EXPECT_EQ(*cursor, '\0');
  EXPECT_EQ(NextWord(cursor), "");

  const char highBytes[] = "\xA0x\xA0 y";
  cursor = highBytes;
  EXPECT_EQ(NextWord(cursor), "\xA0x\xA0");
}

// Blanks after the last word are dropped, but those before it stay at the end of the rest: "one
// two  three  " leaves "one two  ".
TEST(StringUtilities, SplitLastWord) {
  struct Case {
    std::string_view text, word, rest;
  };
  // The literals with \xA0 are split in two because a following b would be read as another hex
  // digit.
  const Case cases[] = {
      {"one two  three  ", "three", "one two  "},
      {"single", "single", ""},
      {"   ", "", ""},
      {"", "", ""},
      {"a\xA0"
       "b c",
       "c",
       "a\xA0"
       "b "},
  };
  for (const Case& c : cases) {
    // Old content shows that the rest is overwritten even when it should be empty.
    std::string rest = "stale";
    EXPECT_EQ(SplitLastWord(rest, c.text), c.word) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

// Words are counted backwards from 0. An index past the first word gives an empty string.
TEST(StringUtilities, WordFromEnd) {
  EXPECT_EQ(WordFromEnd("one two three", 0), "three");
  EXPECT_EQ(WordFromEnd("one two three", 1), "two");
  EXPECT_EQ(WordFromEnd("one two three", 2), "one");
  EXPECT_EQ(WordFromEnd("one two three", 3), "");
  EXPECT_EQ(WordFromEnd("one two three", 40), "");
  EXPECT_EQ(WordFromEnd("  a \t b  ", 1), "a");
  EXPECT_EQ(WordFromEnd("", 0), "");
}

TEST(StringUtilities, BigEndianPacking) {
  std::array<uint8_t, 6> buffer{};
  // Writes at an odd offset, so no alignment is needed, and the zeros on either side show that
  // exactly four bytes are touched.
  PutU32BigEndian(buffer.data() + 1, 0x12345678u);
  EXPECT_EQ(buffer, (std::array<uint8_t, 6>{0, 0x12, 0x34, 0x56, 0x78, 0}));
  EXPECT_EQ(GetU32BigEndian(buffer.data() + 1), 0x12345678u);

  PutU16BigEndian(buffer.data(), 0xABCD);
  EXPECT_EQ(buffer[0], 0xAB);
  EXPECT_EQ(buffer[1], 0xCD);
  EXPECT_EQ(GetU16BigEndian(buffer.data()), 0xABCD);

  // The values include the extremes and one with only the top bit set.
  for (const uint32_t value : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x00FF00FFu}) {
    PutU32BigEndian(buffer.data(), value);
    EXPECT_EQ(GetU32BigEndian(buffer.data()), value);
  }
  // Each byte has its high bit set, so sign extension while combining them would spoil the result.
  const uint8_t high[] = {0xFF, 0xFE, 0xFD, 0xFC};
  EXPECT_EQ(GetU16BigEndian(high), 0xFFFEu);
  EXPECT_EQ(GetU32BigEndian(high), 0xFFFEFDFCu);
}

}  // namespace
