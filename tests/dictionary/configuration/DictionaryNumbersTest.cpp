// Dictionary number classes and the locator prefixes.
#include "dictionary/configuration/DictionaryLocator.h"
#include "dictionary/configuration/DictionaryNumbers.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a dictionary handle: anything that tells its number.
struct NumberedStub {
  uint16_t number;
  uint16_t GetDictionaryNumber() const { return number; }
};

}  // namespace

// Cases sit on both sides of the edges: 99 gives 0 and 100 gives 2, 30000 gives 1, 30001 gives 0
// and 30002 gives 3. Numbers between the ranges, such as 998 to 9999, belong to class 0. Each
// number is classified twice, plain and through the stub, so the two ways of calling cannot drift
// apart.
TEST(DictionaryNumbers, ClassesFollowTheRangesInTheirOrder) {
  struct Case {
    uint16_t number;
    int dictionaryClass;
  };
  const Case cases[] = {{0, 0},     {1, 0},     {99, 0},    {100, 2},   {997, 2},
                        {998, 0},   {1000, 0},  {4999, 0},  {9999, 0},  {10000, 1},
                        {10001, 1}, {30000, 1}, {30001, 0}, {30002, 3}, {30003, 4},
                        {30004, 0}, {32767, 0}, {65535, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyDictionaryNumber(c.number), c.dictionaryClass) << c.number;
    EXPECT_EQ(ClassifyDictionaryNumber(NumberedStub{c.number}), c.dictionaryClass) << c.number;
  }
}

// Neighbouring ranges meet without overlapping: 99 is in the first and 100 already in the second.
// The stubs check that an object telling its number is accepted like the number itself.
TEST(DictionaryNumbers, RangeTestsIncludeBothEnds) {
  EXPECT_FALSE(IsDictionaryNumberIn1To99(0));
  EXPECT_TRUE(IsDictionaryNumberIn1To99(1));
  EXPECT_TRUE(IsDictionaryNumberIn1To99(NumberedStub{99}));
  EXPECT_FALSE(IsDictionaryNumberIn1To99(100));
  EXPECT_TRUE(IsDictionaryNumberIn100To997(100));
  EXPECT_TRUE(IsDictionaryNumberIn100To997(NumberedStub{997}));
  EXPECT_FALSE(IsDictionaryNumberIn100To997(998));
  EXPECT_FALSE(IsDictionaryNumberIn10000To30000(9999));
  EXPECT_TRUE(IsDictionaryNumberIn10000To30000(10000));
  EXPECT_TRUE(IsDictionaryNumberIn10000To30000(NumberedStub{30000}));
  EXPECT_FALSE(IsDictionaryNumberIn10000To30000(30001));
}

// The whole array is compared, so sorting the table or dropping the second 30001 breaks this test.
TEST(DictionaryNumbers, SharedTableKeepsItsOrder) {
  const std::array<uint16_t, 9> expected = {1000, 4999, 10000, 30000, 30001,
                                            32767, 30001, 30002, 30003};
  EXPECT_EQ(kDictionaryNumberTable, expected);
}

TEST(DictionaryLocator, PrefixesAreExactAndCaseSensitive) {
  EXPECT_TRUE(HasFileUrlPrefix("file:///home/u/My.sdes"));
  EXPECT_TRUE(HasFileUrlPrefix("file:///"));
  EXPECT_FALSE(HasFileUrlPrefix("file://host/My.sdes"));  // two slashes only
  EXPECT_FALSE(HasFileUrlPrefix("FILE:///My.sdes"));
  EXPECT_FALSE(HasFileUrlPrefix("file:/"));
  EXPECT_FALSE(HasFileUrlPrefix(""));

  EXPECT_TRUE(HasBuiltinUrlPrefix("builtin://html"));
  EXPECT_FALSE(HasBuiltinUrlPrefix("Builtin://html"));
  EXPECT_FALSE(HasBuiltinUrlPrefix("builtin:/html"));

  EXPECT_EQ(StripBuiltinUrlPrefix("builtin://html"), "html");
  EXPECT_EQ(StripBuiltinUrlPrefix("builtin://"), "");
  // A text without the exact prefix comes back unchanged, so stripping needs no test beforehand.
  EXPECT_EQ(StripBuiltinUrlPrefix("BUILTIN://html"), "BUILTIN://html");
  EXPECT_EQ(StripBuiltinUrlPrefix("file:///x"), "file:///x");
}
