// Parsing hand-made charts with a small grammar: cells, packing, beam, unary closure, forced
// categories, islands, the flat chain and the results of a parse run.
#include "translator/parser/ChartParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParserFixture.h"
#include "core/HitLimitException.h"
#include "tests/support/TestEntryBuilder.h"
#include "translator/parser/CellWorkingStore.h"

namespace {

using namespace parser_fixture;

struct ParserGrammar {
  ParserGrammar() {
    b.SetSymbolSets("ART", {3, 0, 0});
    b.SetPosition(3, 2, 2, 1, "S=2 P=1");
    plural = b.AddValue(3, {0x2000}, {});
    b.AddRule({.result = "NP", .left = "N", .tag = "np-n"});
    b.AddRule({.result = "NP", .left = "ART", .right = "N", .leftConstraint = {plural, 0, 0},
               .tag = "np-art-n"});
    b.AddRule({.result = "@ADJN", .left = "ADJ", .right = "N", .tag = "adj-n"});
    b.AddRule({.result = "NP", .left = "ART", .right = "@ADJN", .tag = "np-art-adjn"});
    b.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    b.AddRule({.result = "NP", .left = "NP", .right = "PP", .tag = "np-pp"});
    b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .weight = 1.5f, .tag = "vp"});
    b.AddRule({.result = "VP", .left = "VT01", .tag = "vp-v"});
    b.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
    b.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    b.AddRule({.result = "ADVP", .left = "NP", .tag = "advp-np"});
    b.AddRule({.result = "ADVP", .left = "ADV", .right = "ADV", .firstWordIndex = 2, .tag = "late"});
    b.AddRule({.result = "S", .left = "S", .right = "ADVP", .tag = "s-advp"});
    b.AddRule({.result = "NP", .left = "NP", .right = "CMA", .tag = "np-cma"});
    grammar = b.Build();
  }
  uint16_t Rule(const char* tag) const { return b.RuleNumber(tag); }

  GrammarBuilder b;
  uint16_t plural = 0;
  std::unique_ptr<const GrammarTables> grammar;
};

const ParserGrammar& Grammar() {
  static const ParserGrammar g;
  return g;
}

std::string R(const char* tag) { return "#" + std::to_string(Grammar().Rule(tag)); }

// "the dogs see cats"
struct SeeCats : Sentence {
  SeeCats() : Sentence(*Grammar().grammar, {"the", "dogs", "see", "cats"}) {
    AddReading(0, 0, {Sym("ART"), {"0P", "", ""}});
    AddReading(1, 1, {Sym("N")});
    AddReading(2, 2, {Sym("VT01")});
    AddReading(3, 3, {Sym("N")});
  }
};

TEST(ChartParser, CellsHoldSymbolListsAndItemsOfEveryDerivation) {
  SeeCats s;
  SweepChart(s.context);
  struct Case {
    size_t first, last;
    std::string items, symbols;
  };
  const Case cases[] = {
      {0, 0, "ART/lex:0", "ART*1"},
      // Items are ordered by encoded symbol: ADVP, N, NP; unary items point at their part.
      {1, 1, "ADVP/u:2" + R("advp-np") + " N/lex:1 NP/u:1" + R("np-n"), "ADVP*1 N*1 NP*1"},
      // ART joins item 1 (the N) of "dogs" at split 0.
      {0, 1, "ADVP/u:1" + R("advp-np") + " NP/k0:0,1" + R("np-art-n"), "ADVP*1 NP*1"},
      {2, 3, "VP/k0:1,2" + R("vp"), "VP*1"},
      // Two derivations of S without features share one entry: the second is an alternative.
      {0, 3, "S/k0:0,0" + R("s-advp") + " ~S/k1:1,0" + R("s"), "S*2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DumpItems(s.Cell(c.first, c.last)), c.items) << c.first << ".." << c.last;
    EXPECT_EQ(DumpSymbols(s.Cell(c.first, c.last)), c.symbols) << c.first << ".." << c.last;
  }
}

TEST(ChartParser, FeatureConstraintsAndFirstWordIndexSelectRules) {
  // A singular article fails the plural constraint of the rule.
  Sentence s(*Grammar().grammar, {"a", "dog"});
  s.AddReading(0, 0, {Sym("ART"), {"0S", "", ""}});
  s.AddReading(1, 1, {Sym("N")});
  SweepChart(s.context);
  EXPECT_EQ(DumpSymbols(s.Cell(0, 1)), "");

  // ADV ADV joins only from word 2 on.
  Sentence late(*Grammar().grammar, {"a", "b", "c", "d"});
  for (size_t w = 0; w < 4; ++w) late.AddReading(w, w, {Sym("ADV")});
  SweepChart(late.context);
  EXPECT_EQ(DumpSymbols(late.Cell(0, 1)), "");
  EXPECT_EQ(DumpSymbols(late.Cell(1, 2)), "");
  EXPECT_EQ(DumpSymbols(late.Cell(2, 3)), "ADVP*1");
}

TEST(ChartParser, EqualFeatureKeysPackIntoOneEntry) {
  Sentence s(*Grammar().grammar, {"dog"});
  s.AddReading(0, 0, {Sym("N"), {}, 1.0f});
  s.AddReading(0, 0, {Sym("N"), {}, 2.0f});
  s.AddReading(0, 0, {Sym("N"), {}, 0.5f}, kItemPreferred);  // its own feature class
  s.state.beamWidth = 5;
  SweepChart(s.context);
  ChartCell& cell = s.Cell(0, 0);
  // N: the entry of flag 0 holds both readings, first active, with the best score; then the
  // preferred reading's entry. Each N entry gets its NP, and each NP its ADVP.
  EXPECT_EQ(DumpSymbols(cell), "ADVP*2 N*3 NP*2");
  ASSERT_EQ(cell.ItemCount, 7);
  EXPECT_EQ(DumpItems(cell).substr(DumpItems(cell).find("N/lex")), "N/lex:0 ~N/lex:1 N/lex:2 NP/u:2#5 NP/u:4#5");
  EXPECT_EQ(cell.Items[2].score, 2.0f);
  EXPECT_EQ(cell.Items[3].score, 2.0f);
  EXPECT_EQ(cell.Items[2].flags & kItemMoreFollow, kItemMoreFollow);
  EXPECT_EQ(cell.Items[3].flags & kItemMoreFollow, 0);
  EXPECT_EQ(cell.Items[4].flags & kItemPreferred, kItemPreferred);
}

}  // namespace
