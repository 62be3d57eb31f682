/*
 * Checks that transfer tables survive the trip through a grammar image and that damaged ones are
 * refused. One fixture set of tables goes through the builder into a tiny grammar, which is
 * written to bytes and loaded again. The round trip compares bytes first, then single fields; the
 * fault test cuts and alters those bytes, or breaks an index before the grammar is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GrammarFixture.h"
#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/TransferTablesBuilder.h"
#include "grammar/TransferTablesImage.h"

namespace {

using testing::HasSubstr;

TransferTables FixtureTransferTables() {
  TransferTablesBuilder builder;
  builder.Rule(1 << 2, 2, 269)
      .Term()
      .Condition(25, "ADJ")
      .Term(1, 2)
      .Condition(1, "N")
      .Condition(20, "1")
      .Action(1, "GONE")
      .Action(12, "a", "os", 0, TreeRuleItem::kInsertAfter, 5);
  builder.FirstTable()
      .Rule(TreeRule::kBottomUp)
      .Term()
      .Condition(13, "zxjOPENQ *")
      .Action(27, "*ar", "\\1a");
  builder.StandardDefinitions();
  builder.Synthesis(3, {{0, 22, {{5, 0, 22, 1}}, 5}, {0, 0, {}, 0}},
                    {{1, 0}, {kConversionSeparator, 0}, {62, 7}}, -2048);
  return builder.Build();
}

// Gives "loaded" on success, so a damaged image that loads fails the caller's substring match.
// Exceptions of other types pass through and fail the test.
std::string LoadError(const std::vector<uint8_t>& image) {
  try {
    LoadGrammarImage(image);
  } catch (const GrammarLoadError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(TransferTablesImage, WrittenTablesLoadBackTheSame) {
  const auto grammar =
      grammar_fixture::TinyGrammar().SetTransferTables(FixtureTransferTables()).Build();
  const std::vector<uint8_t> image = WriteGrammarImage(*grammar);
  const auto loaded = LoadGrammarImage(image);
  EXPECT_EQ(WriteGrammarImage(*loaded), image);
  const TransferTables& t = loaded->Transfer();
  ASSERT_EQ(t.mainRules.rules.size(), 1u);
  EXPECT_EQ(t.mainRules.rules[0].grammarLine, 269);
  EXPECT_NE(t.mainRules.rules[0].requiredBits[0], 0);
  // Terms take no item of their own: the three conditions are items 0 to 2 and the actions 3 and
  // 4, so this is the second action.
  EXPECT_EQ(t.mainRules.items[4].SecondText(), "os");
  EXPECT_EQ(t.mainRules.items[4].navigation, 5);
  EXPECT_EQ(t.firstRules.items[1].SecondText(), "\\1a");
  EXPECT_EQ(t.synthesisRules[3].weight, -2048);
  EXPECT_EQ(t.definitions.size(), 11u);
  EXPECT_EQ(t.definitions[7].literal, "Nom");
  EXPECT_EQ(t.classifiers[0].forward.nodes.size(),
            grammar->Transfer().classifiers[0].forward.nodes.size());
}

TEST(TransferTablesImage, FaultsAreRefusedWhole) {
  const std::vector<uint8_t> good = WriteGrammarImage(
      *grammar_fixture::TinyGrammar().SetTransferTables(FixtureTransferTables()).Build());
  for (size_t at = 0; at < good.size(); at += 7) {
    std::vector<uint8_t> image = good;
    image.resize(at);
    EXPECT_THAT(LoadError(image), HasSubstr("grammar image")) << at;
    image = good;
    // The XOR changes the byte whatever its value, but the image may still load, so only an
    // exception of another type fails here.
    image[at] ^= 0x5A;
    try {
      LoadGrammarImage(image);
    } catch (const GrammarLoadError&) {
    }
  }
  // References outside their tables are refused by the check, not followed.
  TransferTables wrong = FixtureTransferTables();
  // The fixture passes only three pairs, so 200 points past them; Build itself must throw, before
  // an image is written.
  wrong.synthesisRules[3].firstPair = 200;
  EXPECT_THROW(grammar_fixture::TinyGrammar().SetTransferTables(wrong).Build(), GrammarLoadError);
  TransferTables badTrie = FixtureTransferTables();
  badTrie.classifiers[0].forward.rootFirstChild = 60000;
  EXPECT_THROW(grammar_fixture::TinyGrammar().SetTransferTables(badTrie).Build(), GrammarLoadError);
}

}  // namespace
