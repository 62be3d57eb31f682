// The chart edits after the readings are in: islands of part-of-speech settings, the commitment
// of class-5 readings with the protection of the words they cover, and class-4 commitment, on
// hand-made charts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "support/FixtureSymbolClassTable.h"
#include "support/TestEntryBuilder.h"
#include "translator/chart/ChartCell.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The number identifies the dictionary: 10001 and 10003 are the keys scored in SetUp, and 30003 is
// read back from forced readings.
Dictionary_EX Numbered(uint16_t number) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(number);
  return dictionary;
}

// Sentences of words w0, w1, ... at offsets 4i to 4i + 3, with readings from a user dictionary
// scoring 1.0 (preferred) and one scoring 3.0.
class ChartEditsTest : public ::testing::Test {
 protected:
  // The scores must be in and finished before Words builds a sentence state from the parameters.
  // Dictionary 30003 is given no score.
  void SetUp() override {
    params_.dictionaryScores.Insert(10001, 1.0);
    params_.dictionaryScores.Insert(10003, 3.0);
    params_.dictionaryScores.Finish();
  }

  // Builds a fresh sentence and chart on each call, so tests that loop over cases carry no flags
  // or items from one case to the next. The honour value goes to both priority switches. The
  // context comes last because it is built on the new state.
  void Words(uint16_t count, uint8_t honour = 1) {
    state_ = std::make_unique<SentenceState>(params_);
    state_->honorPriority1 = honour;
    state_->honorPriority2 = honour;
    std::vector<SentenceWord> words(count);
    for (uint16_t i = 0; i < count; ++i) {
      words[i].text = "w" + std::to_string(i);
      // Word 3 runs from 12 to 15 and word 4 from 16 to 19, so a setting from 12 to 19 covers
      // exactly words 3..4.
      words[i].start = static_cast<uint16_t>(4 * i);
      words[i].end = static_cast<uint16_t>(4 * i + 3);
    }
    state_->LoadPreparedTokens(std::move(words), {}, {});
    state_->cells = std::vector<ChartCell>(ChartCellCount(count));
    context_ = std::make_unique<LexicalAnalysisContext>(*state_);
  }

  // The priority is the reading's class: 4 and 5 are the classes the chart edits commit, and 0
  // marks a plain reading. The preferred flag picks the dictionary, and with it the score 1.0 or
  // 3.0.
  FinePOS_EX Reading(const std::string& headword, const char* symbol, int priority,
                     bool preferred = true) {
    TestEntryBuilder entry(preferred ? preferred_ : other_, headword);
    entry.FinePOS(symbol);
    entry.Entry().GetRep()->SetPriority(entry.CurrentFinePOS().GetIndex(), priority);
    return entry.CurrentFinePOS();
  }

  // The chart takes the number of words beyond the first, not a word count: span 2..4 passes 2,
  // and a single word passes 0.
  void Item(uint16_t first, uint16_t last, const FinePOS_EX& reading) {
    context_->AddLexicalItem(reading, first, static_cast<uint16_t>(last - first), false);
  }

  // An item of the reading that is also the span's attached (preferred) reading.
  void Attached(uint16_t first, uint16_t last, const FinePOS_EX& reading) {
    Item(first, last, reading);
    // The cell owns its own copy, separate from the item list, so tests can check that emptying a
    // span clears both.
    Cell(first, last).AttachedReading = std::make_unique<FinePOS_EX>(reading);
  }

  // The index is built from the words beyond the first and the last word, so 3..4 is looked up as
  // (1, 4). The first word must not come after the last.
  ChartCell& Cell(uint16_t first, uint16_t last) {
    return state_->cells[ChartCellIndex(last - first, last)];
  }

  // A category without a name prints as "?", since a null pointer must not be appended to a
  // string.
  static std::string Name(const FinePOS_EX& reading) {
    const char* category = GrammarSymbolName(CategoryValueOf(reading));
    return Entry_EX(reading.GetRep()).GetHeadword() + " " + (category != nullptr ? category : "?");
  }

