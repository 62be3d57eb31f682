/*
 * Runs rule texts written on one tree node against that node's following siblings and checks the
 * tree that comes out. The table tests go through Apply, which builds a tree from notation, hangs
 * the text on the first child, runs ApplyNodeRules and returns the dumped tree with the reported
 * reasons. The headword test calls ApplyNodeRules itself, because it needs a dictionary sense on
 * the adjective and runs three rules in turn on the same tree.
 */
#include <gtest/gtest.h>

#include "tests/translator/transfer/TransferFixtures.h"
#include "translator/transfer/NodeRuleText.h"

namespace {

struct Applied {
  std::string tree;
  std::vector<std::string> reports;
};

// The rule text goes on child 0, so in the trees used here the noun carries the rule and its terms
// are matched against what follows it. The tree needs at least one child, or At throws.
Applied Apply(const char* notation, const char* ruleText) {
  OwnedParseTree tree = ParseTreeFromNotation(notation);
  SetNodeString(At(tree.get(), {0})->ruleText, ruleText);
  Applied result;
  ApplyNodeRules(tree.get(),
                 [&](std::string_view, std::string_view why) { result.reports.emplace_back(why); });
  result.tree = DumpParseTree(tree.get());
  return result;
}

TEST(NodeRuleText, ParsedAndApplied) {
  struct Case {
    const char* name;
    const char* tree;
    const char* rule;
    const char* expected;
  };
  // Terms are tried right to left while constituents are taken left to right from the carrier.
  // With N ADJ ART, the text "ART:#la, ADJ:#roja" tests ADJ on the first sibling and ART on the
  // second; "ADJ:#roja, ART" fails at once because ART meets the adjective.
  const Case cases[] = {
      {"test only changes nothing", R"(NP(N"casa" ADJ"rojo"))", "ADJ",
       R"(NP[0](N[0]"casa" ADJ[0]"rojo"))"},
      {"the node itself gets a text", R"(NP(N"casa" ADJ"rojo"))", "ADJ:# roja",
       R"(NP[0](N[0]"casa" ADJ[0]"roja"))"},
      {"terms match from the last backwards", R"(NP(N"casa" ADJ"rojo" ART"el"))",
       "ART:#la, ADJ:#roja", R"(NP[0](N[0]"casa" ADJ[0]"roja" ART[0]"la"))"},
      {"the last term must fit the next constituent", R"(NP(N"casa" ADJ"rojo" ART"el"))",
       "ADJ:#roja, ART", R"(NP[0](N[0]"casa" ADJ[0]"rojo" ART[0]"el"))"},
      {"prefix test and a new symbol with its text", R"(NP(N"casa" ADJP"rojo"))", "ADJ*:#ADV-mente",
       R"(NP[0](N[0]"casa" ADV[0]"-mente"))"},
      {"wrap after", R"(NP(N"casa" ADJ"rojo"))", "ADJ:+NP",
       R"(NP[0](N[0]"casa" ADJ[0](ADJ[0]"rojo" NP[0])))"},
      {"insert after", R"(NP(N"casa" ADJ"rojo"))", "ADJ:@ART",
       R"(NP[0](N[0]"casa" ADJ[0]"rojo" ART[0]))"},
      {"gap and transparent quotes", R"(NP(N"casa" OPENQ ADV"muy" ADJ"rojo"))", "??ADJ:#roja",
       R"(NP[0](N[0]"casa" OPENQ[0] ADV[0]"muy" ADJ[0]"roja"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Applied applied = Apply(c.tree, c.rule);
    EXPECT_EQ(applied.tree, c.expected);
    EXPECT_TRUE(applied.reports.empty());
  }
}

TEST(NodeRuleText, HeadwordAndClassTests) {
  SpanishWord red("red", "ADJ", {"rojo"});
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(N"casa" ADJ"rojo"))");
  At(tree.get(), {1})->sense = red.Sense();
  SetNodeString(At(tree.get(), {0})->ruleText, "red:#:Zeta");
  ApplyNodeRules(tree.get());
  EXPECT_EQ(At(tree.get(), {1})->posClass, 1u);  // "Z" is no part-of-speech letter
  // This runs on the tree the previous rule left, so the class has to move from 1 to 2 for the
  // check to pass.
  SetNodeString(At(tree.get(), {0})->ruleText, "r*:#:Adj");
  ApplyNodeRules(tree.get());
  EXPECT_EQ(At(tree.get(), {1})->posClass, 2u);
  SetNodeString(At(tree.get(), {0})->ruleText, ":A:#rojos");
  ApplyNodeRules(tree.get());
  EXPECT_EQ(At(tree.get(), {1})->TextView(), "rojos");
}

TEST(NodeRuleText, MalformedTextsAreReportedAndNotApplied) {
  // A name of 31 characters and a text of 61 must be refused, as must eleven terms. "ADJ:#x," has
  // a first term that would fit the adjective, so the unchanged tree shows that a malformed text
  // is dropped whole.
  const std::string longWord(31, 'A');
  const std::string elevenTerms = "ADJ,ADJ,ADJ,ADJ,ADJ,ADJ,ADJ,ADJ,ADJ,ADJ,ADJ";
  for (const std::string& text :
       {elevenTerms, longWord + ":#x", std::string("ADJ N:#x"), std::string("ADJ:#x,"),
        std::string("ADJ{ :#x"), std::string("ADJ:#") + std::string(61, 'x')}) {
    SCOPED_TRACE(text);
    const Applied applied = Apply(R"(NP(N"casa" ADJ"rojo"))", text.c_str());
    EXPECT_EQ(applied.tree, R"(NP[0](N[0]"casa" ADJ[0]"rojo"))");
    EXPECT_EQ(applied.reports.size(), 1u);
  }
}

}  // namespace
