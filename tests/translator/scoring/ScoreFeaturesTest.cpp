// Feature values on hand-built scored items: rule probability, balance, dictionary preference,
// capitalisation, learning, the item score and the semantic features.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "core/features/HitLimitException.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "grammar/GrammarBuilder.h"
#include "support/TestEntryBuilder.h"
#include "translator/scoring/ItemScore.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/scoring/ScoringTables.h"
#include "translator/scoring/SelectionalRestrictions.h"
#include "translator/selection/ParseForest.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Packs one rule operation into 16 bits: category from bit 12, kind from bit 7, s from bit 5, t
// from bit 0. Op(1, 5, 1, 1) is 0x1000 | 0x280 | 0x20 | 1 = 0x12A1. Nothing is masked, so a kind
// above 31, an s above 3 or a t above 31 would spill into the next field.
constexpr uint16_t Op(unsigned category, unsigned kind, unsigned s, unsigned t) {
  return static_cast<uint16_t>(category << 12 | kind << 7 | s << 5 | t);
}

// Holds one small grammar, a three-word sentence state and a scoring context over both. The tests
// change the state between calls and expect the same context to see it. context_ is declared after
// grammar_ and state_, so it is destroyed before them.
class ScoreFeaturesTest : public ::testing::Test {
 protected:
  // Builds the rules that the tests look up by tag. "np" and "dialog" get a probability through
  // their transfer codes 1 and 2; "heavy" has a weight but no transfer code, which gives the case
  // of a rule without a probability.
  ScoreFeaturesTest() {
    GrammarBuilder builder;
    builder.AddRule({.result = "NP", .left = "NP", .right = "PP", .transferCode = 1, .tag = "np"});
    builder.AddRule({.result = "VP",
                     .left = "VP",
                     .right = "NP",
                     .flags = 0x80,
                     .transferCode = 2,
                     .tag = "dialog"});
    builder.AddRule({.result = "NP", .left = "NP", .right = "NP", .weight = 2.0f, .tag = "heavy"});
    // Both operations have s and t at 0, so the rule works on slot 0 of its two children; the test
    // for this rule fills just those slots.
    builder.AddRule({.result = "S",
                     .left = "NP",
                     .right = "VP",
                     .operations = {Op(1, 4, 0, 0), Op(5, 10, 0, 0)},
                     .tag = "subject"});
    // Here s and t are 1, so the operation pairs slot 1 of the left child with slot 1 of the right
    // one.
    builder.AddRule({.result = "VP",
                     .left = "VP",
                     .right = "PP",
                     .operations = {Op(1, 5, 1, 1)},
                     .tag = "close"});
    // Log-probabilities are given in units of 1/2048: -2048 scores -1 and -94 scores about -0.046.
    builder.SetRuleProbability(1, 10, -2048).SetRuleProbability(2, 20, -94);
    // The 20 matches the second argument of the probability for transfer code 2. That ties this
    // record to the "dialog" rule, whose score becomes -4096 / 2048 = -2 in the dialog domain.
    builder.AddDialogRecord(20, -4096).AddCoreSemanticClasses();
    grammar_ = builder.Build();
    // The builder is kept because Rule() asks it for rule numbers by tag after the tables are
    // built.
    builder_ = std::move(builder);

    state_ = std::make_unique<SentenceState>(TranslationParams{});
    state_->wordCount = 3;
    state_->cells.resize(ChartCellCount(3));
    // The raw scores 1.0 and 2.0 become 0 and 1 once Finish() has run; the expected values of the
    // dictionary test rest on these normalised scores.
    state_->dictionaryScores = DictionaryScoreTable{};
    state_->dictionaryScores.Insert(10000, 1.0);
    state_->dictionaryScores.Insert(1, 2.0);
    state_->dictionaryScores.Finish();
    context_ = std::make_unique<ScoringContext>(*state_, *grammar_);
  }

  uint16_t Rule(const char* tag) const { return builder_.RuleNumber(tag); }
  uint16_t Class(const char* name) const { return context_->classes.Code(name); }

