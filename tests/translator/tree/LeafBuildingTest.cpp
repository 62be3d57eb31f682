/*
 * Checks how a parse leaf gets its target text, word class and flags from a dictionary reading,
 * and how a span marked as forced collapses into its own source text. The fixture sets up one
 * three-word sentence twice over, as tokens in a text store and as words in the sentence state,
 * along with an empty chart and a temporary dictionary. Tests that need readings add entries to
 * that dictionary, build a node from bracket notation, run the leaf code on it and inspect the
 * node. Readings attached to a chart cell compete with the word's own reading, and the node flags
 * record which kind won.
 */
#include "translator/tree/LeafBuilding.h"

#include <gtest/gtest.h>

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "support/FixtureSymbolClassTable.h"
#include "support/ParseTreeNotation.h"
#include "support/TestEntryBuilder.h"
#include "translator/TranslationParams.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The kind sits in the low 8 bits and the serial above it, so two tokens of the same kind differ
// as long as their serials do. A serial must stay below 2^24, or its top bits are shifted out.
TokenId WordToken(uint32_t serial) { return serial << 8 | TokenKind::Word; }
TokenId SpaceToken(uint32_t serial) { return serial << 8 | TokenKind::Space; }

// "he went home": three words over the tokens he, " ", went, " ", home.
class LeafBuildingTest : public ::testing::Test {
 protected:
  LeafBuildingTest() : state_(TranslationParams{}), dictionary_(MakeTemporaryDictionary()) {
    const char16_t* texts[] = {u"he", u" ", u"went", u" ", u"home"};
    std::vector<TokenId> tokens;
    for (uint32_t i = 0; i < 5; ++i) {
      // Even positions are words and odd ones spaces. Serials start at 1: he is 1, went is 3 and
      // home is 5, with the spaces at 2 and 4.
      const TokenId token = i % 2 == 0 ? WordToken(i + 1) : SpaceToken(i + 1);
      store_.SetText(token, texts[i], static_cast<uint32_t>(std::char_traits<char16_t>::length(texts[i])));
      tokens.push_back(token);
    }
    state_.SetSourceTokens(&store_, tokens);
    const char* words[] = {"he", "went", "home"};
    for (uint32_t i = 0; i < 3; ++i) {
      SentenceWord word;
      // Skips the spaces: word 0 is token 0, word 1 is token 2 and word 2 is token 4.
      word.token = tokens[2 * i];
      word.text = words[i];
      state_.words.push_back(word);
    }
    state_.wordCount = 3;
    // The cells must exist before a test attaches a reading, since tests index straight into this
    // vector.
    state_.cells.resize(ChartCellCount(3));
  }

  // A node of the symbol over word index `word`.
  OwnedParseTree WordNode(const char* symbol, uint16_t word) {
    // WordNode("N", 2) parses "N[2]", a childless noun node over "home".
    return ParseTreeFromNotation(std::string(symbol) + "[" + std::to_string(word) + "]");
  }

  FixtureSymbolClassTable table_ = FixtureSymbolClassTable::Telling();
  // Keeps a pointer to table_, so it must be declared after it: members are built in this order
  // and destroyed in reverse, and the table outlives its use here.
  ScopedSymbolClassTable installed_{&table_};
  TokenTextStore store_;
  SentenceState state_;
  Dictionary_EX dictionary_;
};

TEST_F(LeafBuildingTest, SurfaceFormTranslationsGiveTheEnglishWord) {
  TestEntryBuilder entry(dictionary_, "home");
  entry.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "zxqUSE_SURFACE_FORM", "NMS0", "", 3);
  OwnedParseTree node = WordNode("N", 2);
  SetLeafTranslation(*node, entry.CurrentParaphrase(), entry.CurrentFinePOS(), state_);
  EXPECT_EQ(node->TextView(), "home");
  EXPECT_EQ(node->features, "NMS0");
  EXPECT_EQ(node->posClass, 3u);
  EXPECT_EQ(node->posClass2, 3u);
  // Only the marker is replaced. The trailing "s" stays, so an ending written after the marker
  // lands on the English word.
  EXPECT_EQ(SurfaceFormText("zxqUSE_SURFACE_FORMs", *node, state_), "homes");
}

