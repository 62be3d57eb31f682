// Writing and loading grammar images, and every refusal of the loader and the builder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GrammarFixture.h"
#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"

namespace {

using grammar_fixture::SmallGrammar;
using testing::HasSubstr;

// Returns the loader's refusal text, or "loaded" when nothing is thrown, so an image accepted by
// mistake fails the caller's substring check instead of passing silently. Other exception types
// are not caught and fail the test.
std::string LoadError(const std::vector<uint8_t>& image) {
  try {
    LoadGrammarImage(image);
  } catch (const GrammarLoadError& e) {
    return e.what();
  }
  return "loaded";
}

// Takes the contents by value because Create consumes them by move; a caller that passes an lvalue
// keeps its own copy intact. Like LoadError, it turns success into a word that none of the
// expected messages contains.
std::string CreateError(GrammarContents contents) {
  try {
    GrammarTables::Create(std::move(contents));
  } catch (const GrammarLoadError& e) {
    return e.what();
  }
  return "created";
}

TEST(GrammarImage, BuilderLaysOutSymbolBlocksAndRightLists) {
  GrammarBuilder b = SmallGrammar();
  const auto grammar = b.Build();
  const uint16_t np = b.Symbol("NP");
  const LeftSymbolRecord& block = grammar->LeftSymbol(np);
  // NP joins PP and VP, one rule each, in right-symbol order.
  EXPECT_EQ(block.unaryCount0, 0);
  EXPECT_EQ(block.binaryCount0, 2);
  const auto list = grammar->RightList(block.rightList0);
  ASSERT_EQ(list.size(), 3u);
  // A right-list entry holds the right symbol's code doubled and the number of rules that join it.
  // The list closes with a kEndOfSymbolList entry, which is why two partners give three entries.
  EXPECT_EQ(list[0], (RightListEntry{static_cast<uint16_t>(b.Symbol("PP") * 2), 1}));
  EXPECT_EQ(list[1], (RightListEntry{static_cast<uint16_t>(b.Symbol("VP") * 2), 1}));
  EXPECT_EQ(list[2].symbol, GrammarTables::kEndOfSymbolList);
  EXPECT_EQ(grammar->Rule(block.firstRule).resultSymbol, b.Symbol("NP"));
  EXPECT_EQ(b.RuleNumber("np-pp"), block.firstRule);
  EXPECT_EQ(b.RuleNumber("s"), block.firstRule + 1);
  EXPECT_EQ(b.Symbol("@ADJN"), GrammarTables::kFirstAnonymousSymbol);
  EXPECT_EQ(grammar->Rule(b.RuleNumber("vp")).weight, 1.5f);
  // Counts come from the tables: the rules plus record 0, the patterns, the names.
  EXPECT_EQ(grammar->Rules().size(), 10u);
  EXPECT_EQ(grammar->SplitPatterns(0).size(), 3u);
  EXPECT_EQ(grammar->FeatureNames().size(), 2u);
}

TEST(GrammarImage, WrittenImageLoadsToTheSameTables) {
  const auto grammar = SmallGrammar().Build();
  const std::vector<uint8_t> image = WriteGrammarImage(*grammar);
  const auto loaded = LoadGrammarImage(image);
  // Writing the loaded tables again and comparing bytes checks the whole content at once, both
  // what the loader read and how the writer orders it; the lines below only sample single values.
  EXPECT_EQ(WriteGrammarImage(*loaded), image);
  EXPECT_EQ(loaded->Rules().size(), grammar->Rules().size());
  EXPECT_EQ(loaded->SymbolClasses().Entries(18).size(), 2u);
  // Pattern 2 is ", but he"; its words count from 0, so word 0 is the comma, 1 is "but" and 2 is
  // "he".
  EXPECT_EQ(loaded->SplitPatterns(0)[2].Word(2), "he");
  EXPECT_EQ(loaded->Features().GroupsOfSymbol(31), (SymbolFeatureGroups{15, 9, 0}));
}

TEST(GrammarImage, ScoringTablesTravelInTheImage) {
  // Without scoring tables the image has no scoring section.
  const auto plain = SmallGrammar().Build();
  EXPECT_EQ(WriteGrammarImage(*plain)[10], 0);

  GrammarBuilder b = SmallGrammar();
  b.SetRuleProbability(3, 120, -2665).AddDialogRecord(120, -1432).AddCoreSemanticClasses();
  b.AddRule({.result = "NP", .left = "NP", .right = "NP", .tag = "list", .commaList = true});
  const auto grammar = b.Build();
  const std::vector<uint8_t> image = WriteGrammarImage(*grammar);
  EXPECT_EQ(image[10], kGrammarImageScoringTables);
  const auto loaded = LoadGrammarImage(image);
  EXPECT_EQ(WriteGrammarImage(*loaded), image);
  const GrammarContents& contents = loaded->Contents();
  // The table is indexed by transfer code, so a prior for code 3 makes four entries, 0 to 3.
  ASSERT_EQ(contents.ruleProbabilities.size(), 4u);
  EXPECT_EQ(contents.ruleProbabilities[3].logProbability, -2665);
  ASSERT_EQ(contents.dialogTable.size(), 1u);
  EXPECT_EQ(contents.dialogTable[0].name, "dialog");
  EXPECT_EQ(contents.commaListRuleFlags.at(b.RuleNumber("list")), 1);
  EXPECT_EQ(contents.semanticClasses.size(), grammar->Contents().semanticClasses.size());
  EXPECT_EQ(contents.semanticAncestors.size(), grammar->Contents().semanticAncestors.size());

  // A cut scoring section is refused like any other.
  std::vector<uint8_t> cut(image.begin(), image.end() - 3);
  EXPECT_THAT(LoadError(cut), HasSubstr("past the end of the image"));
  // Ancestor entries beyond their table are refused.
  GrammarContents broken = grammar->Contents();
  broken.semanticClasses.back().ancestorCount = 60000;
  EXPECT_THAT(CreateError(broken), HasSubstr("ancestor"));
}

TEST(GrammarImage, ImageFaultsAreRefusedWithTheirPlace) {
  // The cases rely on the header layout: eight bytes of magic, the version at byte 8, the feature
  // bits at byte 10 and the rule count at bytes 12 and 13. A change to the header moves these
  // offsets.
  const std::vector<uint8_t> good = WriteGrammarImage(*SmallGrammar().Build());
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> corrupt;
    const char* message;
  };
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }, "not a grammar image (at byte 8)"},
      {"version", [](auto& b) { b[8] = 2; }, "format version 2 is not supported"},
      {"feature bits", [](auto& b) { b[10] = 2; }, "unknown feature bits 2"},
      {"scoring tables announced but missing", [](auto& b) { b[10] = 1; }, "the image ends early"},
      {"truncated", [](auto& b) { b.resize(b.size() - 3); }, "runs past the end of the image"},
      {"trailing", [](auto& b) { b.push_back(0); }, "1 bytes follow the last table"},
      {"rule count",
       [](auto& b) {
         // Both bytes are set, so the count reads 0xFFFF, 65535, in either byte order, far more
         // rules than the remaining bytes can hold.
         b[12] = 0xFF;
         b[13] = 0xFF;
       },
       "the rule count 65535 runs past"},
      {"empty", [](auto& b) { b.clear(); },
       "the image ends early: 8 bytes needed, 0 left (at byte 0)"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = good;
    c.corrupt(image);
    EXPECT_THAT(LoadError(image), HasSubstr(c.message)) << c.name;
  }
}