  // "F=XXXX A=reading: item; item" of the words first..last.
  std::string Dump(uint16_t first, uint16_t last) {
    const ChartCell& cell = Cell(first, last);
    char flags[16];
    std::snprintf(flags, sizeof flags, "F=%04X", static_cast<unsigned>(cell.Flags));
    std::string dump = flags;
    if (cell.AttachedReading) dump += " A=" + Name(*cell.AttachedReading);
    dump += ":";
    // An item holds only an index, which the sentence state resolves to its reading. Items print
    // in list order, so the expected strings depend on that order too.
    for (uint16_t i = 0; i < cell.ItemCount; ++i)
      dump += (i == 0 ? " " : "; ") + Name(state_->EntryOfWord(cell.Items[i].firstIndex));
    return dump;
  }

  // Every cell's flags, by first word then last word, as "first-last:XXXX" for flagged cells.
  std::string FlaggedCells() {
    std::string dump;
    const uint16_t count = state_->WordCount();
    // The expected strings follow this loop order, and each entry ends with a space, including the
    // last one.
    for (uint16_t first = 0; first < count; ++first) {
      for (uint16_t last = first; last < count; ++last) {
        if (Cell(first, last).Flags == 0) continue;
        char line[32];
        std::snprintf(line, sizeof line, "%u-%u:%04X ", first, last,
                      static_cast<unsigned>(Cell(first, last).Flags));
        dump += line;
      }
    }
    return dump;
  }

  // Broad categories need the high-level parts of speech of the symbols.
  FixtureSymbolClassTable table_ = FixtureSymbolClassTable::Telling();
  // Holds the address of the table, so the table must be declared before it and outlive it.
  ScopedSymbolClassTable installed_{&table_};
  TranslationParams params_;
  Dictionary_EX preferred_ = Numbered(10001);
  Dictionary_EX other_ = Numbered(10003);
  Dictionary_EX recognised_ = Numbered(30003);
  // Declared before the context that is built on it, so that the context is destroyed first.
  std::unique_ptr<SentenceState> state_;
  std::unique_ptr<LexicalAnalysisContext> context_;
};

// --- Part-of-speech settings ---

TEST_F(ChartEditsTest, AVerbSettingMakesAnIslandAndEmptiesTheSpansAroundIt) {
  Words(7);
  for (uint16_t first = 0; first < 7; ++first) {
    for (uint16_t last = first; last < 7; ++last)
      Attached(first, last, Reading("r" + std::to_string(first) + std::to_string(last), "N", 0));
  }
  // The fields are the code, the start offset and the end offset. Code 2 yields two forced
  // readings, an intransitive and a transitive verb symbol.
  state_->posSettings = {{2, 12, 19}};  // words 3..4
  context_->ForceSetPOS(recognised_);

  const ChartCell& island = Cell(3, 4);
  EXPECT_EQ(island.Flags, kCellIslandFlag);
  EXPECT_EQ(island.RequiredCategory, 2);
  // This must stop the test on failure, because the next lines index both elements.
  ASSERT_EQ(island.ForcedReadings.size(), 2u);
  EXPECT_EQ(Name(island.ForcedReadings[0]), "SETPOS_DEF VI01");
  EXPECT_EQ(Name(island.ForcedReadings[1]), "SETPOS_DEF VT01");
  EXPECT_EQ(DictionaryNumberOf(island.ForcedReadings[0]), 30003);
  // Forced readings are offered to the parser, not added as items.
  EXPECT_EQ(Dump(3, 4), "F=0020 A=r34 N: r34 N");

  // Every span that contains 3..4 is emptied; the rest keep their items.
  for (uint16_t first = 0; first < 7; ++first) {
    for (uint16_t last = first; last < 7; ++last) {
      SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
      // Eleven spans contain 3..4 without being equal to it: four first words times three last
      // words, less the span itself. Spans such as 2..3 and 4..5 share just one word with the
      // setting and keep their items.
      const bool contains = first <= 3 && last >= 4 && !(first == 3 && last == 4);
      EXPECT_EQ(Cell(first, last).ItemCount, contains ? 0 : 1);
      EXPECT_EQ(Cell(first, last).AttachedReading == nullptr, contains);
    }
  }
}

