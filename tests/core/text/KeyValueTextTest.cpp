// Parsing and formatting of key=value text blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/KeyValueText.h"

namespace {

// Covers the way from a text block to a map and back. Parsing cuts the text at a separator, skips
// empty items, splits each item at its first "=" and trims both halves; formatting joins the pairs
// again in key order. The separator is an argument, and both newline and comma are tried.
TEST(KeyValueText, EmptyTextAndEmptyMap) {
  EXPECT_TRUE(ParseKeyValueText("", '\n').empty());
  EXPECT_EQ(FormatKeyValueText({}, '\n'), "");
}

TEST(KeyValueText, FirstOccurrenceOfAKeyWins) {
  const KeyValueMap expected = {{"a", "1"}, {"b", "2"}};
  // The last item is trimmed before its key is compared, so " a = 4" is a third "a" and is ignored
  // as well.
  EXPECT_EQ(ParseKeyValueText("a=1\nb=2\na=3\n a = 4", '\n'), expected);
}

// Only the first "=" divides, so "k=a=b" keeps "a=b" as its value. Items are tested for emptiness
// before trimming, which is why three blanks still produce a pair with an empty key.
TEST(KeyValueText, PiecesAreTrimmedOfAsciiWhiteSpaceOnly) {
  struct Case {
    std::string text;
    KeyValueMap map;
  };
  const std::vector<Case> cases = {
      {" key = value ", {{"key", "value"}}},
      {"\tkey\r=\vvalue\f", {{"key", "value"}}},
      {" \xA0key\xA0 = \xA0v", {{"\xA0key\xA0", "\xA0v"}}},  // 0xA0 is not white space
      {" flag ", {{"flag", ""}}},                            // no "=": the whole piece is the key
      {"=v", {{"", "v"}}},
      {"   ", {{"", ""}}},  // white space is not a blank piece
      {"k=a=b", {{"k", "a=b"}}},
      {"k=", {{"k", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyValueText(c.text, ','), c.map) << c.text;
}

TEST(KeyValueText, BlankItemsAreSkipped) {
  const KeyValueMap expected = {{"a", "1"}, {"b", "2"}};
  EXPECT_EQ(ParseKeyValueText("\n\na=1\n\nb=2\n", '\n'), expected);
  EXPECT_EQ(ParseKeyValueText(",a=1,,b=2,", ','), expected);
  EXPECT_EQ(ParseKeyValueText(",,,", ',').size(), 0u);

  EXPECT_EQ(SplitAtSeparator(",a,,b,", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitAtSeparator("a", ','), (std::vector<std::string>{"a"}));
  // Splitting does not trim: a lone blank is kept as an item.
  EXPECT_EQ(SplitAtSeparator(" ", ','), (std::vector<std::string>{" "}));
  EXPECT_TRUE(SplitAtSeparator("", ',').empty());
  EXPECT_TRUE(SplitAtSeparator(",", ',').empty());
}

TEST(KeyValueText, FormatThenParseGivesTheSamePairs) {
  // These pairs survive the round trip because they hold no separator, no "=" in a key and no
  // ASCII white space at either end. The pair with the empty key is written as "=v".
  const KeyValueMap map = {
      {"Version", "4.2"}, {"name", "My words"}, {"empty", ""}, {"\xE9t\xE9", "\xA0x"}, {"", "v"}};
  for (const char separator : {'\n', ','}) {
    const std::string text = FormatKeyValueText(map, separator);
    EXPECT_EQ(ParseKeyValueText(text, separator), map) << text;
    EXPECT_EQ(FormatKeyValueText(ParseKeyValueText(text, separator), separator), text);
  }
  EXPECT_EQ(FormatKeyValueText(ParseKeyValueText("alpha=1,beta=two", ','), ','),
            "alpha=1,beta=two");
}

TEST(KeyValueText, FormatWritesKeysInByteOrder) {
  KeyValueMap map;
  map.emplace("\xE9", "4");
  map.emplace("b", "3");
  map.emplace("a", "2");
  map.emplace("B", "1");
  // Bytes compare as unsigned: B is 0x42, a is 0x61, b is 0x62 and 0xE9 comes last. No separator
  // follows the final pair.
  EXPECT_EQ(FormatKeyValueText(map, '\n'), "B=1\na=2\nb=3\n\xE9=4");
}

TEST(KeyValueText, TrimWhiteSpace) {
  EXPECT_EQ(TrimWhiteSpace(" \t x y \r\n"), "x y");
  EXPECT_EQ(TrimWhiteSpace("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(TrimWhiteSpace(" \v\f "), "");
  EXPECT_EQ(TrimWhiteSpace(""), "");
}

}  // namespace