  // Makes a slot whose flags tell a filler (kNominal) from an expectation (kPresent). Classes fill
  // the codes from index 0 and the other codes keep their defaults, so the list must not be longer
  // than the code array. The name is cut to kWordSize - 1 characters, which leaves the last byte
  // of the word untouched.
  ArgumentSlotInfo Slot(uint8_t flags, std::initializer_list<const char*> classes,
                        const char* name = nullptr) const {
    ArgumentSlotInfo slot;
    slot.flags = flags;
    size_t i = 0;
    for (const char* c : classes) slot.codes[i++] = Class(c);
    if (name != nullptr) std::strncpy(slot.words[0], name, ArgumentSlotInfo::kWordSize - 1);
    return slot;
  }

  // Returns a pointer that stays valid while more nodes are made, because a deque does not move
  // its elements on emplace_back. Derivations are left at their default; a test that needs an
  // inner level attaches its own.
  ForestNode* Node(const char* symbol, uint8_t length, uint16_t flags = kScoredContentFlag) {
    ForestNode& node = nodes_.emplace_back();
    node.item.symbol = ScoringSymbol(symbol);
    node.item.length = length;
    node.item.flags = flags;
    return &node;
  }

  ScoredItem Item(const char* symbol, uint16_t flags = kScoredContentFlag) const {
    ScoredItem item;
    item.symbol = ScoringSymbol(symbol);
    item.flags = flags;
    return item;
  }

  // A lexical item of a reading in a dictionary of the number, one word at word 0.
  ScoredItem Lexical(uint16_t dictionaryNumber, const std::string& headword, int16_t p0, int16_t p1,
                     int16_t translationP) {
    // Each item gets a dictionary of its own, so that tests can give the same headword different
    // dictionary numbers.
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    dictionary.GetRep()->SetDictionaryNumber(dictionaryNumber);
    // The learning test reaches the dictionary of the latest item through dictionaries_.back(), so
    // it must fetch it before making another item.
    dictionaries_.push_back(dictionary);
    TestEntryBuilder entry(dictionary, headword);
    // p0 feeds the first dictionary feature and p1 the second, both in 2048ths: 2048 counts as 1.0
    // and 1024 as 0.5.
    entry.FinePOS("N").PValues(p0, p1).Paraphrase().Rendering(0, "x");
    entry.Entry().GetRep()->SetParaphrasePValue(entry.CurrentParaphrase().GetIndex(), translationP);
    ScoredItem item = Item("N", kScoredLexicalFlag | kScoredContentFlag);
    item.readings.emplace(HandlePair{entry.CurrentFinePOS(), entry.CurrentParaphrase()});
    item.length = 1;
    return item;
  }

  GrammarBuilder builder_;
  std::unique_ptr<const GrammarTables> grammar_;
  std::unique_ptr<SentenceState> state_;
  std::unique_ptr<ScoringContext> context_;
  std::deque<ForestNode> nodes_;
  std::vector<Dictionary_EX> dictionaries_;
};

TEST_F(ScoreFeaturesTest, RuleProbabilityWithItsPenalties) {
  struct Case {
    const char* symbol;
    uint16_t flags;
    const char* rule;  // null: no rule
    uint8_t dialog;
    float expected;
  };
  // The plain "np" rule gives -2048 / 2048 = -1, and an open comma list or a hyphen boundary takes
  // off 5 more. Lexical and raw-word items score 0 although a rule is passed. CAPSEQ scores 2
  // whatever the rule, even with none.
  const Case cases[] = {
      {"NP", kScoredContentFlag, "np", 0, -1.0f},
      {"NP", kScoredContentFlag | kScoredOpenCommaListFlag, "np", 0, -6.0f},
      {"NP", kScoredContentFlag | kScoredHyphenBoundaryFlag, "np", 0, -6.0f},
      {"NP", kScoredLexicalFlag, "np", 0, 0.0f},
      {"NP", kScoredRawWordsFlag, "np", 0, 0.0f},
      {"CAPSEQ", kScoredAuxiliaryFlag, "np", 0, 2.0f},
      {"CAPSEQ", kScoredContentFlag, nullptr, 0, 2.0f},
      {"VP", kScoredContentFlag, "dialog", 0, -94.0f / 2048.0f},
      {"VP", kScoredContentFlag, "dialog", 1, -2.0f},
      {"NP", kScoredContentFlag, "np", 1, -1.0f},    // no dialog flag on the rule
      {"NP", kScoredContentFlag, "heavy", 0, 0.0f},  // no probability recorded
  };
  for (const Case& c : cases) {
    // Set for every row, zeros included, since the state is shared and a row would otherwise
    // inherit the domain of the one before.
    state_->dialogDomainFlag = c.dialog;
    ScoredItem item = Item(c.symbol, c.flags);
    const uint16_t rule = c.rule != nullptr ? Rule(c.rule) : kNoRule;
    EXPECT_FLOAT_EQ(RuleProbabilityFeature(*context_, item, nullptr, nullptr, rule), c.expected)
        << c.symbol << " " << c.flags << " " << (c.rule ? c.rule : "-");
  }
  // The prior score the parser uses: the same feature, weighted.
  ChartItem chartItem;
  chartItem.grammarSymbol = static_cast<uint16_t>(ScoringSymbol("NP"));
  // The added bit must not disturb the rule lookup, nor bring in the penalty of 5: the result is
  // -1 x 0.178, not -6 x 0.178.
  chartItem.ruleIndex = Rule("np") | kOpenCommaListRuleBit;
  EXPECT_FLOAT_EQ(RulePriorScore(*context_, chartItem), -1.0f * 0.178f);
}

