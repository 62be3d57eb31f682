// The ASCII-only case-folding comparisons that dictionary order depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/CaseFolding.h"

using namespace std::string_view_literals;

namespace {

int CompareViews(std::string_view a, std::string_view b) {
  return CompareRangesNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

struct CompareCase {
  std::string_view a;
  std::string_view b;
  int ranges;    // CompareRangesNoCase over the whole texts
  int strnicmp;  // StrNICmpAscii with n past both ends
};

const CompareCase kCompareCases[] = {
    {"Apple", "apple", 0, 0},
    {"app", "apple", -1, -'l'},  // ranges: shorter first; C strings: minus b's byte
    {"apple", "app", 1, 'l'},
    {"b", "A", 1, 1},  // 0x62 - 0x61
    {"", "", 0, 0},
    {"", "B", -1, -'B'},         // b's byte is not folded when a ends
    {"Zulu", "alpha", 25, 25},   // 'z' - 'a': capitals sort as small letters
    {"_", "A", -2, -2},          // 0x5F - 0x61, not 0x5F - 0x41
    {"@", "`", -32, -32},        // 0x40 and 0x60 are not letters
    {"\xC9", "\xE9", -32, -32},  // bytes of 0x80 and above are not folded
    {"x\xC9t\xC9", "X\xE9T\xE9", -32, -32},
    {"\xE9", "z", 0xE9 - 'z', 0xE9 - 'z'},  // unsigned: high bytes sort after ASCII
};

TEST(CaseFolding, ComparisonsFoldOnlyAsciiCapitals) {
  for (const CompareCase& c : kCompareCases) {
    const std::string a(c.a);
    const std::string b(c.b);
    EXPECT_EQ(CompareViews(c.a, c.b), c.ranges) << '"' << a << "\" vs \"" << b << '"';
    EXPECT_EQ(StrNICmpAscii(a.c_str(), b.c_str(), 100), c.strnicmp)
        << '"' << a << "\" vs \"" << b << '"';
  }
}

TEST(CaseFolding, RangesNeedNoTerminator) {
  EXPECT_EQ(CompareViews("a\0b"sv, "A\0c"sv), -1);
  EXPECT_EQ(CompareViews("a\0"sv, "a"sv), 1);
  const char text[] = "applesauce";
  const char unterminated[] = {'A', 'P', 'P', 'L', 'E'};
  EXPECT_EQ(CompareRangesNoCase(text, text + 5, unterminated, unterminated + 5), 0);
}

TEST(CaseFolding, StrNICmpAsciiStopsAfterNBytes) {
  EXPECT_EQ(StrNICmpAscii("ABC", "abd", 2), 0);
  EXPECT_EQ(StrNICmpAscii("ABC", "abd", 3), -1);
  EXPECT_EQ(StrNICmpAscii("xyz", "abc", 0), 0);
  EXPECT_EQ(StrNICmpAscii("Ab", "aBc", 2), 0);
  // A headword shorter than a prefix never matches it.
  EXPECT_NE(StrNICmpAscii("ap", "app", 3), 0);
}

TEST(CaseFolding, SortOrderOfDictionaryKeys) {
  std::vector<std::string> keys = {"zoo", "\xC9t\xE9", "Apple", "_under", "app", "B", "a b"};
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return CompareViews(a, b) < 0;
  });
  const std::vector<std::string> expected = {"_under", "a b", "app",      "Apple",
                                             "B",      "zoo", "\xC9t\xE9"};
  EXPECT_EQ(keys, expected);
}

struct CompatibleCase {
  const char* entry;
  const char* word;
  bool compatible;
};

const CompatibleCase kCompatibleCases[] = {
    {"Paris", "paris", true},
    {"Paris", "Paris", true},
    {"PARIS", "pArIs", true},
    {"paris", "Paris", false},  // one-way: a capital in the word needs a capital in the entry
    {"Paris", "parisian", false},
    {"Paris", "pari", false},
    {"", "", true},
    {"", "a", false},
    {"A-1", "a-1", true},
    {"@", "`", false},
    {"\xC9t\xE9", "\xE9t\xE9", false},
};

TEST(CaseFolding, CaseCompatibleIsOneWay) {
  for (const CompatibleCase& c : kCompatibleCases) {
    EXPECT_EQ(CaseCompatible(c.entry, c.word), c.compatible) << c.entry << " / " << c.word;
    EXPECT_EQ(CaseCompatibleString(c.entry, std::string(c.word)), c.compatible)
        << c.entry << " / " << c.word;
  }
  // The string's own length counts, a zero byte included.
  EXPECT_FALSE(CaseCompatibleString("ab", "ab\0"sv));
  EXPECT_FALSE(CaseCompatibleString("ab", "a\0"sv));
}

struct FirstWordCase {
  const char* a;
  const char* b;
  bool matches;
};

const FirstWordCase kFirstWordCases[] = {
    {"New York", "new", true},
    {"New York", "newt", false},
    {"new", "New", false},
    {"", "", true},
    {"NEW", "new york", true},
    {"New\tYork", "new\nyork", true},
    {"new", "ne", false},
    {"ne", "new", false},
    {" x", " y", true},  // both first words are empty
    {"\xC9t\xE9", "\xE9t\xE9", false},
    {"Abc", "abc", true},
};

TEST(CaseFolding, FirstWordMatchesUpperCase) {
  for (const FirstWordCase& c : kFirstWordCases) {
    EXPECT_EQ(FirstWordMatchesUpperCase(c.a, c.b), c.matches) << c.a << " / " << c.b;
  }
}

}  // namespace