TEST(GrammarImage, InconsistentTablesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(GrammarContents&)> corrupt;
    const char* message;
  };
  const Case cases[] = {
      {"value id", [](GrammarContents& c) { c.rules[2].features.leftConstraint[1] = 99; },
       "names value id 99, which is outside the value table"},
      {"result symbol", [](GrammarContents& c) { c.rules[1].resultSymbol = 20000; },
       "uses symbol 20000 beyond the"},
      {"symbol 14999", [](GrammarContents& c) { c.rules[1].resultSymbol = 14999; },
       "uses symbol 14999"},
      {"operation list", [](GrammarContents& c) { c.rules[1].features.operationCount = 9; },
       "outside the operation area"},
      {"rule block", [](GrammarContents& c) { c.leftSymbols[22].firstRule = 200; },
       "symbol 22 has a rule block outside the rule table"},
      {"unary on anonymous",
       [](GrammarContents& c) {
         auto& block = c.leftSymbols[15000];
         // Symbol 15000 is ~ADJN, which starts the binary rule with PP. Moving its count to the
         // unary side keeps the block's total, so the refusal concerns the unary rule and not the
         // sum. The count must be copied before the next line clears it.
         block.unaryCount0 = block.binaryCount0;
         block.binaryCount0 = 0;
       },
       "unary rules on anonymous symbol 15000"},
      {"right list outside", [](GrammarContents& c) { c.leftSymbols[26].rightList0 = 500; },
       "right list that runs outside"},
      {"right list count", [](GrammarContents& c) { c.rightLists[1].ruleCount = 3; },
       "do not add up"},
      {"right list order",
       [](GrammarContents& c) {
         for (auto& e : c.rightLists) {
           // Entry 60 stands for symbol 30, since entries hold doubled codes. The rules stay as
           // they were, so the list now names a partner that its rules do not have.
           if (e.symbol == 60) e.symbol = 1;
         }
       },
       "does not join"},
      {"position", [](GrammarContents& c) { c.positions[48].bitCount = 4; }, "not 1 to 3 bits"},
      {"set id", [](GrammarContents& c) { c.symbolGroups[8][1] = 16; }, "names a group above 15"},
      {"duplicate name", [](GrammarContents& c) { c.featureNames.push_back("by"); },
       "\"by\" is listed twice"},
      {"pattern words", [](GrammarContents& c) { c.splitPatterns[0][0].text = "a b c d e f g"; },
       "has more than 6 words"},
      {"class order",
       [](GrammarContents& c) { std::swap(c.symbolClasses[18][0], c.symbolClasses[18][1]); },
       "symbol class 18 is not sorted"},
      {"no rules", [](GrammarContents& c) { c.rules.clear(); }, "the rule table is empty"},
      {"symbol table", [](GrammarContents& c) { c.leftSymbols.resize(32768); },
       "more than 32767 left-symbol records"},
  };
  for (const Case& c : cases) {
    GrammarContents contents = SmallGrammar().Contents();
    c.corrupt(contents);
    EXPECT_THAT(CreateError(contents), HasSubstr(c.message)) << c.name;
  }
}