// The cost follows -6 x (|f| / 6)^3, where f is the weighted excess of an earlier conjunct over a
// later one. For 4 and 2 words at weight 1, f = -2 and the cost is -6 / 27 = -0.2222.
TEST_F(ScoreFeaturesTest, BalanceOfCoordinations) {
  ScoredItem item = Item("NP");
  // Earlier conjunct of 4 words, later one of 2, rule weight 1.
  EXPECT_NEAR(StructuralBalanceFeature(*context_, item, Node("NP", 4), Node("NP", 2), Rule("np")),
              -0.2222f, 1e-4);
  // The feature also writes the item's length, here 4 + 2, so a call has a side effect besides its
  // result.
  EXPECT_EQ(item.length, 6);
  // The weight of the joining rule scales the excess: f = -2 x 2 -> -6 x (4/6)^3.
  EXPECT_NEAR(
      StructuralBalanceFeature(*context_, item, Node("NP", 4), Node("NP", 2), Rule("heavy")),
      -6.0f * (4.0f / 6) * (4.0f / 6) * (4.0f / 6), 1e-4);
  // A short conjunct before a longer one costs nothing; just the opposite order is penalised.
  EXPECT_FLOAT_EQ(
      StructuralBalanceFeature(*context_, item, Node("NP", 2), Node("NP", 4), Rule("np")), 0.0f);
  // A function word as a conjunct is not counted.
  EXPECT_FLOAT_EQ(
      StructuralBalanceFeature(*context_, item, Node("NP", 4), Node("CMA", 1, 0), Rule("np")),
      0.0f);
  // No left child: nothing, and the item keeps its length.
  item.length = 3;
  EXPECT_FLOAT_EQ(StructuralBalanceFeature(*context_, item, nullptr, nullptr, Rule("np")), 0.0f);
  EXPECT_EQ(item.length, 3);

  // An inner coordination level keeps a summary instead of scoring.
  ScoredItem inner = Item("NP", kScoredAuxiliaryFlag);
  inner.symbol = 15000;
  EXPECT_FLOAT_EQ(
      StructuralBalanceFeature(*context_, inner, Node("NP", 3), Node("NP", 2), Rule("heavy")),
      0.0f);
  EXPECT_EQ(inner.conjunctCount, 2);
  EXPECT_FLOAT_EQ(inner.balance, 4.0f);  // max((3 - 1) x 2, 2 - 1)

  // Flattened through an inner level: [5] [@ [1] [1]] -> 5 > 1.
  ForestNode* level = Node("NP", 2, kScoredAuxiliaryFlag);
  level->item.symbol = 15000;
  // The left and right children of this derivation are the two one-word conjuncts that the feature
  // must find by descending through the level. It is a local object, so it has to outlive the call
  // below.
  ForestDerivation d{nullptr, Node("NP", 1), Node("NP", 1), Rule("np"), 0.0f, 0};
  level->derivations = &d;
  // f = 1 - (2 + 5) = -6, so the cubic factor is 1 and the expected cost is exactly -6.
  const float f = 1.0f - (4 * 0.5f + 5.0f);
  EXPECT_NEAR(StructuralBalanceFeature(*context_, item, Node("NP", 5), level, Rule("np")),
              -6.0f * (f / -6.0f) * (f / -6.0f) * (f / -6.0f), 1e-3);
}

