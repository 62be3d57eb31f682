// Parsing hand-made charts with a small grammar: cells, packing, beam, unary closure, forced
// categories, islands, the flat chain and the results of a parse run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParserFixture.h"
#include "core/features/HitLimitException.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "tests/support/TestEntryBuilder.h"
#include "translator/parser/CellWorkingStore.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/IslandSpans.h"

namespace {

using namespace parser_fixture;

struct ParserGrammar {
  ParserGrammar() {
    b.SetSymbolSets("ART", {3, 0, 0});
    b.SetPosition(3, 2, 2, 1, "S=2 P=1");
    plural = b.AddValue(3, {0x2000}, {});
    b.AddRule({.result = "NP", .left = "N", .tag = "np-n"});
    b.AddRule({.result = "NP",
               .left = "ART",
               .right = "N",
               .leftConstraint = {plural, 0, 0},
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
    b.AddRule(
        {.result = "ADVP", .left = "ADV", .right = "ADV", .firstWordIndex = 2, .tag = "late"});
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

  // A reading whose category is beyond every grammar takes no part.
  Sentence odd(*Grammar().grammar, {"x"});
  odd.AddReading(0, 0, {40000});
  odd.AddReading(0, 0, {Sym("ADV")});
  SweepChart(odd.context);
  EXPECT_EQ(DumpItems(odd.Cell(0, 0)), "ADV/lex:1");

  // ADV ADV joins only from word 2 on.
  Sentence late(*Grammar().grammar, {"a", "b", "c", "d"});
  for (size_t w = 0; w < 4; ++w) late.AddReading(w, w, {Sym("ADV")});
  SweepChart(late.context);
  EXPECT_EQ(DumpSymbols(late.Cell(0, 1)), "");
  EXPECT_EQ(DumpSymbols(late.Cell(1, 2)), "");
  EXPECT_EQ(DumpSymbols(late.Cell(2, 3)), "ADVP*1");
}

TEST(ChartParser, LeftSymbolsJoinEveryRightSymbolTheirRulesName) {
  // "see" is read as a verb and as a comma: NP joins both (np-cma and, through the VP of vp-v,
  // s), and not the ADV that its rules do not name.
  Sentence s(*Grammar().grammar, {"dogs", "see"});
  s.AddReading(0, 0, {Sym("N")});
  s.AddReading(1, 1, {Sym("VT01")});
  s.AddReading(1, 1, {Sym("CMA")});
  s.AddReading(1, 1, {Sym("ADV")});
  SweepChart(s.context);
  EXPECT_EQ(DumpSymbols(s.Cell(0, 1)), "ADVP*1 NP*1 S*1");

  // A word without readings between two parts leaves the spans over it empty.
  Sentence gap(*Grammar().grammar, {"dogs", "xyz", "see"});
  gap.AddReading(0, 0, {Sym("N")});
  gap.AddReading(2, 2, {Sym("VT01")});
  SweepChart(gap.context);
  EXPECT_EQ(DumpSymbols(gap.Cell(0, 2)), "");
  EXPECT_EQ(DumpSymbols(gap.Cell(2, 2)), "VP*1 VT01*1");
}

TEST(ChartParser, EqualFeatureKeysPackIntoOneEntry) {
  Sentence s(*Grammar().grammar, {"dog"});
  s.AddReading(0, 0, {Sym("N"), {}, 1.0f});
  s.AddReading(0, 0, {Sym("N"), {}, 2.0f});
  s.AddReading(0, 0, {Sym("N"), {}, 0.5f}, kItemPreferredFlag);  // its own feature class
  s.sentence.beamWidth = 5;
  SweepChart(s.context);
  ChartCell& cell = s.Cell(0, 0);
  // N: the entry of flag 0 holds both readings, first active, with the best score; then the
  // preferred reading's entry. Each N entry gets its NP, and each NP its ADVP.
  EXPECT_EQ(DumpSymbols(cell), "ADVP*2 N*3 NP*2");
  ASSERT_EQ(cell.ItemCount, 7);
  EXPECT_EQ(DumpItems(cell).substr(DumpItems(cell).find("N/lex")),
            "N/lex:0 ~N/lex:1 N/lex:2 NP/u:2#5 NP/u:4#5");
  EXPECT_EQ(cell.Items[2].score, 2.0f);
  EXPECT_EQ(cell.Items[3].score, 2.0f);
  EXPECT_EQ(cell.Items[2].flags & kItemMoreAlternativesFlag, kItemMoreAlternativesFlag);
  EXPECT_EQ(cell.Items[3].flags & kItemMoreAlternativesFlag, 0);
  EXPECT_EQ(cell.Items[4].flags & kItemPreferredFlag, kItemPreferredFlag);
}

TEST(ChartParser, FeatureBundlesSeparateEntries) {
  Sentence s(*Grammar().grammar, {"the"});
  s.AddReading(0, 0, {Sym("ART"), {"0P", "", ""}});
  s.AddReading(0, 0, {Sym("ART"), {"0S", "", ""}});
  s.AddReading(0, 0, {Sym("ART"), {"0P", "", ""}});
  SweepChart(s.context);
  // "0S" sets a higher bit than "0P", so its entry comes second; the two "0P" share the first.
  EXPECT_EQ(DumpItems(s.Cell(0, 0)), "ART/lex:0 ~ART/lex:2 ART/lex:1");
  const ChartCell& cell = s.Cell(0, 0);
  EXPECT_EQ(cell.Items[0].bundleOffset, cell.Items[1].bundleOffset);
  EXPECT_NE(cell.Items[0].bundleOffset, cell.Items[2].bundleOffset);
}

TEST(ChartParser, SingleBestParsesDropCompetitorsOfPreferredItems) {
  Sentence s(*Grammar().grammar, {"dog"});
  s.AddReading(0, 0, {Sym("N"), {}, 1.0f});
  s.AddReading(0, 0, {Sym("N"), {}, 0.5f}, kItemPreferredFlag);
  s.sentence.flags = kSingleBestParseFlag;
  SweepChart(s.context);
  // The plain N loses to the preferred one, and so do the NP and ADVP built on it.
  EXPECT_EQ(DumpItems(s.Cell(0, 0)), "~ADVP/u:4#6 ADVP/u:5#6 ~N/lex:0 N/lex:1 ~NP/u:2#5 NP/u:3#5");
}

TEST(ChartParser, BeamKeepsTheBestEntriesWithinItsMargin) {
  struct Case {
    const char* name;
    uint16_t width;
    float margin;
    std::vector<float> scores;  // of N, NP, VP, PP, S in turn
    std::string kept;
    float raiseN = 0.0f;  // not 0: a second N item with this score comes last
  };
  const Case cases[] = {
      // Items come out in symbol order. The fourth has the third's score and goes behind it:
      // out of a beam of 3.
      {"width 3", 3, 0.0f, {5, 4, 3, 3, 2}, "N NP VP @15000"},
      // Rank 4 needs best - 5 + 4 x 0.5 = 7.
      {"rank 4 below", 10, 5.0f, {10, 9.9f, 9.8f, 9.7f, 6.9f}, "N NP PP VP @15000"},
      {"rank 4 at", 10, 5.0f, {10, 9.9f, 9.8f, 9.7f, 7.0f}, "N NP PP S VP @15000"},
      // N gains last: among equal scores it ranks by that gain, behind NP and VP.
      {"gain ranks last", 2, 0.0f, {1, 3, 3, 0, 0}, "NP VP @15000", 3.0f},
      {"gain ranks first", 2, 0.0f, {1, 3, 3, 0, 0}, "N N NP @15000", 4.0f},
  };
  for (const Case& c : cases) {
    Sentence s(*Grammar().grammar, {"x"});
    s.sentence.beamWidth = c.width;
    s.sentence.beamMargin = c.margin;
    s.context.cell = &s.Cell(0, 0);
    s.context.topListOn = true;
    const char* symbols[] = {"N", "NP", "VP", "PP", "S"};
    for (size_t k = 0; k < 5; ++k) {
      ChartItem item;
      item.grammarSymbol = Sym(symbols[k]);
      item.score = c.scores[k];
      AddItem(s.context, static_cast<uint16_t>(item.grammarSymbol * 2), item, {}, false);
    }
    if (c.raiseN != 0.0f) {
      ChartItem gain;
      gain.grammarSymbol = Sym("N");
      gain.split = 1;
      gain.score = c.raiseN;
      AddItem(s.context, static_cast<uint16_t>(gain.grammarSymbol * 2), gain, {}, false);
    }
    ChartItem anonymous;  // anonymous symbols are never pruned
    anonymous.grammarSymbol = 15000;
    AddItem(s.context, 30000, anonymous, {}, false);
    s.context.topListOn = false;
    PruneByBeam(s.context);
    CompactCell(s.context);
    std::string kept;
    for (size_t k = 0; k < s.Cell(0, 0).ItemCount; ++k) {
      kept += (kept.empty() ? "" : " ") + SymbolName(s.Cell(0, 0).Items[k].grammarSymbol);
    }
    EXPECT_EQ(kept, c.kept) << c.name;
    EndCell(s.context);
  }
}

TEST(ChartParser, UnaryClosureReentersEntriesBehindItsMainPosition) {
  // PRN gives NP and NP gives ADVP: both land before PRN's group and are closed by re-entry.
  Sentence s(*Grammar().grammar, {"it"});
  s.AddReading(0, 0, {Sym("PRN")});
  SweepChart(s.context);
  EXPECT_EQ(DumpItems(s.Cell(0, 0)),
            "ADVP/u:1" + R("advp-np") + " NP/u:2" + R("np-prn") + " PRN/lex:0");
}

// Unary chains over symbol codes first, first - 1, ..., first - length, and a cycle 200 <-> 201.
std::unique_ptr<const GrammarTables> ChainGrammar(int first, int length) {
  GrammarBuilder b;
  for (int k = first; k > first - length; --k) {
    b.AddRule({.result = GrammarSymbolName(k - 1), .left = GrammarSymbolName(k)});
  }
  b.AddRule({.result = GrammarSymbolName(201), .left = GrammarSymbolName(200)});
  b.AddRule({.result = GrammarSymbolName(200), .left = GrammarSymbolName(201)});
  return b.Build();
}

TEST(ChartParser, UnaryCyclesEndAndDeepChainsHitTheClosureLimit) {
  const auto cycle = ChainGrammar(100, 0);
  Sentence c(*cycle, {"x"});
  c.AddReading(0, 0, {200});
  SweepChart(c.context);
  EXPECT_EQ(DumpItems(c.Cell(0, 0)), SymbolName(200) + "/lex:0 ~" + SymbolName(200) + "/u:2#2 " +
                                         SymbolName(201) + "/u:0#1");

  const auto fits = ChainGrammar(100, 49);
  Sentence ok(*fits, {"x"});
  ok.AddReading(0, 0, {100});
  SweepChart(ok.context);
  EXPECT_EQ(ok.Cell(0, 0).ItemCount, 50);

  const auto deep = ChainGrammar(100, 60);
  Sentence s(*deep, {"x"});
  s.AddReading(0, 0, {100});
  EXPECT_THROW(SweepChart(s.context), HitLimitException);
  // The parse run falls back to the flat chain.
  Sentence run(*deep, {"x"});
  run.AddReading(0, 0, {100});
  EXPECT_EQ(RunParse(run.context), kParsePartial);
  EXPECT_NE(run.sentence.flags & kAlternatePathFlag, 0);
}

struct ForcedCell : Sentence {
  ForcedCell() : Sentence(*Grammar().grammar, {"dogs"}) {
    AddReading(0, 0, {Sym("N")});
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    TestEntryBuilder entry(dictionary, "dogs");
    entry.FinePOS("PRN");
    Cell(0, 0).RequiredCategory = 65;
    Cell(0, 0).ForcedReadings.push_back(entry.CurrentFinePOS());
    services.forcedReadings.push_back({Sym("PRN")});
  }
};

TEST(ChartParser, ForcedCategoriesKeepAllowedDerivationsOrRebuildTheCell) {
  ForcedCell allowed;
  allowed.services.allowed[65] = {Sym("NP")};
  SweepChart(allowed.context);
  // NP is allowed: it and the N below it stay; N is not usable as a part by itself.
  EXPECT_EQ(DumpSymbols(allowed.Cell(0, 0)), "ADVP*1 N*1! NP*1");
  EXPECT_EQ(allowed.Cell(0, 0).Flags & kCellForcedCategoryImposedFlag, 0);

  ForcedCell rebuilt;
  rebuilt.services.allowed[65] = {Sym("PRN")};
  SweepChart(rebuilt.context);
  // Nothing derived is allowed: the cell is rebuilt from its forced reading (reading 1).
  EXPECT_EQ(DumpItems(rebuilt.Cell(0, 0)),
            "ADVP/u:1" + R("advp-np") + " NP/u:2" + R("np-prn") + " PRN/lex:1");
  EXPECT_NE(rebuilt.Cell(0, 0).Flags & kCellForcedCategoryImposedFlag, 0);
}

TEST(ChartParser, LongSentencesGetIslandsThatAreBuiltFirstAndClosed) {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  b.AddSplitPattern(0, ", but he", 0, 2);
  const auto grammar = b.Build();
  auto words = [](size_t n) {
    std::vector<std::string> w;
    for (size_t k = 0; k < n; ++k) w.push_back("w" + std::to_string(k));
    w[5] = "(";
    w[9] = ")";
    w[30] = ",";
    w[31] = "but";
    w[32] = "he";
    return w;
  };
  auto islands = [](ChartParseState& state) {
    std::string out;
    for (size_t last = 0; last < state.sentence.wordCount; ++last) {
      for (size_t first = 0; first <= last; ++first) {
        if ((state.Cell(last - first, last).Flags & kCellIslandFlag) != 0) {
          out += (out.empty() ? "" : " ") + std::to_string(first) + ".." + std::to_string(last);
        }
      }
    }
    return out;
  };
  Sentence shorter(*grammar, words(59));
  MarkIslandSpans(shorter.state, *grammar, shorter.services);
  EXPECT_EQ(islands(shorter.state), "");

  Sentence s(*grammar, words(60));
  for (size_t w = 0; w < 60; ++w) s.AddReading(w, w, {Sym("N")});
  MarkIslandSpans(s.state, *grammar, s.services);
  // The brackets' inside, the piece before ", but he", and the rest after "but" up to the last
  // word.
  EXPECT_EQ(islands(s.state), "6..8 0..29 32..58");
  // The inner island is built first and closes its inside; the island around it then uses it
  // as a part and closes it with the rest of its own inside.
  auto closed = [&](size_t first, size_t last) {
    return (s.Cell(first, last).Flags & kCellClosedFlag) != 0;
  };
  CombineSpan(s.context, 2, 8);
  EXPECT_TRUE(closed(6, 7));
  EXPECT_FALSE(closed(6, 8));
  CombineSpan(s.context, 29, 29);
  EXPECT_TRUE(closed(6, 8));
  EXPECT_TRUE(closed(0, 28));
  EXPECT_FALSE(closed(0, 29));
  EXPECT_FALSE(closed(29, 30));
  // The whole sweep leaves only the sentence's cell open.
  Sentence whole(*grammar, words(60));
  for (size_t w = 0; w < 60; ++w) whole.AddReading(w, w, {Sym("N")});
  RunParse(whole.context);
  EXPECT_NE(whole.Cell(6, 8).Flags & kCellIslandFlag, 0);
  EXPECT_TRUE((whole.Cell(32, 58).Flags & kCellClosedFlag) != 0);
  EXPECT_FALSE((whole.Cell(0, 59).Flags & kCellClosedFlag) != 0);
  EXPECT_EQ(DumpSymbols(s.Cell(7, 7)), "N*1 NP*1");
}

TEST(ChartParser, ItemLimitFallsBackToTheFlatChainOfLongestReadings) {
  SeeCats s;
  s.AddReading(2, 3, {Sym("VP")});  // "see cats" as one reading, reading 4
  s.context.itemLimit = 5;
  std::vector<std::string> chain;
  s.services.onSelect = [&](ChartParseState& state) {
    for (size_t last = 0; last < 4; ++last) {
      for (size_t first = 0; first <= last; ++first) {
        const ChartCell& cell = state.Cell(last - first, last);
        if (cell.ItemCount != 0)
          chain.push_back(std::to_string(first) + ".." + std::to_string(last) + " " +
                          DumpItems(cell) + " | " + DumpSymbols(cell));
      }
    }
  };
  EXPECT_EQ(RunParse(s.context), kParsePartial);
  EXPECT_EQ(chain, (std::vector<std::string>{"0..0 ART/lex:0 | ART*1", "1..1 N/lex:1 | N*1",
                                             "2..3 VP/lex:4 | VP*1"}));
  EXPECT_EQ(s.services.forestReleases, 1);
  EXPECT_NE(s.sentence.flags & kAlternatePathFlag, 0);

  SeeCats strict;
  strict.context.itemLimit = 5;
  strict.sentence.fallbackAllowed = 0;
  EXPECT_THROW(RunParse(strict.context), HitLimitException);
}

TEST(ChartParser, RunResults) {
  struct Case {
    const char* name;
    bool found;
    float trees;
    uint8_t fragment;
    uint16_t flags;
    int result;
  };
  const Case cases[] = {
      {"parsed", true, 1.0f, 0, 0, kParseComplete},
      {"no parse", false, 1.0f, 0, 0, kParseNoUsableParse},
      {"no tree", true, 0.0f, 0, 0, kParseNoUsableParse},
      {"fragment", true, 2.0f, 1, 0, kParsePartial},
      {"do not parse", true, 1.0f, 0, kDoNotParseFlag, kParsePartial},
  };
  for (const Case& c : cases) {
    SeeCats s;
    s.services.bestParseFound = c.found;
    s.services.treeCount = c.trees;
    s.services.fragment = c.fragment;
    s.sentence.flags = c.flags;
    EXPECT_EQ(RunParse(s.context), c.result) << c.name;
    EXPECT_EQ(s.services.setUps, 1) << c.name;
    // The chart contents are released; the cells stay.
    for (const ChartCell& cell : s.sentence.cells) {
      EXPECT_EQ(cell.ItemCount, 0) << c.name;
      EXPECT_EQ(cell.SymbolList, nullptr) << c.name;
    }
  }
}

TEST(ChartParser, CellsWithMoreThan3000SymbolsHitTheLimit) {
  for (uint16_t symbols : {3000, 3001}) {
    Sentence s(*Grammar().grammar, {"x"});
    s.context.cell = &s.Cell(0, 0);
    for (uint16_t encoded = 0; encoded < symbols; ++encoded) {
      ChartItem item;
      item.grammarSymbol = static_cast<uint16_t>(encoded / 2);
      item.flags = (encoded % 2) != 0 ? kItemVariantFlag : 0;
      AddItem(s.context, encoded, item, {}, false);
    }
    CompactCell(s.context);
    if (symbols == 3000) {
      BuildSymbolList(s.context, s.Cell(0, 0));
      EXPECT_EQ(s.Cell(0, 0).SymbolList[3000].symbol, GrammarTables::kEndOfSymbolList);
    } else {
      EXPECT_THROW(BuildSymbolList(s.context, s.Cell(0, 0)), HitLimitException);
    }
    EndCell(s.context);
  }
}

TEST(BlockArena, RequestsUpToOneBlockAndResets) {
  BlockArena arena;
  EXPECT_NE(arena.Allocate(BlockArena::kUsableSize), nullptr);
  EXPECT_THROW(arena.Allocate(BlockArena::kUsableSize + 1), HitLimitException);
  arena.Allocate(10);
  EXPECT_EQ(arena.BlocksInUse(), 2u);
  arena.Reset(/*keep=*/true);
  EXPECT_EQ(arena.FreeBlocks(), 2u);
  arena.Allocate(10);
  EXPECT_EQ(arena.FreeBlocks(), 1u);
  arena.Reset(/*keep=*/false);
  EXPECT_EQ(arena.BlocksInUse() + arena.FreeBlocks(), 0u);
}

}  // namespace
