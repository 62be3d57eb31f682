/*
 * Checks the links, text buffers, copies and dictionary senses of parse nodes. A tree is mostly
 * written in a one-line notation, changed through the node functions, and dumped back to the
 * notation for comparison. A first child's back link points to its parent and a later sibling's to
 * the sibling before it, so an edit has to keep next, firstChild and back in step. The tests with
 * a sense also watch the use count of a dictionary entry, which shows whether copies and deletions
 * take and release their handles.
 */
#include "translator/tree/ParseNode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/ParseTreeNotation.h"
#include "support/TestEntryBuilder.h"
#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "translator/tree/ParseNodeCopies.h"

namespace {

// Index 0 is the first child. There is no bounds check: an index equal to the number of children
// gives null, and a larger one would follow a null pointer.
ParseNode* ChildAt(ParseNode* parent, int index) {
  ParseNode* child = parent->firstChild;
  while (index-- > 0) child = child->next;
  return child;
}

TEST(ParseNodeTest, NewNodeHasNoPositionsAndNoText) {
  ParseNode node;
  EXPECT_EQ(node.targetStart, kNoNodePosition);
  EXPECT_EQ(node.targetEnd, kNoNodePosition);
  EXPECT_EQ(node.sourceStart, kNoNodePosition);
  EXPECT_EQ(node.sourceEnd, kNoNodePosition);
  EXPECT_EQ(node.text, nullptr);
  EXPECT_EQ(node.codes[0][0], '\0');
  EXPECT_TRUE(node.features.empty());
  EXPECT_TRUE(node.slots[0].IsAutomatic());
}

TEST(ParseNodeTest, NotationRoundTrips) {
  // The sample covers a word range in brackets, a character range after @, quoted text with
  // escaped quotes, children in parentheses, a symbol given as a number, and a second root that is
  // the sibling of S1. The dump must give back the same characters, so the later tests can compare
  // trees as strings.
  const std::string notation =
      "S1[0-2](NP[0-1](DET[0]@0-3\"el\" N[1]@4-9\"perro \\\"x\\\"\") VT01[2]@10-14\"come\") #15003[3]";
  OwnedParseTree tree = ParseTreeFromNotation(notation);
  EXPECT_EQ(DumpParseTree(tree.get()), notation);
  // An unknown symbol name and a missing closing parenthesis both throw, so a mistyped tree in a
  // test fails at once.
  EXPECT_THROW(ParseTreeFromNotation("S1(NOSUCHSYMBOL)"), std::invalid_argument);
  EXPECT_THROW(ParseTreeFromNotation("S1(N"), std::invalid_argument);
}

TEST(ParseNodeTest, ParentFollowsBackLinksToTheFirstChildsPredecessor) {
  OwnedParseTree tree = ParseTreeFromNotation("S1(N VT01 ADJ(N))");
  // From index 2 the walk goes back over VT01 and N, and N's back link then leads to S1. The inner
  // N is a first child, so its parent is one step away.
  ParseNode* third = ChildAt(tree.get(), 2);
  EXPECT_EQ(ParseNodeParent(third), tree.get());
  EXPECT_EQ(ParseNodeParent(third->firstChild), third);
  EXPECT_EQ(ParseNodeParent(tree.get()), nullptr);
  EXPECT_EQ(ParseNodeParent(nullptr), nullptr);
  EXPECT_TRUE(ParseNodeIsFirstChild(tree->firstChild));
  EXPECT_FALSE(ParseNodeIsFirstChild(third));
  // A root has no parent, so it does not count as a first child although nothing stands before it.
  EXPECT_FALSE(ParseNodeIsFirstChild(tree.get()));
}

TEST(ParseNodeTest, InsertBeforeTakesTheNodesPlace) {
  OwnedParseTree tree = ParseTreeFromNotation("S1(N VT01)");
  ParseNode* oldFirst = tree->firstChild;
  // The tree made from the notation dies at the end of this statement, so a separate heap copy of
  // its node is what gets inserted.
  ParseNodeInsertBefore(oldFirst, new ParseNode(*ParseTreeFromNotation("ADJ")));
  // Nodes written without a word range are dumped with [0], which is why the expected text has
  // more in it than the input.
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0](ADJ[0] N[0] VT01[0])");
  EXPECT_EQ(tree->firstChild->next, oldFirst);
  EXPECT_EQ(oldFirst->back, tree->firstChild);