// Builds a left-leaning chain: one word, then 100 levels that each add a conjunct, then the right
// child of the call, 102 in all. The count is refused with an exception instead of being cut off
// at the limit.
TEST_F(ScoreFeaturesTest, BalanceRefusesMoreThanAHundredConjuncts) {
  ForestNode* chain = Node("NP", 1);
  // A deque again, because each level keeps a pointer to its derivation while later ones are
  // appended.
  std::deque<ForestDerivation> derivations;
  for (int i = 0; i < 100; ++i) {
    ForestNode* level = Node("NP", 1, kScoredAuxiliaryFlag);
    level->item.symbol = 15000;
    derivations.push_back({nullptr, chain, Node("NP", 1), Rule("np"), 0.0f, 0});
    level->derivations = &derivations.back();
    chain = level;
  }
  ScoredItem item = Item("NP");
  EXPECT_THROW(StructuralBalanceFeature(*context_, item, chain, Node("NP", 1), Rule("np")),
               HitLimitException);
}

TEST_F(ScoreFeaturesTest, DictionaryPreferenceOfReadingAndTranslation) {
  ScoredItem item = Lexical(10000, "bank", 2048, 1024, 4096);
  // Dictionary 10000 is the most preferred (score 0 after normalising).
  EXPECT_FLOAT_EQ(DictionaryFeature(*context_, item, nullptr, nullptr, kNoRule), 1.0f + 2.0f);
  // The reading's part changes from p0 to p1, while the translation's 4096 / 2048 = 2 counts in
  // both features.
  EXPECT_FLOAT_EQ(SecondDictionaryFeature(*context_, item, nullptr, nullptr, kNoRule), 0.5f + 2.0f);
  // Dictionary 1 scores 1 after normalising: -0.1 per word; two words add 0.007.
  ScoredItem other = Lexical(1, "bank", 0, 0, 0);
  // Length minus one and last word together make the span words 0..1, so the preference is charged
  // twice: 2 x 1 x -0.1 = -0.2.
  other.lengthMinusOne = 1;
  other.lastWord = 1;
  EXPECT_FLOAT_EQ(DictionaryFeature(*context_, other, nullptr, nullptr, kNoRule), 0.007f + -0.2f);
  // A class-1 headword of two words joined by a spaced hyphen.
  ScoredItem hyphen = Lexical(10000, "nation - state", 0, 0, 0);
  // The item still covers a single chart word, so the 0.007 for two words is not added and the
  // 0.001 for the headword's form stands alone.
  EXPECT_FLOAT_EQ(DictionaryFeature(*context_, hyphen, nullptr, nullptr, kNoRule), 0.001f);
  // The recognised-forms dictionary: base -3 and a score just above every listed one.
  ScoredItem recognised = Lexical(30003, "1999", 0, 0, 0);
  EXPECT_FLOAT_EQ(DictionaryFeature(*context_, recognised, nullptr, nullptr, kNoRule),
                  static_cast<float>(2.0 * -0.1 - 3.0));
  // Non-lexical items get nothing.
  ScoredItem phrase = Item("NP");
  EXPECT_FLOAT_EQ(DictionaryFeature(*context_, phrase, nullptr, nullptr, kNoRule), 0.0f);
  // The reading-only score of the parser.
  EXPECT_FLOAT_EQ(ScoreLexicalReading(*context_, item.readings->reading, 0, 0),
                  1.0f * 0.092f + 0.5f * 0.088f);
}

