// Broad-category matching of readings, code letters and wildcard patterns.
#include <gtest/gtest.h>

#include <string>

#include "core/model/FinePOS_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/FixtureSymbolClassTable.h"
#include "support/TestEntryBuilder.h"
#include "translator/matching/BroadCategory.h"
#include "translator/matching/CodeLetters.h"
#include "translator/matching/Wildcard.h"

namespace {

// Checks three groups of helpers against rows of inputs and expected results: matching of readings
// by broad category, look-up of grammar code letters, and wildcard patterns that match, capture
// and rewrite text. The category tests need an installed symbol class table, which the fixture
// provides for the life of each test, and build their readings in a temporary dictionary. The code
// letter and wildcard tests work on plain strings and need no fixture.
class BroadCategoryTest : public ::testing::Test {
 protected:
  // A reading of the named category with the given second grammar code.
  FinePOS_EX Reading(const char* category, const char* secondCode = "") {
    TestEntryBuilder entry(dictionary_, "word");
    entry.FinePOS(category).Codes("", secondCode);
    return entry.CurrentFinePOS();
  }

  // Declared before installed_, which takes its address, and so destroyed after it: the
  // installation ends while the table still exists.
  FixtureSymbolClassTable table_ = FixtureSymbolClassTable::Telling();
  ScopedSymbolClassTable installed_{&table_};
  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
};

TEST_F(BroadCategoryTest, ByTheHighLevelPartOfSpeechOfTheFirstReading) {
  struct Row {
    const char* a;
    const char* b;
    bool matches;
  };
  const Row rows[] = {
      {"N", "NP", true},                                    // noun: prefix N
      {"N", "VP", false},          {"VT01", "VI01", true},  // verb: prefix V
      {"ADJ", "ADJP", true},                                // adjective: prefix ADJ
      {"ADJ", "ADV", false},       {"ADV", "ADVP", true},   // adverb: prefix ADV
      {"PP", "PP", true},                                   // prepositional phrase: equality
      {"PP", "PREP", false},       {"CONJ", "CONJ", true},  // conjunction: equality
      {"AUX", "AUX", false},                                // auxiliaries match nothing
      {"INTERJ", "INTERJ", false}, {"BE", "BE", false},     // no high-level part of speech
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MatchesBroadCategory(Reading(row.a), Reading(row.b)), row.matches)
        << row.a << " / " << row.b;
  }
}

// A '1' as fourth character of the second code counts 1 and as fifth counts 2, so "xxx11" gives 3.
// Types 1 and 3 share a bit and match, 1 and 2 do not. A preposition with neither bit, "xxxx0",
// still matches type 1.
TEST_F(BroadCategoryTest, PrepositionsMatchByCompatibleTypes) {
  EXPECT_EQ(PrepositionTypeBits(Reading("PREP", "xxx1")), 1u);
  EXPECT_EQ(PrepositionTypeBits(Reading("PREP", "xxxx1")), 2u);
  EXPECT_EQ(PrepositionTypeBits(Reading("PREP", "xxx11")), 3u);
  EXPECT_EQ(PrepositionTypeBits(Reading("PREP", "xx1")), 0u) << "too short for either bit";

  const FinePOS_EX type1 = Reading("PREP", "xxx1");
  EXPECT_FALSE(MatchesBroadCategory(type1, Reading("PREP2", "xxxx1")));
  EXPECT_TRUE(MatchesBroadCategory(type1, Reading("PREP2", "xxxx0")));
  EXPECT_TRUE(MatchesBroadCategory(type1, Reading("PREP2", "xxx11")));
  EXPECT_TRUE(MatchesBroadCategory(type1, Reading("PREP3", "xxx1")));
  EXPECT_FALSE(MatchesBroadCategory(type1, Reading("PP", "")));
}

TEST(CodeLetters, CharAtAndLetterIndexes) {
  EXPECT_EQ(CharAt("abc", 1), "b");
  EXPECT_EQ(CharAt("abc", 3), "");
  struct CategoryRow {
    const char* code;
    uint32_t index;
  };
  // The first character decides, so "Nsx" gives the same 3 as a plain N, and case matters: "n" is
  // 17. An unlisted letter or an empty code gives 0.
  for (const CategoryRow& row : {CategoryRow{"A", 2},
                                 {"Nsx", 3},
                                 {"V", 6},
                                 {"n", 17},
                                 {"B", 18},
                                 {"Z", 0},
                                 {"", 0},
                                 {"<", 0}}) {
    EXPECT_EQ(CategoryLetterIndex(row.code), row.index) << row.code;
  }
  // The whole letter list, in order after "<<BAD>>" and "<<UNKNOWN>>".
  const std::string letters = "ANPQVRYCEDIJUW?nB";
  // Indexes 0 and 1 belong to the two names, hence i + 2: 'A' at position 0 gives 2 and 'B' at
  // position 16 gives 18.
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(CategoryLetterIndex(letters.substr(i, 1)), i + 2) << letters[i];
  }
  struct NumberRow {
    const char* code;
    int32_t index;
  };
  // The third character decides: P gives 1 and S gives 0, while a small p is not accepted. Failure
  // is -1 because 0 is a valid index.
  for (const NumberRow& row :
       {NumberRow{"xxP", 1}, {"xxS", 0}, {"NMP0", 1}, {"xx", -1}, {"xxp", -1}, {"", -1}}) {
    EXPECT_EQ(NumberLetterIndex(row.code), row.index) << row.code;
  }
}

