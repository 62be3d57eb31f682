// Island marking over the words of long sentences: enclosures and split patterns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ParserFixture.h"
#include "core/features/HitLimitException.h"
#include "translator/parser/IslandSpans.h"

namespace {

using namespace parser_fixture;

std::unique_ptr<const GrammarTables> SplitGrammar() {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  b.AddSplitPattern(0, ":", 0, 1);
  for (int hour = 1; hour <= 12; ++hour) b.AddSplitPattern(0, std::to_string(hour), 2, 0);
  b.AddSplitPattern(0, ", I", 0, 1).AddSplitPattern(0, "who", 2, 0).AddSplitPattern(0, ")", 4, 0);
  return b.Build();
}

// The islands of a 60-word sentence made of filler words with the given words placed at the
// start (words are blank-separated, placed from position 1).
std::string Islands(const std::string& placed, size_t at = 1) {
  static const auto grammar = SplitGrammar();
  std::vector<std::string> words(60);
  for (size_t k = 0; k < words.size(); ++k) words[k] = "w" + std::to_string(k);
  std::istringstream in(placed);
  for (std::string word; in >> word; ++at) words[at] = word;
  Sentence s(*grammar, words);
  MarkIslandSpans(s.state, *grammar, s.services);
  std::string out;
  for (size_t last = 0; last < 60; ++last) {
    for (size_t first = 0; first <= last; ++first) {
      if ((s.Cell(first, last).Flags & kCellIslandFlag) != 0) {
        out += (out.empty() ? "" : " ") + std::to_string(first) + ".." + std::to_string(last);
      }
    }
  }
  return out;
}

TEST(IslandSpans, EnclosuresAndSplitPoints) {
  struct Case {
    const char* words;
    std::string islands;
  };
  const Case cases[] = {
      {"( a b )", "2..3"},
      {"( a )", ""},
      {"zxjOPENQ a b end zxjPRDor0 zxjCLOSEQ", "2..4"},  // the period stays outside
      {"zxjDASH a b c zxjDASH", "2..4"},
      {"( a b ]", ""},
      {"( ( ( ( ( ( ( ( ( ( a b ) ) ) ) ) ) ) ) )",
       "10..12 9..13 8..14 7..15 6..16 5..17 4..18 3..19 2..20"},
      // "10 :" is a clock time; "follows :" at 18..20 splits after the colon.
      {"at 10 : 30", ""},
      {"as follows : the", "0..19 21..58"},
  };
  for (const Case& c : cases) {
    const bool split = std::string(c.words).find("follows") != std::string::npos;
    EXPECT_EQ(Islands(c.words, split ? 18 : 1), c.islands) << c.words;
  }
}

TEST(IslandSpans, SplitPointsInsideBracketsAreNotTaken) {
  // ", I" at 22 lies inside the brackets 20..25: the split moves on to the one at 40, and the
  // new segment starts at "I".
  EXPECT_EQ(Islands("( x , I y )", 20), "21..24");
  EXPECT_EQ(Islands("( x , I y ) w w w w w w w w w w w w w w , I", 20), "21..24 0..39 41..58");
}

TEST(IslandSpans, SentencesPastTheWordBoundHitTheLimit) {
  const auto grammar = SplitGrammar();
  Sentence s(*grammar, std::vector<std::string>(256, "w"));
  EXPECT_THROW(MarkIslandSpans(s.state, *grammar, s.services), HitLimitException);
}

TEST(IslandSpans, EnclosureClasses) {
  EXPECT_EQ(EnclosureClass("(", true), ')');
  EXPECT_EQ(EnclosureClass("zxjOPENQ", true), 'C');
  EXPECT_EQ(EnclosureClass("zxjCLOSEQ", false), 'C');
  EXPECT_EQ(EnclosureClass("zxjDASH", false), 'D');
  EXPECT_EQ(EnclosureClass("x", true), 'a');
  EXPECT_EQ(EnclosureClass("zxj", false), 'b');
}

}  // namespace