// One signed value x per combination of cell flags serves both spellings. A positive x is charged
// to the capitalised headword and a negative x to the lower-case one, so the feature is never a
// bonus. With 0x8 alone x is 40: "Apple" gets -40 and "apple" 0. With no further flag x is -5:
// "Apple" gets 0 and "apple" -5.
TEST_F(ScoreFeaturesTest, EveryCapitalisationRow) {
  ScoredItem upper = Lexical(10000, "Apple", 0, 0, 0);
  ScoredItem lower = Lexical(10000, "apple", 0, 0, 0);
  struct Row {
    uint16_t flags;  // besides 0x1
    float x;
  };
  // The eight rows are all the combinations of 0x2, 0x4 and 0x8.
  const Row rows[] = {{0x2 | 0x4 | 0x8, -10}, {0x2 | 0x4, -10}, {0x2 | 0x8, 8}, {0x2, -10},
                      {0x4 | 0x8, -1.5f},     {0x4, 0},         {0x8, 40},      {0, -5}};
  for (const Row& row : rows) {
    // A plain assignment, not an OR, so that no flag of the previous row survives.
    state_->cells[ChartCellIndex(0, 0)].Flags = static_cast<uint16_t>(0x1 | row.flags);
    EXPECT_FLOAT_EQ(CapitalisationFeature(*context_, upper, nullptr, nullptr, kNoRule),
                    -std::max(row.x, 0.0f))
        << row.flags;
    EXPECT_FLOAT_EQ(CapitalisationFeature(*context_, lower, nullptr, nullptr, kNoRule),
                    std::min(row.x, 0.0f))
        << row.flags;
  }
  // A word that does not begin with a capital, or a longer span, gets nothing.
  state_->cells[ChartCellIndex(0, 0)].Flags = 0x8;
  EXPECT_FLOAT_EQ(CapitalisationFeature(*context_, lower, nullptr, nullptr, kNoRule), 0.0f);
  state_->cells[ChartCellIndex(0, 0)].Flags = 0x1 | 0x2;
  upper.lengthMinusOne = 1;
  EXPECT_FLOAT_EQ(CapitalisationFeature(*context_, upper, nullptr, nullptr, kNoRule), 0.0f);
}

TEST_F(ScoreFeaturesTest, LearnedWeightsOfTranslations) {
  ScoredItem item = Lexical(10000, "bank", 0, 0, 0);
  auto& learning = *dictionaries_.back().GetLearningInterface(true);
  EXPECT_FLOAT_EQ(UserLearningFeature(*context_, item, nullptr, nullptr, kNoRule), 0.0f);
  EXPECT_EQ(item.flags & kScoredLearnedFlag, 0);
  learning.SetWeight(item.readings->reading, item.readings->translation, 0.5f);
  // The score is linear in the learned weight: 280 x 0.5 = 140, and 280 for the weight 1.0 used
  // further down.
  EXPECT_FLOAT_EQ(UserLearningFeature(*context_, item, nullptr, nullptr, kNoRule), 140.0f);
  EXPECT_NE(item.flags & kScoredLearnedFlag, 0);
  learning.SetWeight(item.readings->reading, item.readings->translation, 0.0f);
  // Drops the learned flag set by the earlier call. The next call must set it again even though
  // the weight is 0: the flag tells that a weight is recorded, not that it changes the score.
  item.flags = kScoredLexicalFlag;
  EXPECT_FLOAT_EQ(UserLearningFeature(*context_, item, nullptr, nullptr, kNoRule), 0.0f);
  EXPECT_NE(item.flags & kScoredLearnedFlag, 0);

  // The item score adds it only above a learning weight of 1e-7.
  learning.SetWeight(item.readings->reading, item.readings->translation, 1.0f);
  state_->userLearningWeight = 0.0f;
  // The baseline holds every other feature of this item, so the differences below come from
  // learning alone.
  const float without = ScoreItem(*context_, item, nullptr, nullptr, kNoRule);
  state_->userLearningWeight = 1e-7f;
  EXPECT_FLOAT_EQ(ScoreItem(*context_, item, nullptr, nullptr, kNoRule), without);
  // Now the learned score counts: 280 x 0.022 = 6.16 on top of the baseline.
  state_->userLearningWeight = 0.022f;
  EXPECT_NEAR(ScoreItem(*context_, item, nullptr, nullptr, kNoRule), without + 280.0f * 0.022f,
              1e-4);
}

