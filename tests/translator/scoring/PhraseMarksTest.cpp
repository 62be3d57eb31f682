// Phrase-boundary and comma marks of a sentence, and the open comma-list check over them.
#include <gtest/gtest.h>

#include <memory>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "grammar/GrammarBuilder.h"
#include "support/TestEntryBuilder.h"
#include "translator/scoring/ItemScore.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/sentence/SentenceState.h"

namespace {

class PhraseMarksTest : public ::testing::Test {
 protected:
  PhraseMarksTest() : dictionary_(MakeTemporaryDictionary()) {
    GrammarBuilder builder;
    builder.AddRule({.result = "NP_CommaList",
                     .left = "NP",
                     .right = "@more",
                     .tag = "list",
                     .commaList = true});
    builder.AddRule({.result = "NP", .left = "NP", .right = "@more", .tag = "plain"});
    builder.AddRule({.result = "@more", .left = "CMA", .right = "NP", .tag = "more"});
    grammar_ = builder.Build();
    listRule_ = builder.RuleNumber("list");
    plainRule_ = builder.RuleNumber("plain");
    state_ = std::make_unique<SentenceState>(TranslationParams{});
  }

  void Words(uint16_t count) {
    state_->wordCount = count;
    state_->cells.clear();
    state_->cells.resize(ChartCellCount(count));
    state_->boundaryMarks.clear();
    state_->commaMarks.clear();
  }

  // A lexical item of a reading of the category at the word.
  void Reading(uint16_t word, const char* category) {
    TestEntryBuilder entry(dictionary_, category);
    entry.FinePOS(category).Paraphrase().Rendering(0, "x");
    ChartItem* item = state_->cells[ChartCellIndex(0, word)].NewItem();
    item->split = kLexicalItemSplit;
    item->firstIndex = static_cast<uint16_t>(state_->AddEntry(entry.CurrentFinePOS()));
  }

  ChartItem& Item(uint16_t lengthMinusOne, uint16_t lastWord, const char* symbol) {
    ChartItem* item = state_->cells[ChartCellIndex(lengthMinusOne, lastWord)].NewItem();
    item->grammarSymbol = static_cast<uint16_t>(ScoringSymbol(symbol));
    return *item;
  }

  Dictionary_EX dictionary_;
  std::unique_ptr<const GrammarTables> grammar_;
  std::unique_ptr<SentenceState> state_;
  uint16_t listRule_ = 0, plainRule_ = 0;
};

TEST_F(PhraseMarksTest, BoundaryAndCommaMarks) {
  Words(1);
  MarkPhraseBoundaries(*state_);
  EXPECT_EQ(state_->boundaryMarks, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(state_->commaMarks, (std::vector<uint8_t>{0}));

  Words(4);
  Reading(0, "N");
  Reading(1, "CMA");
  Reading(1, "PRD");
  Reading(2, "PRD");
  Reading(2, "N");
  Reading(3, "CLOSEPAREN");
  MarkPhraseBoundaries(*state_);
  EXPECT_EQ(state_->boundaryMarks, (std::vector<uint8_t>{0, 1, 1, 1, 1}));
  EXPECT_EQ(state_->commaMarks, (std::vector<uint8_t>{0, 1, 0, 0}));
}

// "apples , pears x": the list over words 0..2 joins NP and (CMA NP) with split 1.
TEST_F(PhraseMarksTest, OpenCommaLists) {
  Words(4);
  state_->boundaryMarks = {0, 1, 0, 0, 1};
  state_->commaMarks = {0, 1, 0, 0};
  Item(0, 0, "NP");                    // apples
  Item(0, 1, "CMA");                   // ,
  Item(0, 2, "NP");                    // pears
  ChartItem& more = Item(1, 2, "NP");  // symbol does not matter here
  more.split = 0;
  ChartItem& list = Item(2, 2, "NP_CommaList");
  list.split = 1;
  list.ruleIndex = listRule_;
  ScoringContext context(*state_, *grammar_);

  EXPECT_TRUE(IsOpenCommaList(context, list, 2, 2));

  // The word after the span ends a phrase.
  state_->boundaryMarks[3] = 1;
  EXPECT_FALSE(IsOpenCommaList(context, list, 2, 2));
  state_->boundaryMarks[3] = 0;
  // No comma at the candidate word.
  state_->commaMarks[1] = 0;
  EXPECT_FALSE(IsOpenCommaList(context, list, 2, 2));
  state_->commaMarks[1] = 1;
  // A rule that is not a comma-list rule.
  list.ruleIndex = plainRule_;
  EXPECT_FALSE(IsOpenCommaList(context, list, 2, 2));
  // "NP" as the list's symbol counts only with item flag 0x04.
  ChartItem flagged = list;
  flagged.ruleIndex = listRule_;
  flagged.grammarSymbol = static_cast<uint16_t>(ScoringSymbol("NP"));
  EXPECT_FALSE(IsOpenCommaList(context, flagged, 2, 2));
  flagged.flags = kItemVariantFlag;
  EXPECT_TRUE(IsOpenCommaList(context, flagged, 2, 2));

  // The mark reaches the score as the open comma-list penalty.
  ScoredItem item;
  InitScoredItem(item,
                 ChartItem{.grammarSymbol = flagged.grammarSymbol,
                           .ruleIndex = static_cast<uint16_t>(listRule_ | kOpenCommaListRuleBit)},
                 2, 2, 0);
  EXPECT_NE(item.flags & kScoredOpenCommaListFlag, 0);
  EXPECT_NE(item.flags & kScoredContentFlag, 0);
}

}  // namespace
