// Preparation of split patterns into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/GrammarLoadError.h"
#include "grammar/SplitPattern.h"

namespace {

// Copies each word into its own string, so the result outlives the local pattern.
std::vector<std::string> Words(const std::string& text) {
  const SplitPattern pattern(SplitPatternRecord{text, 0, 0, 0});
  std::vector<std::string> words;
  for (size_t i = 0; i < pattern.WordCount(); ++i) words.emplace_back(pattern.Word(i));
  return words;
}

TEST(SplitPattern, WordsAreSplitAtRunsOfBlanks) {
  using W = std::vector<std::string>;
  EXPECT_EQ(Words(", the * said"), (W{",", "the", "*", "said"}));
  EXPECT_EQ(Words("; \t and"), (W{";", "and"}));
  // The result holds one word more than there are runs of blanks, so empty text is one empty word
  // and a trailing blank adds another.
  EXPECT_EQ(Words(""), (W{""}));
  EXPECT_EQ(Words("a "), (W{"a", ""}));
  EXPECT_EQ(Words(", and , ( 2 )"), (W{",", "and", ",", "(", "2", ")"}));
  // Seven words are refused, while the six of the case above load.
  EXPECT_THROW(Words("a b c d e f g"), GrammarLoadError);
  EXPECT_THROW(Words(std::string(32, 'x')), GrammarLoadError);
}

TEST(SplitPattern, ExceptionsAreTheRecordsThatLookAround) {
  EXPECT_FALSE(SplitPattern({":", 0, 0, 1}).IsException());
  // A nonzero second field is enough, while the 1 in the last field above is not.
  EXPECT_TRUE(SplitPattern({"10", 2, 0, 0}).IsException());
  EXPECT_TRUE(SplitPattern({")", 4, 0, 0}).IsException());
}

}  // namespace