TEST_F(ChartEditsTest, ASettingEmptiesTheSpansThatCrossIt) {
  Words(6);
  for (const auto& [first, last] : {std::pair{1, 3}, {3, 5}, {3, 4}, {1, 2}, {2, 4}})
    Attached(first, last, Reading("r", "N", 0));
  // Spans 1..3 and 3..5 each share two words with 2..4 and reach outside it, which is enough to
  // empty them. Span 1..2 shares only word 2 and survives.
  state_->posSettings = {{0x41, 8, 19}};  // words 2..4
  context_->ForceSetPOS(recognised_);
  EXPECT_EQ(Cell(1, 3).ItemCount, 0);  // crosses
  EXPECT_EQ(Cell(3, 5).ItemCount, 0);  // crosses
  EXPECT_EQ(Cell(3, 4).ItemCount, 1);  // inside
  EXPECT_EQ(Cell(1, 2).ItemCount, 1);  // shares one word only
  EXPECT_EQ(Dump(2, 4), "F=0020 A=r N: r N");
}

TEST_F(ChartEditsTest, ReadingsOfTheSettingCodes) {
  struct Row {
    uint16_t code;
    std::vector<std::string> forced;
  };
  // The last two codes yield no forced readings, yet their span still becomes an island. Code 0x81
  // yields three readings, and their order is checked as well.
  const Row rows[] = {
      {1, {"SETPOS_DEF N"}},
      {5, {"SETPOS_DEF AUX"}},
      {6, {"SETPOS_DEF CONJ"}},
      {0x8041, {"SETPOS_DEF NP"}},
      {0x43, {"SETPOS_DEF PP"}},
      {0x81, {"SETPOS_DEF NP", "SETPOS_DEF VP", "SETPOS_DEF ADJP"}},
      {0x8000, {}},
      {0x7F, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    Words(3);
    state_->posSettings = {{row.code, 0, 7}};
    context_->ForceSetPOS(recognised_);
    const ChartCell& cell = Cell(0, 1);
    EXPECT_EQ(cell.Flags, kCellIslandFlag);
    // The cell keeps the whole code, so 0x8041 is stored unreduced although its forced reading is
    // a plain NP.
    EXPECT_EQ(cell.RequiredCategory, row.code);
    std::vector<std::string> forced;
    for (const FinePOS_EX& reading : cell.ForcedReadings) forced.push_back(Name(reading));
    EXPECT_EQ(forced, row.forced);
  }
}

TEST_F(ChartEditsTest, ASettingOffTheWordBoundariesIsPassedOver) {
  // Offset 5 lies inside word 1, which starts at 4, and offset 6 is short of its end at 7. The
  // third setting has both offsets on boundaries, but its start word 2 comes after its end word 0.
  const POSSetting settings[] = {{1, 5, 7}, {1, 4, 6}, {1, 8, 3}};
  for (const POSSetting& setting : settings) {
    SCOPED_TRACE(std::to_string(setting.start) + ".." + std::to_string(setting.end));
    Words(3);
    Attached(0, 2, Reading("all", "N", 0));
    state_->posSettings = {setting};
    context_->ForceSetPOS(recognised_);
    EXPECT_EQ(FlaggedCells(), "");
    EXPECT_EQ(Dump(0, 2), "F=0000 A=all N: all N");
  }
  // The flag chooses between word starts (false) and word ends (true). An offset that matches no
  // boundary gives 0, so a result of 0 alone does not prove a match.
  EXPECT_EQ(LexicalAnalysisContext::WordIndexAtOffset(5, false, *state_), 0);
  EXPECT_EQ(LexicalAnalysisContext::WordIndexAtOffset(8, false, *state_), 2);
  EXPECT_EQ(LexicalAnalysisContext::WordIndexAtOffset(7, true, *state_), 1);
}

// --- Class-5 readings ---

TEST_F(ChartEditsTest, TheMostPreferredClass5SpanIsCommittedFirst) {
  Words(8);
  Attached(0, 1, Reading("zero-one", "N", 5, /*preferred=*/false));
  Attached(0, 3, Reading("zero-three", "N", 5, /*preferred=*/false));
  // The only class-5 reading here from the dictionary scoring 1.0. It is committed ahead of the
  // spans that start at word 0, although it starts later, and so decides which of them can stand.
  const FinePOS_EX twoFour = Reading("two-four", "N", 5);
  Attached(2, 4, twoFour);
  Item(2, 4, Reading("other-noun", "N", 0));  // another entry of the same broad category
  Item(2, 4, Reading("adverb", "ADV", 0));
  Attached(3, 6, Reading("three-six", "N", 5, /*preferred=*/false));
  Item(3, 3, Reading("three", "N", 0));

  context_->EditPriorityLattice();

  // The committed span keeps items of the same broad category, even the plain class-0 noun, and
  // drops the adverb.
  EXPECT_EQ(Dump(2, 4), "F=0080 A=two-four N: two-four N; other-noun N");
  EXPECT_EQ(Dump(3, 6), "F=0000:");  // crossed 2..4: emptied
  EXPECT_EQ(Dump(0, 3), "F=0080:");  // crossed 2..4: emptied, yet it lies inside the covered run
  EXPECT_EQ(Dump(3, 3), "F=0080:");  // inside 2..4: emptied
  // Start 0 fell back to its class-5 span that ends before word 2.
  EXPECT_EQ(Dump(0, 1), "F=0080 A=zero-one N: zero-one N");
  // The covered words 0..4 are protected with every span inside or around them.
  for (uint16_t first = 0; first < 8; ++first) {
    for (uint16_t last = first; last < 8; ++last) {
      SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
      // Commitments 0..1 and 2..4 join into one covered run, 0..4. Spans ending by word 4 lie
      // inside it, and those from word 0 to word 5 or later contain it. A span such as 1..5
      // crosses its end and stays unprotected.
      const bool protectedSpan = last <= 4 || first == 0;
      EXPECT_EQ((Cell(first, last).Flags & kCellProtectedFlag) != 0, protectedSpan);
    }
  }
}

TEST_F(ChartEditsTest, CoveredWordsProtectTheirSpansButNotCrossingOnes) {
  Words(9);
  Attached(5, 7, Reading("five-seven", "N", 5));
  Item(4, 6, Reading("four-six", "N", 0));
  context_->EditPriorityLattice();
  // Seventeen spans are flagged: twelve that contain 5..7, itself included, and five shorter ones
  // inside it. Spans that cross its edge, such as 6..8, are absent, and so are those wholly within
  // words 0..4.
  EXPECT_EQ(FlaggedCells(),
            "0-7:0080 0-8:0080 1-7:0080 1-8:0080 2-7:0080 2-8:0080 3-7:0080 3-8:0080 4-7:0080 "
            "4-8:0080 5-5:0080 5-6:0080 5-7:0080 5-8:0080 6-6:0080 6-7:0080 7-7:0080 ");
  EXPECT_EQ(Dump(4, 6), "F=0000:");  // crossing: emptied and unprotected
}

TEST_F(ChartEditsTest, UnhonouredClass5ReadingsAreNotCommitted) {
  Words(6, /*honour=*/0);
  // These two spans cross, so honouring class 5 would force a choice between them. With the
  // switches at 0 both keep their items, and no word counts as covered.
  Item(1, 3, Reading("one-three", "N", 5));
  Item(2, 4, Reading("two-four", "N", 5));
  Item(2, 2, Reading("two", "N", 0));
  context_->EditPriorityLattice();
  EXPECT_EQ(FlaggedCells(), "");
  EXPECT_EQ(Dump(2, 2), "F=0000: two N");
  EXPECT_EQ(Dump(1, 3), "F=0000: one-three N");
}

// --- Class-4 readings ---

TEST_F(ChartEditsTest, AClass4SpanKeepsItsClass4ItemsAndEmptiesItsInside) {
  Words(6);
  Item(2, 3, Reading("two-three", "N", 4));
  Item(2, 3, Reading("plain", "N", 0));
  Item(2, 2, Reading("two", "ADJ", 0));
  Item(3, 3, Reading("three", "N", 0));
  Item(1, 2, Reading("one-two", "N", 0));
  context_->CommitClass4Readings();
  // The 0x0200 bit marks the commitment; 0x0400 alone is what an uncommitted class-4 span shows in
  // the tests below. Unlike class 5, commitment here drops the plain noun although it has the same
  // category.
  EXPECT_EQ(Dump(2, 3), "F=0600: two-three N");
  EXPECT_EQ(Dump(2, 2), "F=0000:");
  EXPECT_EQ(Dump(3, 3), "F=0000:");
  EXPECT_EQ(Dump(1, 2), "F=0000: one-two N");  // not inside
}

TEST_F(ChartEditsTest, CrossingClass4SpansAreBothLeftOpen) {
  Words(6);
  Item(2, 3, Reading("two-three", "N", 4));
  Item(3, 4, Reading("three-four", "N", 4));
  Item(3, 3, Reading("three", "N", 0));
  context_->CommitClass4Readings();
  // The spans share word 3, so neither gains the 0x0200 bit, and the item inside them at word 3 is
  // kept.
  EXPECT_EQ(Dump(2, 3), "F=0400: two-three N");
  EXPECT_EQ(Dump(3, 4), "F=0400: three-four N");
  EXPECT_EQ(Dump(3, 3), "F=0000: three N");
}

TEST_F(ChartEditsTest, ProtectedSpansAndCrossingIslandsStopClass4Commitment) {
  Words(6);
  Item(2, 3, Reading("two-three", "N", 4));
  Item(3, 3, Reading("three", "N", 0));
  // Set by hand to test the class-4 step without running the class-5 step first. It blocks only
  // this span: 0..1 in the same chart is still committed and empties its inside.
  Cell(2, 3).Flags |= kCellProtectedFlag;
  Item(0, 1, Reading("zero-one", "N", 4));
  Item(1, 1, Reading("one", "N", 0));
  context_->CommitClass4Readings();
  EXPECT_EQ(Dump(2, 3), "F=0480: two-three N");
  EXPECT_EQ(Dump(3, 3), "F=0000: three N");
  EXPECT_EQ(Dump(0, 1), "F=0600: zero-one N");
  EXPECT_EQ(Dump(1, 1), "F=0000:");

  // An island that starts inside the span and ends after it, or starts before it and ends
  // inside it, stops the commitment.
  for (const auto& [first, last] : {std::pair{2, 4}, {0, 2}}) {
    SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
    Words(6);
    Item(1, 3, Reading("one-three", "N", 4));
    Item(2, 2, Reading("two", "N", 0));
    // Against span 1..3, island 2..4 shares words 2 and 3, and island 0..2 shares words 1 and 2.
    Cell(first, last).Flags |= kCellIslandFlag;
    context_->CommitClass4Readings();
    EXPECT_EQ(Dump(1, 3), "F=0400: one-three N");
    EXPECT_EQ(Dump(2, 2), "F=0000: two N");
  }
  // The chart still holds island 0..2 from the last pass of the loop. The arguments are the words
  // beyond the first and the last word, so (2, 3) means span 1..3 and (0, 2) means word 2 alone.
  EXPECT_TRUE(context_->HasFlaggedCrossingCell(2, 3, kCellIslandFlag));   // 1..3
  EXPECT_FALSE(context_->HasFlaggedCrossingCell(3, 3, kCellIslandFlag));  // 0..3 contains 0..2
  EXPECT_FALSE(context_->HasFlaggedCrossingCell(0, 2, kCellIslandFlag));  // one word
}

}  // namespace
