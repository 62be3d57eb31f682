// Parse trees built from the forests of sentences that lexical analysis and the parser filled.
#include "translator/tree/TreeBuilding.h"

#include "translator/alternates/AlternatesWalkers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarBuilder.h"
#include "support/ParseTreeNotation.h"
#include "translator/lexical/LexicalFixture.h"
#include "translator/output/SentenceText.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/selection/SentenceParseServices.h"

namespace {

// Each test first sets params.topParseCount, then calls Parse to run the words through analysis,
// chart parser and score graph, and last builds trees from the filled pool.
class TreeBuildingTest : public testing::Test, public LexicalFixture {
 protected:
  TreeBuildingTest() {
    AddUserReading("man", "N", 0, "hombre");
    // The hex escape ends at the letter o, which is no hex digit; a following letter from a to f
    // would be read as part of it.
    AddUserReading("river", "N", 0, "r\xEDo");
    builder_.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    // This rule and vp-pp compete for \"in the river\": it can belong to the noun phrase \"the
    // man\" or to the verb phrase \"saw the man\". The different transfer codes let the tests tell
    // which rule built a node.
    builder_.AddRule({.result = "NP", .left = "NP", .right = "PP", .transferCode = 1, .tag = "np-pp"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .transferCode = 3, .tag = "vp"});
    builder_.AddRule({.result = "VP", .left = "VP", .right = "PP", .transferCode = 2, .tag = "vp-pp"});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
    // The numbers 1 and 2 match the transfer codes of np-pp and vp-pp. With 0 against -2048 the
    // attachment to the noun ranks first.
    builder_.SetRuleProbability(1, 1, 0).SetRuleProbability(2, 2, -2048);
    grammar_ = builder_.Build();
  }

  // Returns void because a fatal gtest assertion such as the ASSERT_EQ below can only be used in a
  // void function.
  void Parse(const std::vector<std::string>& texts) {
    std::vector<SentenceWord> words;
    uint16_t at = 0;
    for (const std::string& text : texts) {
      words.push_back(MakeWord(text, at));
      // One space is assumed between words: \"we\" starts at 0, \"saw\" at 3, \"the\" at 7 and
      // \"man\" at 11. The character ranges in the expected trees and the selections rest on these
      // offsets.
      at = static_cast<uint16_t>(at + text.size() + 1);
    }
    AnalyseWords(std::move(words));
    services_ = std::make_unique<SentenceParseServices>(*state, *grammar_);
    parse_ = std::make_unique<ChartParseState>(*state);
    context_ = std::make_unique<ParseContext>(*parse_, *grammar_, *services_, names_);
    ASSERT_EQ(RunParse(*context_), kParseComplete);
    pool_ = std::make_unique<GraphNodePool>(*state);
    // The score graph is built from the best parses, so this has to follow a complete parse.
    pool_->AllocateBlocks([&](GraphNodePool& p) { BuildScoreGraph(p, state->bestParses); });
  }

  // The choice is an index into the ranked root choices of the pool, with 0 the best. Parse must
  // have run, since it creates the pool.
  OwnedParseTree Tree(uint16_t choice) {
    return OwnedParseTree(ParseTreeBuilder(*state, *pool_, *grammar_).BuildTreeFromChoice(choice));
  }