// A name of code read as a guessed verb is braced, so that no verb ending cuts it; the
// sentence writer drops the braces. Nouns and ordinary words are left as they are.
TEST_F(LeafBuildingTest, ACodeNameReadAsAVerbIsBracedAgainstEndings) {
  struct Case {
    const char* symbol;
    const char* word;
    const char* expected;
  } const cases[] = {
      {"VT01", "size_header", "{size_header}"},
      {"VI01", "size_header", "{size_header}"},
      {"N", "size_header", "size_header"},
      {"VT01", "render", "render"},
  };
  for (const Case& c : cases) {
    // Only the word's text changes; the token store still says "went". The expected results
    // therefore show that the surface form comes from the sentence word.
    state_.words[1].text = c.word;
    OwnedParseTree node = WordNode(c.symbol, 1);
    EXPECT_EQ(SurfaceFormText("zxqUSE_SURFACE_FORM", *node, state_), c.expected)
        << c.symbol << " " << c.word;
  }
}

TEST_F(LeafBuildingTest, TranslationTextClassAndRuleText) {
  TestEntryBuilder entry(dictionary_, "home");
  entry.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "casa", "NFS0", "(PREP :=a)", 3);
  OwnedParseTree node = WordNode("N", 2);
  SetLeafTranslation(*node, entry.CurrentParaphrase(), entry.CurrentFinePOS(), state_);
  EXPECT_EQ(node->TextView(), "casa");
  // The rule text reaches the node whole, with its parentheses.
  EXPECT_STREQ(node->ruleText.get(), "(PREP :=a)");
}

TEST_F(LeafBuildingTest, AnEmptyTranslationGivesTheHeadword) {
  TestEntryBuilder go(dictionary_, "go");
  go.FinePOS("VT01").Paraphrase().Rendering(kDialectCommon, "");
  TestEntryBuilder went(dictionary_, "went");
  went.FinePOS("VT01").CFOf(go.CurrentFinePOS());
  TestEntryBuilder home(dictionary_, "home");
  home.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "");

  OwnedParseTree noun = WordNode("N", 2);
  SetLeafTranslation(*noun, home.CurrentParaphrase(), home.CurrentFinePOS(), state_);
  EXPECT_EQ(noun->TextView(), "home");
  EXPECT_EQ(noun->posClass, 3u);

  // A verb names the headword of its group's base.
  OwnedParseTree verb = WordNode("VT01", 1);
  // The paraphrase comes from "go" but the reading from "went", which is linked to it by CFOf. The
  // result is "go", so the headword is found through that link and not from the sentence word.
  SetLeafTranslation(*verb, go.CurrentParaphrase(), went.CurrentFinePOS(), state_);
  EXPECT_EQ(verb->TextView(), "go");
  EXPECT_EQ(verb->posClass, 6u);
}

// A run of capitalised words has no Spanish and no headword to show: it keeps its source text.
TEST_F(LeafBuildingTest, ACapitalisedSequenceKeepsItsSourceText) {
  TestEntryBuilder sequence(dictionary_, "(capseq)");
  sequence.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "");
  // The node spans words 1 to 2, so its text takes in the space token between them and comes out
  // in braces.
  OwnedParseTree node = ParseTreeFromNotation("N[1-2]");
  SetLeafTranslation(*node, sequence.CurrentParaphrase(), sequence.CurrentFinePOS(), state_);
  EXPECT_EQ(node->TextView(), "{went home}");
  EXPECT_EQ(node->posClass, 3u);
}

TEST_F(LeafBuildingTest, AnAttachedReadingOfPriorityClass5IsTaken) {
  TestEntryBuilder home(dictionary_, "home");
  home.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "casa");
  TestEntryBuilder preferred(dictionary_, "home");
  preferred.FinePOS("ADV").Paraphrase().Rendering(kDialectCommon, "a casa");
  // Priority 5 is what lets an adverb reading replace a noun here. The next test has the same two
  // entries without it, and the noun's own translation stays.
  preferred.CurrentFinePOS().GetRep()->SetPriority(preferred.CurrentFinePOS().GetIndex(), 5);
  state_.cells[ChartCellIndex(0, 2)].AttachedReading =
      std::make_unique<FinePOS_EX>(preferred.CurrentFinePOS());

  OwnedParseTree node = WordNode("N", 2);
  BuildLeaf(*node, home.CurrentFinePOS(), home.CurrentParaphrase(), state_);
  EXPECT_EQ(node->TextView(), "a casa");
  // The mask covers both flags, so this also proves that the ordinary attached-reading flag is
  // left clear.
  EXPECT_EQ(node->flags & (kNodeAttachedClass5Flag | kNodeAttachedReadingFlag), kNodeAttachedClass5Flag);
}

