// Dialect distances, the Spanish code alphabets and the verb-form symbols.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/codes/CodeAlphabet.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "dictionary/codes/SpanishVerbForms.h"

namespace {

TEST(RegionalVariantDistance, TableOfAllPairs) {
  // Rows: wanted common, latin, spain, mexico, peru, argentina; columns: candidates in the same
  // order. Distances; kNo marks an unrelated pair.
  constexpr int kNo = 99;
  // A positive number counts steps from the wanted dialect up to the candidate, a negative one
  // steps down. Wanted mexico with candidate common gives 2 (mexico, latin, common), and the
  // swapped pair gives -2. Siblings such as mexico and peru have no distance, nor has spain with
  // anything at or below latin.
  constexpr int kExpected[6][6] = {
      /* common    */ {0, -1, -1, -2, -2, -2},
      /* latin     */ {1, 0, kNo, -1, -1, -1},
      /* spain     */ {1, kNo, 0, kNo, kNo, kNo},
      /* mexico    */ {2, 1, kNo, 0, kNo, kNo},
      /* peru      */ {2, 1, kNo, kNo, 0, kNo},
      /* argentina */ {2, 1, kNo, kNo, kNo, 0},
  };
  // The loop indices serve as the dialect codes themselves, so the rows and columns must stay in
  // code order, 0 to 5.
  for (uint32_t wanted = 0; wanted < 6; ++wanted) {
    for (uint32_t candidate = 0; candidate < 6; ++candidate) {
      SCOPED_TRACE(testing::Message() << "wanted " << wanted << ", candidate " << candidate);
      const RegionalVariantRelation relation = RegionalVariantDistance(wanted, candidate);
      const int expected = kExpected[wanted][candidate];
      EXPECT_EQ(relation.related, expected != kNo);
      // For an unrelated pair only the flag is checked; what the distance then holds is left open.
      if (expected != kNo) {
        EXPECT_EQ(relation.distance, expected);
      }
    }
  }
}

TEST(RegionalVariantDistance, CodesOutsideTheTreeAreUnrelated) {
  for (uint32_t code : {0u, 3u, 5u}) {
    // The unknown code stands once as the wanted dialect and once as the candidate, since each
    // side needs its own check.
    EXPECT_FALSE(RegionalVariantDistance(7, code).related);
    EXPECT_FALSE(RegionalVariantDistance(code, 6).related);
  }
  // Equal codes are no shortcut: 7 against 7 is unrelated, not at distance 0, because 7 has no
  // node in the tree.
  EXPECT_FALSE(RegionalVariantDistance(7, 7).related);
  EXPECT_FALSE(RegionalVariantDistance(0xFFFFFFFFu, 0).related);
  EXPECT_EQ(RegionalVariantStepsUp(7, 7), std::nullopt);
  EXPECT_EQ(RegionalVariantStepsUp(kDialectMexico, kDialectCommon), 2);
}

TEST(RegionalVariantTree, ChildrenInOrderAndOwnedByParents) {
  const RegionalVariantTree& tree = RegionalVariantTree::Instance();
  const RegionalVariantTree::Node& root = tree.Root();
  EXPECT_EQ(root.code, kDialectCommon);
  // Children do not follow code order: spain (code 2) comes before latin (code 1).
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0]->code, kDialectSpain);
  const RegionalVariantTree::Node& latin = *root.children[1];
  EXPECT_EQ(latin.code, kDialectLatin);
  ASSERT_EQ(latin.children.size(), 3u);
  EXPECT_EQ(latin.children[0]->code, kDialectMexico);
  EXPECT_EQ(latin.children[1]->code, kDialectPeru);
  EXPECT_EQ(latin.children[2]->code, kDialectArgentina);
  // Addresses are compared, so NodeOf must hand out the tree's own nodes and not copies of them.
  EXPECT_EQ(tree.NodeOf(kDialectPeru)->parent, &latin);
  EXPECT_EQ(tree.NodeOf(6), nullptr);
}

TEST(CodeAlphabet, PartOfSpeechAndNumberLetters) {
  EXPECT_EQ(POSLetters.count, 19u);
  EXPECT_EQ(POSLetters.CodeOf("N"), 3);
  // Code 0 is a real name here, so a failed search has to give -1, as "S" does below.
  EXPECT_EQ(POSLetters.CodeOf("<<BAD>>"), 0);
  EXPECT_EQ(POSLetters.CodeOf("B"), 18);
  EXPECT_EQ(POSLetters.CodeOf("S"), -1);
  // The search is case-sensitive: "N" is 3 but "n" is 17.
  EXPECT_EQ(POSLetters.CodeOf("n"), 17);
  EXPECT_STREQ(POSLetters.NameOf(16), "?");
  EXPECT_EQ(POSLetters.NameOf(19), nullptr);
  // The array holds one element more than count, a closing null after the last valid code, 18.
  EXPECT_EQ(POSLetters.names[19], nullptr);
  EXPECT_EQ(NumberLetters.count, 2u);
  EXPECT_EQ(NumberLetters.CodeOf("P"), 1);
}

TEST(VerbFormSymbol, FormsMapOntoGrammarSymbols) {
  // A name that is a grammar symbol gives that symbol's code.
  for (int32_t code : {2, 17, 45, 63, 64, 65, 66}) {
    SCOPED_TRACE(code);
    const int32_t symbol = VerbFormSymbol(code);
    ASSERT_GE(symbol, 0);
    ASSERT_LT(symbol, kGrammarSymbolCount);
    // The name table starts at the first verb-form code, so a code must be shifted down before it
    // can index the table.
    EXPECT_STREQ(GrammarSymbolNames[symbol], SpanishVerbForms[code - kFirstVerbFormCode]);
  }
  EXPECT_STREQ(GrammarSymbolNames[VerbFormSymbol(45)], "Tns3pImperf");
  EXPECT_STREQ(GrammarSymbolNames[VerbFormSymbol(64)], "Gerund");
}

TEST(VerbFormSymbol, CodesWithoutASymbolGiveThemselves) {
  // Having a name is not enough: 21 is "Tns1sImperative" in the test below, yet it comes back
  // unchanged. Codes outside the table, negative ones included, pass through the same way.
  for (int32_t code : {0, 1, 21, 44, 62, 67, 1000, -5}) EXPECT_EQ(VerbFormSymbol(code), code);
}

TEST(SpanishVerbForms, NamesFollowPersonAndTense) {
  const auto& names = VerbFormNameByCode();
  // Codes 2 to 66 without a gap make 65 names; 1 and 67 just outside are checked at the end.
  EXPECT_EQ(names.size(), 65u);
  EXPECT_EQ(names.at(2), "Tns1pFut");
  EXPECT_EQ(names.at(21), "Tns1sImperative");
  EXPECT_EQ(names.at(44), "Tns3pImpeerf");
  EXPECT_EQ(names.at(52), "Tns3pImperative");
  EXPECT_EQ(names.at(53), "Tns3sFut");
  EXPECT_EQ(names.at(66), "PastParticiple2");
  EXPECT_FALSE(names.contains(1));
  EXPECT_FALSE(names.contains(67));
}

}  // namespace
