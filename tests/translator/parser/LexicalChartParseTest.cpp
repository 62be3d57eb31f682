// A sentence run through the English chain and lexical analysis, then parsed in the chart that
// lexical analysis left in its sentence state.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ParserFixture.h"
#include "translator/lexical/LexicalFixture.h"
#include "translator/lexical/ReadingFacts.h"

namespace {

using namespace parser_fixture;

// Reading facts come from the sentence state's readings; scores and selection are scripted:
// selection keeps the dumps of the sentence's cells and finds a parse when the whole sentence
// has an S.
class SentenceReadingServices : public ParseServices {
 public:
  SentenceReadingServices(SentenceState& state, const GrammarTables& grammar)
      : state_(state), grammar_(grammar) {}

  uint16_t CategoryOfReading(uint32_t index) const override {
    return static_cast<uint16_t>(CategoryValueOf(state_.EntryOfWord(index)));
  }
  GrammarCodeTexts GrammarCodesOfReading(uint32_t) const override { return {}; }
  uint32_t AddReading(const FinePOS_EX& reading) override { return state_.AddEntry(reading); }
  bool POSSettingAllows(uint16_t, uint16_t) const override { return false; }
  bool IsNounWord(uint16_t) const override { return false; }
  void MarkPhraseBoundaries(ChartParseState&) override {}
  float ScoreLexicalReading(uint32_t, uint16_t, uint16_t) override { return 0.0f; }
  float RulePriorScore(const ChartItem& item) override {
    return grammar_.Rule(item.ruleIndex).weight;
  }
  void SelectBestParses(ChartParseState& parse) override {
    const uint16_t n = parse.sentence.wordCount;
    for (uint16_t last = 0; last < n; ++last) {
      for (uint16_t first = 0; first <= last; ++first) {
        const ChartCell& cell = parse.Cell(last - first, last);
        if (cell.ItemCount == 0) continue;
        cells.push_back(std::to_string(first) + ".." + std::to_string(last) + " " +
                        DumpSymbols(cell) + " | " + DumpItems(cell));
      }
    }
    const std::string whole = DumpSymbols(parse.Cell(n - 1u, n - 1u));
    parse.bestParseFound = whole.find("S*") != std::string::npos;
    parse.firstTreeCount = 1.0f;
  }
  void ReleaseForest(ChartParseState&) override {}

  std::vector<std::string> cells;  // "first..last symbols | items" of the cells with items

 private:
  SentenceState& state_;
  const GrammarTables& grammar_;
};

class LexicalChartParseTest : public testing::Test, public LexicalFixture {};

TEST_F(LexicalChartParseTest, LexicalItemsOfWordsAndPhrasesAreTheParsersParts) {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
  b.AddRule({.result = "NP", .left = "N", .tag = "np-n"});
  b.AddRule({.result = "NP", .left = "ADJ", .right = "N", .tag = "np-adj-n"});
  b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
  b.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
  // The dictionaries know no stop: the recognisers read it as a number.
  b.AddRule({.result = "S", .left = "S", .right = "DECINUMBER", .tag = "s-stop"});
  const auto grammar = b.Build();
  auto R = [&](const char* tag) { return "#" + std::to_string(b.RuleNumber(tag)); };

  Analyse(u"We saw New York.");
  ASSERT_EQ(state->WordCount(), 5);
  // "New York" is one lexical item of the span 2..3 and, with its capitalised-sequence reading,
  // marks the span for sequence rules.
  ASSERT_EQ(CellOf(2, 3).ItemCount, 2);
  EXPECT_NE(CellOf(2, 3).Flags & kCellSequenceSpanFlag, 0);
  const std::string phrase = std::to_string(CellOf(2, 3).Items[0].firstIndex);
  const std::string sequence = std::to_string(CellOf(2, 3).Items[1].firstIndex);

  SentenceReadingServices services(*state, *grammar);
  FeatureNameTable names;
  ChartParseState parse(*state);
  ParseContext context(parse, *grammar, services, names);
  EXPECT_EQ(RunParse(context), kParseComplete);

  // Over "New York" the NP of the words (ADJ N) and the NP of the phrase's reading share one
  // entry; the capitalised-sequence reading is the phrase's alternative. The verb phrase and the
  // sentences build on that entry.
  const std::vector<std::string> expected = {
      "0..0 NP*1 PRN*1 | NP/u:1" + R("np-prn") + " PRN/lex:0",
      "1..1 VT01*1 | VT01/lex:1",
      "2..2 ADJ*1 | ADJ/lex:2",
      "0..3 S*1 | S/k2:0,0" + R("s"),
      "1..3 VP*1 | VP/k1:0,2" + R("vp"),
      "2..3 N*2 NP*2 | N/lex:" + phrase + " ~N/lex:" + sequence + " NP/k0:0,0" + R("np-adj-n") +
          " ~NP/u:0" + R("np-n"),
      "3..3 N*1 NP*1 | N/lex:4 NP/u:0" + R("np-n"),
      "0..4 S*1 | S/k0:0,0" + R("s-stop"),
      "4..4 DECINUMBER*1 | DECINUMBER/lex:5",
  };
  EXPECT_EQ(services.cells, expected);
  // The parse left its marks in the state's chart and released the items.
  EXPECT_EQ(state->flags & kAlternatePathFlag, 0);
  EXPECT_EQ(CellOf(2, 3).ItemCount, 0);
  EXPECT_NE(CellOf(0, 2).Flags & kCellClosedFlag, 0);
}

TEST_F(LexicalChartParseTest, AStateWithoutItsChartIsRefused) {
  AnalyseWords({MakeWord("we", 0), MakeWord("saw", 3)});
  state->cells.pop_back();
  EXPECT_THROW(ChartParseState{*state}, std::invalid_argument);
}

}  // namespace