TEST(Wildcard, Matching) {
  struct Row {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // A pattern has to cover the whole text, so "a*b" rejects "axxbc". A star may take nothing, a
  // question mark takes exactly one character, and a backslash makes the next character literal.
  const Row rows[] = {
      {"*os", "buenos", true}, {"a?c", "ac", false},    {"a?c", "abc", true}, {"a\\*", "a*", true},
      {"a\\*", "ab", false},   {"**", "", true},        {"", "", true},       {"", "a", false},
      {"a*b", "axxb", true},   {"a*b", "axxbc", false}, {"*a*", "bab", true}, {"?", "", false},
      {"ab", "abc", false},    {"\\?", "?", true},      {"\\?", "x", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WildcardMatch(row.pattern, row.text), row.matches)
        << "\"" << row.pattern << "\" on \"" << row.text << "\"";
    WildcardCaptures captures;
    EXPECT_EQ(WildcardMatchCapture(captures, row.pattern, row.text), row.matches)
        << "capturing \"" << row.pattern << "\" on \"" << row.text << "\"";
  }
}

// A capture holds the wildcard's index in the pattern, then the start and exclusive end of the
// text it took. For "*x?" on "abxc" the star at 0 took 0 to 2, "ab", and the question mark at 2
// took 3 to 4, "c".
TEST(Wildcard, CapturesRecordWhatEachWildcardTook) {
  WildcardCaptures captures;
  ASSERT_TRUE(WildcardMatchCapture(captures, "a*b", "axxb"));
  EXPECT_EQ(captures, (WildcardCaptures{{1, 1, 3}}))
      << "one capture for a star over two characters";

  captures.clear();
  ASSERT_TRUE(WildcardMatchCapture(captures, "*x?", "abxc"));
  EXPECT_EQ(captures, (WildcardCaptures{{0, 0, 2}, {2, 3, 4}}));

  captures.clear();
  ASSERT_TRUE(WildcardMatchCapture(captures, "a*", "a"));
  EXPECT_EQ(captures, (WildcardCaptures{{1, 1, 1}})) << "an empty capture at the end";

  // The list starts with an entry that this pattern could not produce, so clearing or adding to it
  // on failure would show.
  captures = {{9, 0, 0}};
  EXPECT_FALSE(WildcardMatchCapture(captures, "a*b", "axxc"));
  EXPECT_EQ(captures, (WildcardCaptures{{9, 0, 0}})) << "a failed match leaves the list alone";
}

TEST(Wildcard, RewriteByPattern) {
  struct Row {
    const char* pattern;
    const char* rewriteTemplate;
    const char* text;
    const char* result;
  };
  // Captures are numbered from 1. In the first row the stars take "buen" and "amig", and the
  // template adds "as" to both. Text matched by literals is lost unless the template repeats it:
  // "ab*" on "abcd" leaves "cd!".
  const Row rows[] = {
      {"*os *os", "\\1as \\2as", "buenos amigos", "buenas amigas"},
      {"*os *os", "\\1as \\2as", "buen amigo", "buen amigo"},  // no match: unchanged
      {"*os", "<\\1>", "os", "<>"},                            // empty capture at the start
      {"ab*", "\\1!", "abcd", "cd!"},                          // capture at the very end
      {"*", "\\1-\\1-\\1", "abc", "abc-abc-abc"},              // longer than the input
      {"?*", "\\3x", "ab", "3x"},                              // no third capture: the digit
      {"*", "\\0", "ab", "0"},
      {"*", "a\\b\\\\", "x", "ab\\"},  // escapes copy the character
      {"*", "end\\", "x", "end"},      // a trailing backslash: nothing
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RewriteByPattern(row.pattern, row.rewriteTemplate, row.text), row.result)
        << row.pattern << " / " << row.rewriteTemplate << " / " << row.text;
  }
}

}  // namespace