// Restrictions compare an expectation with a filler, in either case through the ancestors of the
// filler's classes. "human" has specificity 60, so a match gives 0.3, and this 0.3 is part of each
// named score at the end of the test.
TEST_F(ScoreFeaturesTest, RestrictionsMetMissedAndLeftOpen) {
  const ArgumentSlotInfo expectsHuman = Slot(ArgumentSlotInfo::kPresent, {"human"});
  // The frame class itself among the filler's ancestors: max(0.005 x 60, 0.1).
  EXPECT_NEAR(
      RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"personname"}), expectsHuman),
      0.3f, 1e-6);
  // Missed: the best common ancestor is "entity": min(-0.035 x (60 - 1), -1).
  EXPECT_NEAR(RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"food"}), expectsHuman),
              -2.065f, 1e-5);
  // A filler of class "any" never scores below the name terms.
  EXPECT_FLOAT_EQ(
      RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"food", "any"}), expectsHuman),
      0.0f);
  // An excluded class has no ancestors: no class score at all.
  ArgumentSlotInfo excluded = Slot(ArgumentSlotInfo::kNominal, {});
  // An excluded class is stored as the negated code, which wraps in 16 bits: a code of 5 would be
  // held as 65531.
  excluded.codes[0] = static_cast<uint16_t>(-Class("human"));
  EXPECT_FLOAT_EQ(RestrictionScore(*context_, excluded, expectsHuman), 0.0f);
  // Two expectations, or two fillers: 0.
  EXPECT_FLOAT_EQ(RestrictionScore(*context_, expectsHuman, expectsHuman), 0.0f);
  EXPECT_FLOAT_EQ(RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"human"}),
                                   Slot(ArgumentSlotInfo::kNominal, {"human"})),
                  0.0f);
  // Idiom keys: +7 met, -40 with another filler; equal names add 1.5.
  const ArgumentSlotInfo idiom = Slot(ArgumentSlotInfo::kPresent, {"human"}, "!bucket");
  // 0.3 for the class plus 7 for the idiom key. The 1.5 for equal names is not added as well, or
  // the result would be 8.8.
  EXPECT_NEAR(
      RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"human"}, "bucket"), idiom),
      7.3f, 1e-5);
  // The class still matches, so the wrong word gives 0.3 - 40.
  EXPECT_NEAR(
      RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"human"}, "pail"), idiom),
      -39.7f, 1e-5);
  // Without the "!" the name is an ordinary one: 0.3 + 1.5.
  EXPECT_NEAR(RestrictionScore(*context_, Slot(ArgumentSlotInfo::kNominal, {"human"}, "bank"),
                               Slot(ArgumentSlotInfo::kPresent, {"human"}, "bank")),
              1.8f, 1e-5);
}

TEST_F(ScoreFeaturesTest, RuleOperationsSendThirdMarkedSlotsToTheSecondFeature) {
  ScoredItem item = Item("S");
  ForestNode* subject = Node("NP", 1);
  ForestNode* verb = Node("VP", 1);
  subject->item.slots[0] = Slot(ArgumentSlotInfo::kNominal, {"personname"});
  verb->item.slots[0] = Slot(ArgumentSlotInfo::kPresent, {"human"});
  // The first feature has to be called first: it runs the rule's operations, and the
  // second-restriction and closeness features then hand out what that run left for them.
  EXPECT_NEAR(SelectionalRestrictionFeature(*context_, item, subject, verb, Rule("subject")),
              0.3f - 0.01f, 1e-6);
  EXPECT_FLOAT_EQ(SecondRestrictionFeature(*context_, item, subject, verb, Rule("subject")), 0.0f);

  // Marking the expectation as third moves the 0.3 out of the first feature and into the second;
  // the -0.01 stays where it was.
  verb->item.slots[0].flags |= ArgumentSlotInfo::kThird;
  EXPECT_NEAR(SelectionalRestrictionFeature(*context_, item, subject, verb, Rule("subject")),
              -0.01f, 1e-6);
  EXPECT_NEAR(SecondRestrictionFeature(*context_, item, subject, verb, Rule("subject")), 0.3f,
              1e-6);

  // A rule without semantic operations leaves all three at 0.
  EXPECT_FLOAT_EQ(SelectionalRestrictionFeature(*context_, item, subject, verb, Rule("np")), 0.0f);
  EXPECT_FLOAT_EQ(ClosenessFeature(*context_, item, subject, verb, Rule("np")), 0.0f);
}