TEST(GrammarImage, BuilderRefusesUnknownSymbolsAndUnaryRulesOnAnonymousSymbols) {
  GrammarBuilder b;
  EXPECT_THROW(b.Symbol("NOSUCHSYMBOL"), GrammarLoadError);
  // With no right symbol the rule is unary, and "@X" takes the first anonymous code, 15000.
  // AddRule accepts it; the refusal is expected from Build.
  b.AddRule({.result = "NP", .left = "@X"});
  try {
    b.Build();
    FAIL() << "built";
  } catch (const GrammarLoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("unary rules on anonymous symbol 15000"));
  }
}

TEST(GrammarImage, CorruptedImagesNeverLoadHalfway) {
  // Every flipped byte and many cut lengths either load whole or are refused; nothing crashes.
  const std::vector<uint8_t> good = WriteGrammarImage(*grammar_fixture::TinyGrammar().Build());
  for (size_t at = 0; at < good.size(); at += 41) {
    std::vector<uint8_t> image = good;
    image[at] ^= 0xA5;
    try {
      LoadGrammarImage(image);
    } catch (const GrammarLoadError&) {
    }
    image = good;
    // The new length is below the full size, so the image is cut short each time, down to nothing
    // at 0, and a load would be a failure.
    image.resize(at);
    EXPECT_THAT(LoadError(image), HasSubstr("grammar image"));
  }
}

TEST(GrammarImage, CompiledNamesTakeCodesOneToN) {
  const auto grammar = SmallGrammar().Build();
  FeatureNameTable names;
  grammar->SupplyFeatureNames(names);
  EXPECT_EQ(names.NameOf(1), "about");
  EXPECT_EQ(names.NameOf(2), "by");
  // "with" is not a compiled name; the table gives it the next unused code, 3, after the two
  // supplied ones.
  EXPECT_EQ(names.CodeOf("with"), 3u);
  // Supplying the same names again changes nothing.
  grammar->SupplyFeatureNames(names);
  EXPECT_EQ(names.CodeOf("with"), 3u);

  FeatureNameTable early;
  early.CodeOf("by");  // took code 1 before the grammar came
  // The grammar needs "by" at code 2, but this table has already given it code 1, so the supply
  // must refuse rather than leave codes that disagree with the grammar.
  EXPECT_THROW(grammar->SupplyFeatureNames(early), std::logic_error);
}

}  // namespace