TEST_F(LeafBuildingTest, AnAttachedReadingOfAnotherCategoryLeavesTheWordsOwn) {
  TestEntryBuilder home(dictionary_, "home");
  home.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "casa");
  TestEntryBuilder adverb(dictionary_, "home");
  adverb.FinePOS("ADV").Paraphrase().Rendering(kDialectCommon, "a casa");
  // This is the cell for word 2 on its own, the same word the node covers. The reading is found
  // there but passed over, as ADV and N differ and no priority is set.
  state_.cells[ChartCellIndex(0, 2)].AttachedReading =
      std::make_unique<FinePOS_EX>(adverb.CurrentFinePOS());

  OwnedParseTree node = WordNode("N", 2);
  BuildLeaf(*node, home.CurrentFinePOS(), home.CurrentParaphrase(), state_);
  EXPECT_EQ(node->TextView(), "casa");
  EXPECT_EQ(node->flags, 0);
}

TEST_F(LeafBuildingTest, AnAttachedReadingOfTheSameBroadCategoryGivesItsFirstTranslation) {
  TestEntryBuilder home(dictionary_, "home");
  home.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "casa");
  TestEntryBuilder preferred(dictionary_, "home");
  preferred.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "hogar");
  state_.cells[ChartCellIndex(0, 2)].AttachedReading =
      std::make_unique<FinePOS_EX>(preferred.CurrentFinePOS());

  OwnedParseTree node = WordNode("N", 2);
  BuildLeaf(*node, home.CurrentFinePOS(), home.CurrentParaphrase(), state_);
  EXPECT_EQ(node->TextView(), "hogar");
  // Both readings are nouns, so the attached one wins with its first translation, and this flag
  // marks the node instead of the class 5 one.
  EXPECT_EQ(node->flags, kNodeAttachedReadingFlag);

  // The word's own reading: no flag.
  OwnedParseTree same = WordNode("N", 2);
  // Replaces the earlier attached reading with the word's own. The text would be "casa" either
  // way, so the flag is what tells the two cases apart.
  state_.cells[ChartCellIndex(0, 2)].AttachedReading = std::make_unique<FinePOS_EX>(home.CurrentFinePOS());
  BuildLeaf(*same, home.CurrentFinePOS(), home.CurrentParaphrase(), state_);
  EXPECT_EQ(same->TextView(), "casa");
  EXPECT_EQ(same->flags, 0);
}

TEST_F(LeafBuildingTest, AForcedVerbSpanIsFrozenIntoItsBracedSourceText) {
  OwnedParseTree tree = ParseTreeFromNotation(
      "S1[0-2](N[0]\"\xE9l\" VI04[1-2]\"fue\"(VT01[1]\"fue\" ADV[2]\"a casa\"))");
  // A raw pointer into the tree. Freezing changes this node in place and drops only its children,
  // so the pointer can still be read afterwards.
  ParseNode* verbPhrase = tree->firstChild->next;
  verbPhrase->flags |= kNodeForcedCategoryFlag;
  FreezeForcedSpans(tree.get(), state_);
  // The translations "fue" and "a casa" are gone: the node now holds the source of words 1 to 2 in
  // braces, followed by "su-". The unflagged root and its first child are unchanged.
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0-2](N[0]\"\xE9l\" VI04[1-2]\"{went home}su-\")");
  EXPECT_EQ(verbPhrase->posClass, 6u);
  EXPECT_EQ(verbPhrase->transferCode, 65535);
  EXPECT_EQ(verbPhrase->firstChild, nullptr);

  OwnedParseTree adverb = ParseTreeFromNotation(R"(ADVP[2](ADV[2]"a casa"))");
  adverb->flags |= kNodeForcedCategoryFlag;
  FreezeForcedSpans(adverb.get(), state_);
  // Here the flagged node is the root itself, and an adverb phrase gets "ni" after the braces
  // where the verb got "su-".
  EXPECT_EQ(DumpParseTree(adverb.get()), "ADVP[2]\"{home}ni\"");
}

}  // namespace