  // ADJ now stands in front, so the verb has moved from index 1 to index 2.
  ParseNode* verb = ChildAt(tree.get(), 2);
  ParseNodeInsertBefore(verb, new ParseNode(*ParseTreeFromNotation("ADV")));
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0](ADJ[0] N[0] ADV[0] VT01[0])");
  EXPECT_EQ(ParseNodeParent(verb), tree.get());
}

TEST(ParseNodeTest, DeletingAFirstChildDeletesItsFollowingSiblings) {
  OwnedParseTree tree = ParseTreeFromNotation("S1(N(ADJ\"a\") VT01\"b\" ADV\"c\")");
  // Deleting N takes its own child and the siblings VT01 and ADV with it, and the parent's
  // firstChild is cleared so that it does not dangle.
  DeleteParseNode(tree->firstChild);
  EXPECT_EQ(tree->firstChild, nullptr);
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0]");

  // One node alone: detach its follower first; the predecessor's link is cleared.
  OwnedParseTree other = ParseTreeFromNotation("S1(N VT01 ADV)");
  ParseNode* verb = ChildAt(other.get(), 1);
  // Fetch the follower before detaching: afterwards the verb no longer leads to it, and the adverb
  // could not be linked in again.
  ParseNode* adverb = verb->next;
  ParseNodeDetachNext(verb);
  DeleteParseNode(verb);
  // Deleting the verb left N without a next sibling, so the gap has to be closed by hand.
  ParseNodeSetNextSibling(other->firstChild, adverb);
  EXPECT_EQ(DumpParseTree(other.get()), "S1[0](N[0] ADV[0])");
}

TEST(ParseNodeTest, DetachFirstChildUnlinksBothWays) {
  OwnedParseTree tree = ParseTreeFromNotation("S1(N VT01)");
  // The detached child keeps its following siblings, so the new owner holds the chain N, VT01 and
  // not a single node.
  OwnedParseTree child(ParseNodeDetachFirstChild(tree.get()));
  EXPECT_EQ(tree->firstChild, nullptr);
  EXPECT_EQ(child->back, nullptr);
  EXPECT_EQ(DumpParseTree(child.get()), "N[0] VT01[0]");
}

TEST(ParseNodeTest, NodeStringsAreCopiedAndGrown) {
  ParseNode node;
  SetNodeString(node.text, "casa");
  SetNodeString(node.ruleText, "rule");
  // The second argument only says how much room to add. The buffer comes back with the old text
  // \"casa\" in it, and the caller appends the rest itself.
  char* buffer = ReserveNodeText(&node, "s grandes");
  EXPECT_STREQ(buffer, "casa");
  std::strcat(buffer, "s grandes");
  EXPECT_EQ(node.TextView(), "casas grandes");

  ParseNode empty;
  // A node without text must still give a terminated empty string, since strcat looks for the
  // terminator before it writes.
  std::strcat(ReserveNodeText(&empty, "uno"), "uno");
  EXPECT_EQ(empty.TextView(), "uno");
  SetNodeString(empty.text, nullptr);
  EXPECT_EQ(empty.text, nullptr);
}

class ParseNodeSenseTest : public ::testing::Test {
 protected:
  // The entry is built from the dictionary, so dictionary_ must stay declared before entry_:
  // members are initialised in the order of their declaration.
  ParseNodeSenseTest() : dictionary_(MakeTemporaryDictionary()), entry_(dictionary_, "house") {
    entry_.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "casa", "");
  }
  // A pair holds two handles into the same entry, so each sense kept in a node raises the entry's
  // use count by 2.
  HandlePair Sense() const { return HandlePair(entry_.CurrentFinePOS(), entry_.CurrentParaphrase()); }
  int32_t EntryUseCount() const { return entry_.CurrentFinePOS().GetRep()->GetUseCount(); }

  Dictionary_EX dictionary_;
  TestEntryBuilder entry_;
};