  // Keep this order: later members are made from earlier ones, and destruction runs in reverse, so
  // the context goes before the parse, services and grammar it was given.
  GrammarBuilder builder_;
  std::unique_ptr<const GrammarTables> grammar_;
  FeatureNameTable names_;
  std::unique_ptr<SentenceParseServices> services_;
  std::unique_ptr<ChartParseState> parse_;
  std::unique_ptr<ParseContext> context_;
  std::unique_ptr<GraphNodePool> pool_;
};

const std::vector<std::string> kSentence = {"we", "saw", "the", "man", "in", "the", "river"};

TEST_F(TreeBuildingTest, ASingleParseFollowsTheFirstDerivations) {
  params.topParseCount = 1;
  Parse(kSentence);
  // A limit of one parse sets this flag, and the tree is then built without naming a root choice.
  // The next test asks for three and expects the flag to be clear.
  ASSERT_NE(state->flags & kSingleBestParseFlag, 0);
  OwnedParseTree tree(BuildParseTree(*state, *pool_, *grammar_));
  ASSERT_NE(tree, nullptr);
  // The noun attachment costs nothing and wins.
  EXPECT_EQ(DumpParseTree(tree.get()),
            "S[0-6](NP[0](PRN[0]@0-2\"nosotros\") VP[1-6](VT01[1]@3-6\"vio\" "
            "NP[2-6](NP[2-3](ART[2]@7-10\"el\" N[3]@11-14\"hombre\") "
            "PP[4-6](PREP[4]@15-17\"en\" NP[5-6](ART[5]@18-21\"el\" N[6]@22-27\"r\xEDo\")))))");
  // From S the path is its second child VP, then the object beside the verb. Code 1 there comes
  // from np-pp, and code 3 on the VP from the rule joining verb and object.
  EXPECT_EQ(tree->firstChild->next->firstChild->next->transferCode, 1);
  EXPECT_EQ(tree->firstChild->next->transferCode, 3);
  // Word nodes keep their forest node and their dictionary sense.
  const ParseNode* pronoun = tree->firstChild->firstChild;
  EXPECT_NE(pronoun->chartItem, nullptr);
  ASSERT_NE(pronoun->sense, nullptr);
  EXPECT_EQ(pronoun->flags & kNodeSourceWordsFlag, kNodeSourceWordsFlag);
  EXPECT_EQ(GenerateSentenceText(tree.get(), true), "Nosotros vio el hombre en el r\xEDo");
}

TEST_F(TreeBuildingTest, RootChoicesLeadDownTheScoredForest) {
  params.topParseCount = 3;
  Parse(kSentence);
  ASSERT_EQ(state->flags & kSingleBestParseFlag, 0);
  OwnedParseTree best = Tree(0);
  // The second choice differs from the best in a reading only; the third attaches to the verb.
  OwnedParseTree second = Tree(2);
  ASSERT_NE(best, nullptr);
  ASSERT_NE(second, nullptr);
  // S has the children NP and VP, so the first child's sibling is the verb phrase.
  const ParseNode* bestVerbPhrase = best->firstChild->next;
  const ParseNode* secondVerbPhrase = second->firstChild->next;
  EXPECT_EQ(bestVerbPhrase->transferCode, 3);   // "saw [the man in the river]"
  EXPECT_EQ(secondVerbPhrase->transferCode, 2);  // "[saw the man] in the river"
  // The dump of a node goes on to its following siblings, but the verb phrase is the last child of
  // S, so just this phrase appears.
  EXPECT_EQ(DumpParseTree(secondVerbPhrase),
            "VP[1-6](VP[1-3](VT01[1]@3-6\"vio\" NP[2-3](ART[2]@7-10\"el\" N[3]@11-14\"hombre\")) "
            "PP[4-6](PREP[4]@15-17\"en\" NP[5-6](ART[5]@18-21\"el\" N[6]@22-27\"r\xEDo\")))");
  // Both trees say the same words.
  EXPECT_EQ(GenerateSentenceText(best.get(), true), GenerateSentenceText(second.get(), true));
}

TEST_F(TreeBuildingTest, PinnedChoicesOfASelectionGiveItsCompetingAnalyses) {
  // Joins the fixture's \"hombre\", so the noun has two readings. The limit of 20 leaves room for
  // their combinations with the two attachments.
  AddUserReading("man", "N", 0, "var\xF3n");
  params.topParseCount = 20;
  Parse(kSentence);
  AltScoreGraph graph(state.get());
  // "man" has two readings: the span of the selection itself is ambiguous.
  ASSERT_TRUE(FindAlternativeSpan(*pool_, graph, {11, 14}));
  EXPECT_EQ(pool_->extentFound, 1);
  EXPECT_EQ(pool_->extentStart, 11);
  EXPECT_EQ(pool_->extentEnd, 14);
  // The span search comes first: ranking works on the same pool and graph that the search has just
  // filled.
  const uint16_t count = RankPinnedChoices(*pool_, graph);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pool_->pinned, 1);
  // A set, because the test fixes which two texts appear but not which ranks first. Two equal
  // texts would collapse into one and fail the comparison.
  std::set<std::string> texts;
  for (uint16_t k = 0; k < count; ++k) {
    OwnedParseTree tree = Tree(k);
    ASSERT_NE(tree, nullptr);
    texts.insert(GenerateSentenceText(tree.get(), true));
  }
  EXPECT_EQ(texts, (std::set<std::string>{"Nosotros vio el hombre en el r\xEDo",
                                          "Nosotros vio el var\xF3n en el r\xEDo"}));
  // Choice 0 must not score below choice 1; equal scores are allowed.
  EXPECT_GE(pool_->rootScores[0], pool_->rootScores[1]);
}

TEST_F(TreeBuildingTest, AnUnambiguousSelectionFindsTheSmallestAmbiguousSpanAroundIt) {
  params.topParseCount = 20;
  Parse(kSentence);
  AltScoreGraph graph(state.get());
  // "river" has one analysis; the attachment of "in the river" has two.
  ASSERT_TRUE(FindAlternativeSpan(*pool_, graph, {22, 27}));
  // The span may grow on both sides but must still cover the selection from 22 to 27.
  EXPECT_LE(pool_->extentStart, 22);
  EXPECT_GE(pool_->extentEnd, 27);
  EXPECT_GE(RankPinnedChoices(*pool_, graph), 2);
}

}  // namespace