TEST_F(ScoreFeaturesTest, ClosenessOfPairedSlots) {
  // Receives the class that two fillers have in common.
  ArgumentSlotInfo out;
  // Two expectations sharing two verb features.
  const ArgumentSlotInfo a = Slot(ArgumentSlotInfo::kPresent, {"vsf_agent", "vsf_dynamic"});
  EXPECT_FLOAT_EQ(Closeness(*context_, out, a, a), 2.5f);
  // Two fillers: the best common ancestor's specificity x 0.05, and the ancestor kept.
  const float s = Closeness(*context_, out, Slot(ArgumentSlotInfo::kNominal, {"car"}),
                            Slot(ArgumentSlotInfo::kNominal, {"aircraft"}));
  // The shared ancestor has specificity 180, which gives 9.
  EXPECT_FLOAT_EQ(s, 180.0f * 0.05f);  // both are vehicles
  EXPECT_EQ(out.codes[0], Class("vehicle"));
  // Through the rule: dist adds the closeness of the two objects.
  ScoredItem item = Item("VP");
  ForestNode* left = Node("VP", 1);
  ForestNode* right = Node("PP", 1);
  left->item.slots[1] = Slot(ArgumentSlotInfo::kNominal, {"car"});
  right->item.slots[1] = Slot(ArgumentSlotInfo::kNominal, {"aircraft"});
  // The result is dropped on purpose: the call is needed for the closeness that it computes, which
  // the next line reads.
  SelectionalRestrictionFeature(*context_, item, left, right, Rule("close"));
  EXPECT_FLOAT_EQ(ClosenessFeature(*context_, item, left, right, Rule("close")), 9.0f);
}

TEST_F(ScoreFeaturesTest, SlotClassesAndMerging) {
  const SemanticClasses& classes = context_->classes;
  const ArgumentSlotInfo person = Slot(ArgumentSlotInfo::kNominal, {"personname"});
  // Every class named after the leading "N" must hold, and ancestors count: a personname is also
  // human and animate, but not food, so the second frame fails.
  EXPECT_TRUE(FrameClassesPresent(classes, person, "N human animate"));
  EXPECT_FALSE(FrameClassesPresent(classes, person, "N human food"));
  // A negated code asks for the absence of the class, so a person satisfies "not food".
  EXPECT_TRUE(SlotHasClass(classes, person, static_cast<uint16_t>(-Class("food")), false));
  // Strict: a slot that is both a filler and an expectation has no class.
  ArgumentSlotInfo both = person;
  both.flags |= ArgumentSlotInfo::kPresent;
  EXPECT_FALSE(SlotHasClass(classes, both, Class("human"), true));
  EXPECT_TRUE(SlotHasClass(classes, both, Class("human"), false));

  ArgumentSlotInfo merged;
  MergeSlots(*context_, merged, Slot(ArgumentSlotInfo::kNominal, {"human"}),
             Slot(ArgumentSlotInfo::kNominal, {"animate", "food"}));
  EXPECT_EQ(merged.codes[0], Class("human"));  // the more specific of the related pair
  // "food" is related to no class on the other side and is dropped; merging two fillers keeps what
  // they agree on instead of collecting all their classes.
  EXPECT_EQ(merged.codes[1], 0);

  ArgumentSlotInfo slots[4];
  ArgumentFrame frame = ParseArgumentFrame("OBJ1 human");
  // "OBJ1" addresses slot 1. Unlike MergeSlots, the frame merge appends: the class already in the
  // slot keeps index 0 and the frame's class takes the next place.
  slots[1] = Slot(ArgumentSlotInfo::kPresent, {"food"});
  ArgumentFrame::Merge(slots, frame);
  EXPECT_EQ(slots[1].codes[0], Class("food"));
  EXPECT_EQ(slots[1].codes[1], Class("human"));
}

// Pins table sizes and weights that the other tests rely on, so a changed row shows up here first.
TEST(ScoringTables, TranscribedRows) {
  EXPECT_EQ(FunctionSymbolNames().size(), 107u);
  EXPECT_TRUE(IsFunctionSymbol(ScoringSymbol("CMA")));
  EXPECT_TRUE(IsFunctionSymbol(ScoringSymbol("better")));
  EXPECT_FALSE(IsFunctionSymbol(ScoringSymbol("NP")));
  EXPECT_EQ(PhraseEndingCategoryNames().size(), 10u);
  EXPECT_EQ(FragmentTable().size(), 14u);
  EXPECT_FLOAT_EQ(SquareRootOf(24), std::sqrt(24.0f));
  // One weight per feature row, in table order. The loop below indexes this array by row, so a new
  // row in the table needs its weight added here too.
  const float weights[] = {0.178f, 0.0123f, 0.092f, 0.088f, 0.034f, 0.16f, 0.01f, 0.022f, 0.11f};
  for (size_t row = 0; row < kScoreFeatureRowCount; ++row) {
    EXPECT_EQ(ScoreFeatureTable()[row].weight, weights[row]) << ScoreFeatureTable()[row].name;
  }
}

}  // namespace