TEST_F(ParseNodeSenseTest, CloneCopiesTheSubtreeAndGivesEachCopyItsOwnSense) {
  OwnedParseTree tree = ParseTreeFromNotation("S1[0-1](N[0]@0-5\"casa\" VT01[1]@6-9\"es\") CMA[2]\".\"");
  const int32_t before = EntryUseCount();
  tree->firstChild->sense = std::make_unique<HandlePair>(Sense());
  tree->firstChild->features = "NFS0_0_0";
  std::strcpy(tree->firstChild->codes[1], "S200");
  SetNodeString(tree->firstChild->ruleText, "r");
  EXPECT_EQ(EntryUseCount(), before + 2);

  // The clone covers the root's following sibling CMA as well as its subtree. With two senses
  // alive the count stands at 4 above the start.
  OwnedParseTree copy(CloneParseSubtree(tree.get()));
  EXPECT_EQ(DumpParseTree(copy.get()), DumpParseTree(tree.get()));
  EXPECT_EQ(EntryUseCount(), before + 4);
  ParseNode* noun = copy->firstChild;
  EXPECT_NE(noun->sense.get(), tree->firstChild->sense.get());
  EXPECT_NE(noun->text.get(), tree->firstChild->text.get());
  EXPECT_STREQ(noun->codes[1], "S200");
  EXPECT_STREQ(noun->ruleText.get(), "r");
  EXPECT_EQ(noun->features, "NFS0_0_0");
  EXPECT_EQ(noun->back, copy.get());
  EXPECT_EQ(ParseNodeParent(noun->next), copy.get());
  EXPECT_EQ(copy->next->back, copy.get());

  copy.reset();
  // Freeing the copy gives back its own two counts only. A shared sense would show here as a wrong
  // count, or below as a lost rendering.
  EXPECT_EQ(EntryUseCount(), before + 2);
  // The original's sense is still whole.
  EXPECT_EQ(tree->firstChild->sense->translation.GetRep()->GetTranslationInflection(
                tree->firstChild->sense->translation.GetIndex(), 0),
            "casa");
  tree.reset();
  EXPECT_EQ(EntryUseCount(), before);
}

TEST_F(ParseNodeSenseTest, PushDownMovesTheNodeIntoACopyBelowIt) {
  OwnedParseTree tree = ParseTreeFromNotation("VP[0-1]@0-9\"ir\"(VT01[0]\"va\" ADV[1]\"ya\")");
  tree->sense = std::make_unique<HandlePair>(Sense());
  tree->posClass = 6;
  tree->flags |= kNodeForestFlag20;

  // release() hands the new child over to the tree. The outer VP keeps its symbol and word range,
  // while text, character range, sense, word class and children move to the copy below it.
  PushDownIntoChild(tree.get(), ParseTreeFromNotation("<t>\"se\"").release(), /*childFirst=*/true);
  EXPECT_EQ(DumpParseTree(tree.get()), "VP[0-1](<t>[0]\"se\" VP[0-1]@0-9\"ir\"(VT01[0]\"va\" ADV[1]\"ya\"))");
  EXPECT_EQ(tree->sense, nullptr);
  EXPECT_EQ(tree->posClass, 0u);
  EXPECT_EQ(tree->flags & (kNodeSourceWordsFlag | kNodeForestFlag20), 0);
  const ParseNode* copy = tree->firstChild->next;
  ASSERT_NE(copy->sense, nullptr);
  EXPECT_EQ(copy->posClass, 6u);
  // The moved children must point back to the copy; a link left at the outer node would give them
  // the wrong parent.
  EXPECT_EQ(ParseNodeParent(copy->firstChild), copy);

  OwnedParseTree other = ParseTreeFromNotation("N[0]\"a\"");
  // With childFirst false the new node comes after the copy instead of before it.
  PushDownIntoChild(other.get(), ParseTreeFromNotation("<e>").release(), /*childFirst=*/false);
  EXPECT_EQ(DumpParseTree(other.get()), "N[0](N[0]\"a\" <e>[0])");
}

TEST_F(ParseNodeSenseTest, EntryHandleCopyCountsTheEntry) {
  const int32_t before = EntryUseCount();
  std::unique_ptr<FinePOS_EX> copy = CloneEntryHandle(entry_.CurrentFinePOS());
  EXPECT_EQ(EntryUseCount(), before + 1);
  EXPECT_EQ(copy->GetIndex(), entry_.CurrentFinePOS().GetIndex());
  copy.reset();
  EXPECT_EQ(EntryUseCount(), before);
}

TEST(ParseNodeTest, SymbolNames) {
  EXPECT_EQ(ParseNodeSymbolName(kSymbolOpenQ), "OPENQ");
  EXPECT_EQ(ParseNodeSymbolName(kSymbolCloseQ), "CLOSEQ");
  EXPECT_EQ(ParseNodeSymbolName(kSymbolGone), "GONE");
  EXPECT_EQ(ParseNodeSymbolName(kSymbolT2), "<t2>");
  // Anonymous symbols and the number just past the last grammar symbol give an empty name, not an
  // error.
  EXPECT_EQ(ParseNodeSymbolName(kFirstAnonymousSymbol), "");
  EXPECT_EQ(ParseNodeSymbolName(kGrammarSymbolCount), "");
}

}  // namespace
