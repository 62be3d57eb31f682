/*
 * Drives the engine that rewrites parse trees by table rules, and the index that saves it work. A
 * typical test builds a rule table, parses a tree from bracket notation, sets features, flags or
 * senses on chosen nodes, and compares the dumped result with an expected string. RunMain is the
 * common path: it applies the main rules without an index and, on a copy, with one, and demands
 * equal dumps. Rules run in table order and change the tree in place, so later rules read what
 * earlier ones wrote. Some prefilter and index tests also query those structures directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "grammar/GrammarBuilder.h"
#include "grammar/TransferTablesBuilder.h"
#include "tests/translator/transfer/TransferFixtures.h"
#include "translator/scoring/SemanticClasses.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/LeafBuilding.h"
#include "translator/tree/ParseNodeCopies.h"

namespace {

// The engine's semantic classes, as a grammar carries them.
const SemanticClasses& CoreClasses() {
  // Both objects are function statics: they are built once, on the first call, with contents first
  // because classes is constructed from it. Callers store the address of the result in
  // TreeRuleSettings, so it has to stay valid after the call returns.
  static const GrammarContents contents = GrammarBuilder().AddCoreSemanticClasses().Contents();
  static const SemanticClasses classes(contents);
  return classes;
}

// The notation gives a node as symbol, position or range in brackets, quoted text, and children in
// parentheses. The paths passed to At count children from 0: {0, 1} is the second child of NP, N
// "casa", and {1} is VP. A node without text, such as NP here, is dumped without quotes until a
// rule writes some. Trees written without positions come out with [0] on their nodes.
constexpr const char* kPhrase = R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"casa") VP[2]"come"))";

// Runs the main rules over the tree, and over a copy of it with the table's index: the index
// only saves work, so both must come out the same.
std::string RunMain(const TransferTables& tables, ParseNode* root, TreeRuleSettings settings = {},
                    bool skipPrefilter = false) {
  // The copy is taken before the first run, since that run rewrites root in place; taken later, it
  // would start from the result. Features, senses and flags have to be on the nodes by now as
  // well, so that both runs begin with the same tree.
  OwnedParseTree copy(CloneParseSubtree(root));
  // The tests leave settings.index unset, so this is the plain run. The settings were passed by
  // value, and the index set below does not reach the caller.
  ApplyTreeRules(tables, tables.mainRules, root, kNoTreeRuleLimit, settings, skipPrefilter);
  // As the engine's: told which bits the rules can require.
  TreeRuleIndex index(tables.mainRules);
  index.NoteClassifiers(tables);
  settings.index = &index;
  ApplyTreeRules(tables, tables.mainRules, copy.get(), kNoTreeRuleLimit, settings, skipPrefilter);
  // An EXPECT lets the function go on and return the plain run's dump, so a difference made by the
  // index and a wrong expected tree are reported separately. root stays rewritten: a tree passed
  // in twice starts its second run from the result of the first.
  EXPECT_EQ(DumpParseTree(copy.get()), DumpParseTree(root)) << "with the rule index";
  return DumpParseTree(root);
}

// One condition kind tried on kPhrase. expected is the dump after a rule with that single
// condition has written "X" wherever it held, so the marked nodes are the answer. setup is null
// when the phrase will do as parsed.
struct ConditionCase {
  const char* name;
  uint8_t kind;
  const char* text;
  std::function<void(ParseNode*)> setup;
  const char* expected;
};

TEST(TreeRuleConditions, EachKindMarksTheNodesItHoldsOn) {
  // The class cases plant this code in a node's slots and ask for it again by name. The ASSERT
  // below ends the test at a zero code, before a case can run with it.
  const uint16_t human = CoreClasses().Code("human");
  ASSERT_NE(human, 0);
  // In the patterns, * stands for a run of characters, possibly empty, and ? for a single one:
  // "?a*a" takes c, a, s, a from "casa". "N*" marks both N and NP, and "*P" marks NP and VP. Inner
  // nodes are tried as well as leaves, which is why S1 and NP can gain a text.
  const ConditionCase cases[] = {
      {"symbol", 1, "N", nullptr, R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"symbol prefix", 1, "N*", nullptr, R"(S1[0-2](NP[0-1]"X"(ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"symbol suffix", 1, "*P", nullptr, R"(S1[0-2](NP[0-1]"X"(ART[0]"el" N[1]"casa") VP[2]"X"))"},
      {"codes", 2, "NP&",
       [](ParseNode* t) {
         // NP meets the first two letters of NPS, and & accepts what is left, here the S.
         std::strcpy(At(t, {0, 1})->codes[0], "NPS");
       },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"codes, C for S", 2, "NCC",
       [](ParseNode* t) {
         // The C in the pattern is a wildcard of its own: against NSP it has to accept S in the
         // second place and P in the third, though the codes hold no C.
         std::strcpy(At(t, {0, 1})->codes[0], "NSP");
       },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"features", 11, "NF?*",
       [](ParseNode* t) {
         // NF?* needs at least three characters: N, F, one more, then whatever follows. NFS0_0_0
         // passes with S for the ?. The other nodes have no features and fail.
         At(t, {0, 1})->features = "NFS0_0_0";
       },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"features aligned at the end", 11, "*0_0",
       [](ParseNode* t) {
         // The text 0_0 occurs twice in NFS0_0_0, the second time at its end. Stopping at the
         // first occurrence would leave "_0" over and fail, so the piece after the * has to be
         // held against the end.
         At(t, {0, 1})->features = "NFS0_0_0";
       },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"text", 13, "c*", nullptr, R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"X"))"},
      {"semantic class", 16, "human",
       [&](ParseNode* t) {
         At(t, {0, 1})->slots[1].codes[0] = human;
       },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"excluded semantic class", 16, "-human",
       [&](ParseNode* t) {
         // The leading minus turns the test round: the noun that has the class is the one node
         // left unmarked, and nodes without a class, S1 and NP included, gain the X.
         At(t, {0, 1})->slots[1].codes[0] = human;
       },
       R"(S1[0-2]"X"(NP[0-1]"X"(ART[0]"X" N[1]"casa") VP[2]"X"))"},
      {"begins an ancestor", 17, "NP", nullptr,
       R"(S1[0-2](NP[0-1](ART[0]"X" N[1]"casa") VP[2]"come"))"},
      {"ends an ancestor", 24, "NP", nullptr,
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"ancestor chain", 12, "NP S1", nullptr,
       R"(S1[0-2](NP[0-1](ART[0]"X" N[1]"X") VP[2]"come"))"},
      {"child count", 22, "2", nullptr,
       R"(S1[0-2]"X"(NP[0-1]"X"(ART[0]"el" N[1]"casa") VP[2]"come"))"},
      {"wildcard text", 27, "?a*a", nullptr, R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))"},
      {"slot 0 frame", 50, "human", [&](ParseNode* t) { At(t, {1})->slots[0].codes[0] = human; },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"casa") VP[2]"X"))"},
      {"slot 1 frame", 51, "human", [&](ParseNode* t) { At(t, {1})->slots[0].codes[0] = human; },
       R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"casa") VP[2]"come"))"},
      {"kind 53 always", 53, "", [](ParseNode* t) { DeleteParseNode(t->firstChild); },
       R"(S1[0-2]"X")"},
      {"a kind the tables do not use", 40, "*", nullptr, kPhrase},
  };
  // The kinds that look at a node's surroundings are easiest to read from their expected trees.
  // For 17 with NP, ART qualifies as the first child and NP itself does not; for 24 it is N, the
  // last child. Kind 12 reads names from the parent upwards, so "NP S1" holds on ART and N. Kind
  // 22 compares the number of children, 2 for S1 and NP.
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TransferTablesBuilder builder;
    // Conditions and actions number their kinds separately: 13 as a condition tests a node's text,
    // while 13 as an action writes it.
    builder.Rule().Term().Condition(c.kind, c.text).Action(13, "X");
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
    if (c.setup) c.setup(tree.get());
    TreeRuleSettings settings;
    settings.classes = &CoreClasses();
    // The two frame cases share one setup, a code in slots[0] of VP. Kind 50 finds it and kind 51
    // does not, so the two must not read the same slot. Kind 40 leaves the phrase untouched even
    // with a pattern of *.
    EXPECT_EQ(RunMain(tables, tree.get(), settings), c.expected);
  }
}

TEST(TreeRuleConditions, HeadwordsComeFromTheSense) {
  SpanishWord house("house", "N", {"casa"});
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(14, "hou*").Action(13, "X");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
  // The pattern hou* cannot be met by the node's text "casa". It is met through the sense, whose
  // entry has the headword house.
  At(tree.get(), {0, 1})->sense = house.Sense();
  EXPECT_EQ(RunMain(tables, tree.get()), R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"X") VP[2]"come"))");
}

TEST(NodeHeadwords, ReadOnceForEveryNodeOfTheEntry) {
  SpanishWord house("house", "N", {"casa"});
  SpanishWord red("red", "ADJ", {"rojo"});
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1(NP(N"casa" ADJ"rojo" N"casa")))");
  At(tree.get(), {0, 0})->sense = house.Sense();
  At(tree.get(), {0, 1})->sense = red.Sense();
  At(tree.get(), {0, 2})->sense = house.Sense();
  NodeHeadwords headwords;
  EXPECT_EQ(headwords.Of(*At(tree.get(), {0, 0})), "house");
  EXPECT_EQ(headwords.Of(*At(tree.get(), {0, 1})), "red");
  // Addresses are compared here, not texts: two separate strings "house" would be equal as text,
  // and only one stored string per entry gives both nodes the same address.
  EXPECT_EQ(&headwords.Of(*At(tree.get(), {0, 2})), &headwords.Of(*At(tree.get(), {0, 0})));
  // NP has no sense, and the answer is an empty string rather than a failure.
  EXPECT_EQ(headwords.Of(*At(tree.get(), {0})), "");
}

TEST(TreeRuleConditions, BeginAndEndOfTheSameConstituent) {
  TransferTablesBuilder builder;
  // Kinds 25 and 26 work as a pair across terms: the first term takes a node that begins an NP,
  // the later one a node that ends that same constituent. ART and N are the first and last
  // children of NP, so both actions run.
  builder.Rule()
      .Term()
      .Condition(25, "NP")
      .Action(13, "first")
      .Term()
      .Condition(26, "NP")
      .Action(13, "last");
  // ART begins NP but the verb does not end it.
  builder.Rule().Term().Condition(25, "NP").Action(13, "no").Term(1).Condition(1, "VP").Condition(
      26, "");
  // Were the second rule to match, its "no" would overwrite the "first" on ART, since it runs
  // later. The expected text therefore shows the refusal, although VP itself can be reached across
  // the gap that Term(1) allows.
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(S1[0-2](NP[0-1](ART[0]"first" N[1]"last") VP[2]"come"))");
}

TEST(TreeRuleMatching, QuotesAndDeletedNodesAreTransparent) {
  TransferTablesBuilder builder;
  // Term() asks for the very next node, while Term(1) lets others stand in between. The first term
  // here has no action and serves as context only, so ART keeps its text.
  builder.Rule().Term().Condition(1, "ART").Term().Condition(1, "N").Action(13, "X");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(ART"el" OPENQ GONE N"casa"))");
  EXPECT_EQ(RunMain(tables, tree.get()), R"(NP[0](ART[0]"el" OPENQ[0] GONE[0] N[0]"X"))");
  // A gap is needed past anything else.
  OwnedParseTree blocked = ParseTreeFromNotation(R"(NP(ART"el" ADJ"rojo" N"casa"))");
  // ADJ stands between the two terms, so the rule fails and the tree stays as it was. The gap rule
  // below depends on that, because it runs over this same tree.
  EXPECT_EQ(RunMain(tables, blocked.get()), R"(NP[0](ART[0]"el" ADJ[0]"rojo" N[0]"casa"))");
  TransferTablesBuilder gap;
  gap.Rule().Term().Condition(1, "ART").Term(1).Condition(1, "N").Action(13, "X");
  const TransferTables gapTables = gap.Build();
  EXPECT_EQ(RunMain(gapTables, blocked.get()), R"(NP[0](ART[0]"el" ADJ[0]"rojo" N[0]"X"))");
  // A gap goes on past deleted nodes that end a phrase.
  OwnedParseTree trailing = ParseTreeFromNotation(R"(S(NP(ART"el" GONE) VP(ADJ"rojo" GONE) N"casa"))");
  // From ART the gap has to cross the GONE that ends NP, then VP with its ADJ and a second GONE,
  // and come back up to S before it reaches N.
  EXPECT_EQ(RunMain(gapTables, trailing.get()),
            R"(S[0](NP[0](ART[0]"el" GONE[0]) VP[0](ADJ[0]"rojo" GONE[0]) N[0]"X"))");
}

TEST(TreeRuleMatching, AClosingQuoteThatEndsAPhraseHidesNothingAfterIt) {
  // '"Work" means ...': the noun of the quoted subject and the verb after the phrase are
  // adjacent, as they are without the quotes.
  TransferTablesBuilder builder;
  // VT01 sits one level down inside VP, so being adjacent is a matter of the walk through the
  // tree, across the borders of phrases, and not of being siblings.
  builder.Rule().Term().Condition(1, "N").Term().Condition(1, "VT01").Action(13, "X");
  const TransferTables tables = builder.Build();
  OwnedParseTree quoted = ParseTreeFromNotation(R"(S(NP(OPENQ N"obra" CLOSEQ) VP(VT01"significa")))");
  EXPECT_EQ(RunMain(tables, quoted.get()),
            R"(S[0](NP[0](OPENQ[0] N[0]"obra" CLOSEQ[0]) VP[0](VT01[0]"X")))");
  // Two deleted nodes in a row end the phrase, so stepping past a transparent node has to be
  // repeated until a node of another sort turns up.
  OwnedParseTree deleted = ParseTreeFromNotation(R"(S(NP(N"obra" GONE GONE) VP(VT01"significa")))");
  EXPECT_EQ(RunMain(tables, deleted.get()),
            R"(S[0](NP[0](N[0]"obra" GONE[0] GONE[0]) VP[0](VT01[0]"X")))");
  // A node that is there still ends the search, though transparent nodes follow it.
  OwnedParseTree blocked =
      ParseTreeFromNotation(R"(S(NP(N"obra" ADJ(CLOSEQ)) VP(VT01"significa")))");
  // ADJ is an ordinary node whose only child is transparent. It still counts as the next node
  // after N, and VT01 is no longer adjacent.
  EXPECT_EQ(RunMain(tables, blocked.get()),
            R"(S[0](NP[0](N[0]"obra" ADJ[0](CLOSEQ[0])) VP[0](VT01[0]"significa")))");
}

TEST(TreeRuleMatching, RepeatableTermsMayBeAbsentOrRepeat) {
  TransferTablesBuilder builder;
  // Term(2) makes a term repeatable, with no occurrence at all allowed. The three trees have none,
  // one and two ADJ nodes, and N has to be reached and marked in each.
  builder.Rule()
      .Term()
      .Condition(1, "ART")
      .Term(2)
      .Condition(1, "ADJ")
      .Term()
      .Condition(1, "N")
      .Action(13, "X");
  const TransferTables tables = builder.Build();
  for (const char* tree : {R"(NP(ART N))", R"(NP(ART ADJ N))", R"(NP(ART ADJ ADJ N))"}) {
    OwnedParseTree t = ParseTreeFromNotation(tree);
    // Searching for the noun's part of the dump lets one string serve trees of three shapes.
    EXPECT_NE(RunMain(tables, t.get()).find(R"(N[0]"X")"), std::string::npos) << tree;
  }
}

// With the index, a candidate is turned away before its first term is tested when the search
// for the next term can only fail; these are the places where that search is easy to get wrong.
TEST(TreeRuleMatching, TheNextTermIsSoughtAsTheSearchWouldSeekIt) {
  // The two rules differ in condition 23, which changes how the search after ART treats 5SKIP. The
  // second rule runs later and would overwrite X with Y. In the first case X survives: once 5SKIP
  // is seen, it stands between ART and N. In the second case the search goes into 5SKIP and finds
  // the N there.
  const auto SeesSkippedOrNot = [](TransferTablesBuilder& b) {
    b.Rule().Term().Condition(1, "ART").Term().Condition(1, "N").Action(13, "X");
    b.Rule().Term().Condition(1, "ART").Condition(23, "see").Term().Condition(1, "N").Action(13, "Y");
  };
  struct Case {
    const char* name;
    std::function<void(TransferTablesBuilder&)> rules;
    const char* tree;
    const char* expected;
  };
  const Case cases[] = {
      {"a skipped node is passed over, unless the first term sees skipped nodes",
       SeesSkippedOrNot, R"(NP(ART"el" 5SKIP N"casa"))", R"(NP[0](ART[0]"el" 5SKIP[0] N[0]"X"))"},
      {"a first term that sees skipped nodes sees into them",
       SeesSkippedOrNot, R"(NP(ART"el" 5SKIP(N"casa")))", R"(NP[0](ART[0]"el" 5SKIP[0](N[0]"Y")))"},
      {"a node that fails the next term's other tests lets the search go on below it",
       [](TransferTablesBuilder& b) {
         // N "perro" passes the name test and fails on the text. Giving up at that node would lose
         // the match, because the search still has its child N "casa" to try.
         b.Rule().Term().Condition(1, "ART").Term().Condition(1, "N").Condition(13, "casa").Action(
             13, "X");
       },
       R"(S(ART"el" N"perro"(N"casa")))", R"(S[0](ART[0]"el" N[0]"perro"(N[0]"X")))"},
      {"a repeatable term and the adjacent one after it are sought together",
       [](TransferTablesBuilder& b) {
         // The repeatable ADJ may be missing, in which case N would come next at once. A look
         // ahead from ART therefore has to accept a node that suits either of the two terms.
         b.Rule()
             .Term()
             .Condition(1, "ART")
             .Term(2)
             .Condition(1, "ADJ")
             .Condition(13, "gran")
             .Term()
             .Condition(1, "N")
             .Action(13, "X");
       },
       R"(NP(ART"la" ADJ"gran" N"casa"))", R"(NP[0](ART[0]"la" ADJ[0]"gran" N[0]"X"))"},
      {"a node inserted by a rule is met by the rules after it",
       [](TransferTablesBuilder& b) {
         // The tree starts without an N. This rule puts one in front of ADJ, and the next rule,
         // which a look at the parsed tree alone would rule out, finds it right after ART.
         b.Rule().Term().Condition(1, "ART").Term().Condition(1, "ADJ").Action(
             1, "N", "", 0, TreeRuleItem::kInsertBefore);
         b.Rule().Term().Condition(1, "ART").Term().Condition(1, "N").Action(13, "X");
       },
       R"(NP(ART"la" ADJ"roja"))", R"(NP[0](ART[0]"la" N[0]"X" ADJ[0]"roja"))"},
  };
  for (const Case& c : cases) {
    TransferTablesBuilder builder;
    c.rules(builder);
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    // RunMain checks that the index changes nothing.
    EXPECT_EQ(RunMain(tables, tree.get()), c.expected) << c.name;
  }
}

TEST(TreeRuleActions, GoneInsertCaptureAndTextRewrites) {
  struct Case {
    const char* name;
    std::function<void(TransferTablesBuilder&)> rules;
    const char* tree;
    const char* expected;
  };
  // Actions 12 and 19 replace an ending and a beginning: "casa" loses a and gains os, giving
  // "casos", and ca becomes pa, giving "pasa". An empty ending fits as it stands, so Action(12,
  // "", "!") appends, and even the textless NP becomes "!". A beginning that does not fit, casas
  // on "casa", leaves the text alone.
  const Case cases[] = {
      {"GONE keeps the place; later rules pass over it",
       [](TransferTablesBuilder& b) {
         // Renaming ADJP to GONE drops its child ADJ from the dump yet keeps a node in the place.
         // The second rule then passes over it and finds ADV next to N.
         b.Rule().Term().Condition(1, "ADJP").Action(1, "GONE");
         b.Rule().Term().Condition(1, "N").Term().Condition(1, "ADV").Action(13, "X");
       },
       R"(NP(N"casa" ADJP(ADJ"roja") ADV"muy"))", R"(NP[0](N[0]"casa" GONE[0] ADV[0]"X"))"},
      {"GONE nodes match nothing",
       [](TransferTablesBuilder& b) { b.Rule().Term().Condition(1, "*").Action(12, "", "!"); },
       R"(NP(GONE N"casa"))", R"(NP[0]"!"(GONE[0] N[0]"casa!"))"},
      {"GONE on an ancestor: the matched nodes below it are not acted on",
       [](TransferTablesBuilder& b) {
         // The last argument, 1 << 2, sends the action one level up, so the action of ART turns NP
         // into GONE. The match also holds the N below that NP, whose own action has to be dropped
         // because the noun went with the phrase.
         b.Rule()
             .Term()
             .Condition(1, "ART")
             .Action(1, "GONE", "", 0, 0, 1 << 2)
             .Term()
             .Condition(1, "N")
             .Action(13, "X");
       },
       R"(S1(NP(ART N"casa") VP"come"))", R"(S1[0](GONE[0] VP[0]"come"))"},
      {"insert after, then act on the new node",
       [](TransferTablesBuilder& b) {
         // An insertion moves the target of the actions that follow it in the same term. The text
         // "nueva" therefore lands on the new ADJ, and N keeps "casa".
         b.Rule()
             .Term()
             .Condition(1, "N")
             .Action(1, "ADJ", "", 0, TreeRuleItem::kInsertAfter)
             .Action(13, "nueva");
       },
       R"(NP(N"casa"))", R"(NP[0](N[0]"casa" ADJ[0]"nueva"))"},
      {"insert before",
       [](TransferTablesBuilder& b) {
         b.Rule()
             .Term()
             .Condition(1, "N")
             .Action(1, "ART", "", 0, TreeRuleItem::kInsertBefore)
             .Action(13, "la");
       },
       R"(NP(N"casa"))", R"(NP[0](ART[0]"la" N[0]"casa"))"},
      {"a capture moves the adjective after the noun",
       [](TransferTablesBuilder& b) {
         // Condition 20 stores the matched ADJ under the number 1, and action 21 puts what is
         // stored there after N. The adjective keeps its symbol and text although its old place
         // ends up as GONE.
         b.Rule()
             .Term()
             .Condition(1, "ADJ")
             .Condition(20, "1")
             .Action(1, "GONE")
             .Term()
             .Condition(1, "N")
             .Action(21, "1", "", 0, TreeRuleItem::kInsertAfter);
       },
       R"(NP(ART"la" ADJ"roja" N"casa"))", R"(NP[0](ART[0]"la" GONE[0] N[0]"casa" ADJ[0]"roja"))"},
      {"suffix replacement",
       [](TransferTablesBuilder& b) { b.Rule().Term().Condition(1, "N").Action(12, "a", "os"); },
       R"(NP(N"casa"))", R"(NP[0](N[0]"casos"))"},
      {"prefix replacement",
       [](TransferTablesBuilder& b) { b.Rule().Term().Condition(1, "N").Action(19, "ca", "pa"); },
       R"(NP(N"casa"))", R"(NP[0](N[0]"pasa"))"},
      {"a prefix longer than the text changes nothing",
       [](TransferTablesBuilder& b) { b.Rule().Term().Condition(1, "N").Action(19, "casas", "x"); },
       R"(NP(N"casa"))", R"(NP[0](N[0]"casa"))"},
      {"wildcard rewrite",
       [](TransferTablesBuilder& b) {
         // The \\1 is what the first * took: in "hablar" that is "habl", which with the added a
         // gives "habla". "comer" does not end in ar, and its text stays.
         b.Rule().Term().Condition(1, "VP").Action(27, "*ar", "\\1a");
       },
       R"(S1(VP"hablar" VP"comer"))", R"(S1[0](VP[0]"habla" VP[0]"comer"))"},
      {"navigation up one ancestor",
       [](TransferTablesBuilder& b) {
         // The value 1 << 2, or 4, means one level up, so the text goes to NP and the matched N
         // keeps its own.
         b.Rule().Term().Condition(1, "N").Action(13, "P", "", 0, 0, 1 << 2);
       },
       R"(NP(N"casa"))", R"(NP[0]"P"(N[0]"casa"))"},
      {"navigation to the last sibling",
       [](TransferTablesBuilder& b) {
         // The value here is 7: the 4 of one level up, with 3 in the low two bits. Together they
         // lead from ART past N to ADJ, the last of the siblings.
         b.Rule().Term().Condition(1, "ART").Action(13, "Z", "", 0, 0, (1 << 2) | 3);
       },
       R"(NP(ART N ADJ))", R"(NP[0](ART[0] N[0] ADJ[0]"Z"))"},
      {"|| needs ShowGLOMs",
       [](TransferTablesBuilder& b) { b.Rule().Term().Condition(1, "GLOM").Action(13, "||"); },
       R"(S1(GLOM"x"))", R"(S1[0](GLOM[0]"x"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferTablesBuilder builder;
    c.rules(builder);
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    EXPECT_EQ(RunMain(tables, tree.get()), c.expected);
  }
}

TEST(TreeRuleActions, ShowGlomsLetsTheBarsThrough) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "GLOM").Action(13, "||");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1(GLOM"x"))");
  // The braces set politeness 5, imperative plurality 0, showing of GLOMs on, and the limit to
  // single-term rules off. With default settings the same rule leaves the "x" in place, as the
  // last case of the test before shows.
  EXPECT_EQ(RunMain(tables, tree.get(), {5, 0, 1, false}), R"(S1[0](GLOM[0]"||"))");
}

TEST(TreeRuleActions, AgreementFormPicksThePluralFeminine) {
  // The forms stand in the order masculine singular, feminine singular, masculine plural, feminine
  // plural, so gen=f,num=p picks the fourth, "rojas".
  SpanishWord red("red", "ADJ", {"rojo", "roja", "rojos", "rojas"});
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "ADJ").Action(54, "gen=f,num=p");
  builder.Rule().Term().Condition(1, "ART").Action(54, "gen=f,num=p");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(ART"el" ADJ"rojo"))");
  At(tree.get(), {1})->sense = red.Sense();
  // Without a sense there is no form: the word keeps its text rather than being lost.
  EXPECT_EQ(RunMain(tables, tree.get()), R"(NP[0](ART[0]"el" ADJ[0]"rojas"))");
}

TEST(TreeRuleActions, AgreementFormKeepsAWordPassedOnAsWritten) {
  // The entry's single form is this marker and not a Spanish word. Putting the missing feminine
  // plural in the node would lose the word, so the text has to remain "nice".
  const std::string asWritten(kUseSurfaceForm);
  // Only the base form: the feminine plural asked for is empty.
  SpanishWord nice("nice", "ADJ", {asWritten});
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "ADJ").Action(54, "gen=f,num=p");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(ADJ"nice"))");
  At(tree.get(), {0})->sense = nice.Sense();
  EXPECT_EQ(RunMain(tables, tree.get()), R"(NP[0](ADJ[0]"nice"))");
}

TEST(TreeRuleSelection, PolitenessImperativeAndSingleTermMasks) {
  // Tells whether a noun gets its X under the given masks and settings. Table and tree are built
  // anew in each call, so no answer depends on the calls before it.
  auto applies = [](uint8_t maskA, uint8_t maskB, TreeRuleSettings settings, int terms = 1) {
    TransferTablesBuilder builder;
    builder.Rule(maskA, maskB).Term().Condition(1, "N").Action(13, "X");
    // The tree has one noun, so this second N finds nothing, and the rule applies all the same
    // where the settings permit. The second argument of Term lets the term be missing; the term is
    // there to make the rule two terms long.
    if (terms == 2) builder.Term(0, 1).Condition(1, "N");
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(R"(NP(N"casa"))");
    return RunMain(tables, tree.get(), settings).find("X") != std::string::npos;
  };
  // maskA has a bit for a politeness level, and each bit set is a demand of its own. 1 << 3 passes
  // at level 3 and fails at 4. Bits 1 and 3 together ask for two levels at once, so neither 3 nor
  // 1 satisfies them.
  EXPECT_TRUE(applies(1 << 3, 0, {3, 0, 0, false}));
  EXPECT_FALSE(applies(1 << 3, 0, {4, 0, 0, false}));
  EXPECT_FALSE(applies((1 << 1) | (1 << 3), 0, {3, 0, 0, false}));
  EXPECT_FALSE(applies((1 << 1) | (1 << 3), 0, {1, 0, 0, false}));
  // maskB works the same way for the imperative plurality: bit 0 demands 0, and bit 1, the value
  // 2, demands 1. A mask of 0 sets no limit.
  EXPECT_TRUE(applies(0, 1, {5, 0, 0, false}));
  EXPECT_FALSE(applies(0, 1, {5, 1, 0, false}));
  EXPECT_TRUE(applies(0, 2, {5, 1, 0, false}));
  EXPECT_FALSE(applies(0, 2, {5, 0, 0, false}));
  // The last setting admits single-term rules alone: when it is true the two-term rule is refused,
  // while the rule with one term still runs.
  EXPECT_TRUE(applies(0, 0, {5, 0, 0, false}, 2));
  EXPECT_FALSE(applies(0, 0, {5, 0, 0, true}, 2));
  EXPECT_TRUE(applies(0, 0, {5, 0, 0, true}, 1));
  // A politeness past the named ones passes only the rules limited to none.
  EXPECT_TRUE(applies(0, 0, {6, 0, 0, false}));
  EXPECT_FALSE(applies(1 << 5, 0, {6, 0, 0, false}));
  // An imperative plurality that is neither refuses the rules limited to either.
  EXPECT_FALSE(applies(0, 1, {5, 2, 0, false}));
  EXPECT_FALSE(applies(0, 2, {5, 2, 0, false}));
}

TEST(TreeRuleSelection, BottomUpPathVisitsChildrenFirst) {
  TransferTablesBuilder top;
  // Kind 22 with "1" holds on nodes with one child, at the start both S1 and NP. From the top S1
  // comes first, and the whole tree turns into a single GONE.
  top.Rule().Term().Condition(22, "1").Action(1, "GONE");
  TransferTablesBuilder bottom;
  // The direction is passed in the same argument as the politeness bits. NP now goes first, and
  // S1, left with nothing but a deleted child, no longer qualifies and survives.
  bottom.Rule(TreeRule::kBottomUp).Term().Condition(22, "1").Action(1, "GONE");
  const TransferTables topTables = top.Build();
  const TransferTables bottomTables = bottom.Build();
  OwnedParseTree a = ParseTreeFromNotation(R"(S1(NP(N"casa")))");
  OwnedParseTree b = ParseTreeFromNotation(R"(S1(NP(N"casa")))");
  EXPECT_EQ(RunMain(topTables, a.get()), "GONE[0]");
  EXPECT_EQ(RunMain(bottomTables, b.get()), "S1[0](GONE[0])");
}

TEST(TreeRulePrefilter, SkipsOnlyRulesThatCouldNotApply) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "ART").Action(1, "DET");      // feeds DET
  builder.Rule().Term().Condition(1, "DET").Action(13, "la");      // needs DET, present by now
  builder.Rule().Term().Condition(1, "ADVP").Action(13, "never");  // ADVP is nowhere
  builder.Rule().Term().Condition(1, "N*").Term().Condition(1, "ADJ").Action(13, "roja");
  builder.Rule().Term().Condition(1, "VP").Action(27, "*er", "\\1en");
  const TransferTables tables = builder.Build();
  // The ADVP rule has to carry a real requirement, a bit other than 0. Otherwise the prefilter
  // would have nothing to hold it back by, and the comparisons below would show little.
  EXPECT_NE(tables.mainRules.rules[2].requiredBits[0], 0);
  for (const char* text : {R"(S1(NP(ART"el" N"casa" ADJ"rojo") VP"comer"))", R"(S1(N"x" ADVP"y"))",
                           R"(S1(NP(ADJ"a")))"}) {
    OwnedParseTree filtered = ParseTreeFromNotation(text);
    OwnedParseTree everything = ParseTreeFromNotation(text);
    // The final true on the right turns the prefilter off, so that side tries rules without regard
    // to what the tree contains. The second tree does hold an ADVP: the rule that is skipped for
    // the other two has to run there.
    EXPECT_EQ(RunMain(tables, filtered.get()), RunMain(tables, everything.get(), {}, true)) << text;
  }
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1(NP(ART"el" N"casa" ADJ"rojo") VP"comer"))");
  // ART is renamed DET by the first rule, so the second finds a DET that the parsed tree lacked
  // and writes "la". N followed by ADJ gives "roja". In "comer" the * takes "com", and \\1en makes
  // "comen" of it.
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(S1[0](NP[0](DET[0]"la" N[0]"casa" ADJ[0]"roja") VP[0]"comen"))");
}

TEST(TreeRulePrefilter, ClassifierBitsOfPrefixesAndLongerTexts) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "NP").Action(13, "x");
  const TransferTables tables = builder.Build();
  // classifiers[0] is the one that symbol names are fed to. Its trie has two sorts of bits: an end
  // bit for a text that stops exactly at a place in the trie, and a pass bit for a text that gets
  // as far as that place.
  const ClassifierTrie& trie = tables.classifiers[0].forward;
  const uint16_t endBit = ClassifierEndBit(trie, "NP");
  const uint16_t passN = ClassifierPassBit(trie, "N");
  // A result of 0 would mean that the trie has no end bit for NP, and the checks that follow would
  // say nothing.
  ASSERT_NE(endBit, 0);
  PresenceBitmap bitmap;
  FeedClassifier(tables.classifiers[0], "N", bitmap);
  // N is a beginning of NP: feeding it gets as far as N but does not end at NP, so one bit is set
  // and the other is not.
  EXPECT_TRUE(TestPresenceBit(passN, bitmap));
  EXPECT_FALSE(TestPresenceBit(endBit, bitmap));
  // Feeding adds bits to those already in the map, so it is cleared between texts; a bit left by
  // one text would answer for the next.
  bitmap.reset();
  FeedClassifier(tables.classifiers[0], "NPX", bitmap);
  // NPX runs on past the end of NP, and an exact name must not be taken as present because of a
  // longer one.
  EXPECT_FALSE(TestPresenceBit(endBit, bitmap));
  bitmap.reset();
  FeedClassifier(tables.classifiers[0], "NP", bitmap);
  EXPECT_TRUE(TestPresenceBit(endBit, bitmap));
}

// The builder makes rules require symbol bits alone, and a run with the index then feeds only
// symbols; a table whose rules require another classifier's bit is fed everything.
TEST(TreeRulePrefilter, OtherClassifiersFeedWhenARuleRequiresTheirBits) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "N").Condition(13, "casa").Action(13, "X");
  builder.Rule().Term().Condition(1, "ART").Action(13, "Y");
  TransferTables tables = builder.Build();
  EXPECT_TRUE(RequiresSymbolBitsOnly(tables, tables.mainRules));
  // The text classifier knows "casa" because the first rule tests that text with kind 13.
  const uint16_t casa = ClassifierEndBit(
      tables.classifiers[static_cast<size_t>(ClassifierKind::Text)].forward, "casa");
  ASSERT_NE(casa, 0);
  // The article's rule now waits for the text "casa" somewhere in the tree.
  tables.mainRules.rules[1].requiredBits = {casa};
  EXPECT_FALSE(RequiresSymbolBitsOnly(tables, tables.mainRules));
  // The indexes are built from the table as it stands here, so the change to requiredBits has to
  // come first.
  const TreeRuleIndexes indexes(tables);
  EXPECT_FALSE(indexes.main.RequiresSymbolBitsOnly());
  EXPECT_TRUE(indexes.first.RequiresSymbolBitsOnly()) << "a table without rules";
  struct Case {
    const char* tree;
    const char* expected;
  };
  // With "mesa" no node has the text "casa", and ART keeps "la" although its own condition holds.
  // With "casa", the first rule has already changed the noun's text to X when the second is tried.
  // The second still runs, so a text met earlier goes on counting after it is overwritten.
  const Case cases[] = {
      {R"(NP(ART"la" N"casa"))", R"(NP[0](ART[0]"Y" N[0]"X"))"},
      {R"(NP(ART"la" N"mesa"))", R"(NP[0](ART[0]"la" N[0]"mesa"))"},
  };
  for (const Case& c : cases) {
    OwnedParseTree plain = ParseTreeFromNotation(c.tree);
    OwnedParseTree indexed = ParseTreeFromNotation(c.tree);
    // The prefilter is on in both runs, with and without the index, so the rule that waits for
    // "casa" has to be held back, or let through, alike in the two.
    ApplyTreeRules(tables, tables.mainRules, plain.get(), kNoTreeRuleLimit, {});
    TreeRuleSettings settings;
    settings.index = &indexes.main;
    ApplyTreeRules(tables, tables.mainRules, indexed.get(), kNoTreeRuleLimit, settings);
    EXPECT_EQ(DumpParseTree(plain.get()), c.expected) << c.tree;
    EXPECT_EQ(DumpParseTree(indexed.get()), c.expected) << c.tree;
  }
}

// A run that feeds symbols alone reads each symbol's bits from the index, which must be those
// its name feeds through the symbol classifier.
TEST(TreeRulePrefilter, TheIndexKeepsTheBitsEachSymbolFeeds) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "NP").Action(13, "x");
  builder.Rule().Term().Condition(1, "N*").Action(13, "y");
  const TransferTables tables = builder.Build();
  const TreeRuleIndexes indexes(tables);
  ASSERT_TRUE(indexes.main.RequiresSymbolBitsOnly());
  // The list mixes symbols that the rules test, N and NP, one that they do not, VP, and two
  // numbers that have no name and so feed the classifier an empty one.
  for (const uint32_t symbol :
       {static_cast<uint32_t>(FindGrammarSymbol("NP")), static_cast<uint32_t>(FindGrammarSymbol("N")),
        static_cast<uint32_t>(FindGrammarSymbol("VP")), static_cast<uint32_t>(kFirstAnonymousSymbol + 3),
        static_cast<uint32_t>(kGrammarSymbolCount) + 5}) {
    PresenceBitmap fed;
    FeedClassifier(tables.classifiers[0], ParseNodeSymbolName(symbol), fed);
    PresenceBitmap kept;
    // Gathering the kept bits in a bitmap makes the comparison independent of their order and of
    // repeats.
    for (const uint16_t bit : indexes.main.SymbolBits(symbol)) kept.set(bit);
    EXPECT_EQ(kept, fed) << symbol;
  }
  // Two empty maps would be equal as well, so this makes certain that there was something to
  // compare for NP.
  EXPECT_FALSE(indexes.main.SymbolBits(static_cast<uint32_t>(FindGrammarSymbol("NP"))).empty());
}

TEST(TreeRuleIndex, AdmitsTheSymbolsThatTheOpeningNameConditionMatches) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "N*").Action(13, "x");
  builder.Rule().Term().Condition(13, "c*").Condition(1, "VP").Action(13, "x");  // in the chain
  builder.Rule().Term().Condition(1, "*").Action(13, "x");
  builder.Rule().Term().Condition(1, "VP").Action(13, "x");
  builder.Rule().Term().Condition(1, "").Action(13, "x");  // only the unnamed symbols
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  const auto n = static_cast<uint32_t>(FindGrammarSymbol("N"));
  const auto np = static_cast<uint32_t>(FindGrammarSymbol("NP"));
  const auto vp = static_cast<uint32_t>(FindGrammarSymbol("VP"));
  const uint32_t unnamed = kFirstAnonymousSymbol + 3;
  struct Case {
    size_t rule;
    uint32_t symbol;
    bool admitted;
  };
  // N* in rule 0 takes N and NP. Rule 1 writes a text test first, yet it is admitted by its later
  // name test, so VP alone gets in. The lone * of rule 2 takes even a symbol without a name, while
  // the empty pattern of rule 4 takes nothing but such symbols, and kGrammarSymbolCount counts as
  // one of them.
  const Case cases[] = {
      {0, n, true},        {0, np, true},        {0, vp, false},      {0, unnamed, false},
      {1, n, false},       {1, unnamed, false},  {1, vp, true},       {2, vp, true},
      {2, unnamed, true},  {3, vp, true},        {3, np, false},      {3, unnamed, false},
      {4, unnamed, true},  {4, kGrammarSymbolCount, true},            {4, n, false},
  };
  for (const Case& c : cases) {
    // Asked twice: the remembered verdict is the worked-out one.
    EXPECT_EQ(index.Admits(c.rule, c.symbol), c.admitted) << c.rule << " " << c.symbol;
    EXPECT_EQ(index.Admits(c.rule, c.symbol), c.admitted) << c.rule << " " << c.symbol;
  }
}

TEST(TreeRuleIndex, RulesShareTheLeadingTestsOfTheNodeAloneAsAChain) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(11, "NF?*").Action(13, "x");
  builder.Rule().Term().Condition(11, "NF?*").Condition(1, "N").Action(13, "y");
  builder.Rule().Term().Condition(1, "NF?*").Action(13, "z");  // the same text, another kind
  builder.Rule().Term().Condition(22, "2").Action(13, "w");    // not a test of the node alone
  // "*" holds everywhere; symbol names come first, and the tests of the node alone that come
  // after a test of anything else (without an effect) still open the rule.
  builder.Rule().Term().Condition(1, "*").Condition(11, "NF?*").Condition(22, "1").Condition(1, "N");
  // From a condition with an effect on, the rule's order stands.
  builder.Rule().Term().Condition(11, "NF?*").Condition(23, "").Condition(1, "N");
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  // The four openings are the features test NF?*, shared by rules 0 and 5; the symbol N; the same
  // features test under N, shared by rules 1 and 4; and the symbol pattern NF?*. Rule 3 adds none.
  // Equal tests share an opening only when the tests before them in the chain are equal too.
  ASSERT_EQ(index.OpeningCount(), 4u);
  // OpeningOf gives the last link of a rule's chain and FirstOpeningOf the first, with -1 for no
  // chain. The cast would turn -1 into a huge number, so this helper suits only rules that have an
  // opening, which leaves out rule 3.
  const auto opening = [&](size_t rule) { return static_cast<size_t>(index.OpeningOf(rule)); };
  EXPECT_EQ(index.ParentOf(opening(0)), -1);
  // Rule 1 tests the symbol first: its chain is N, then the features.
  EXPECT_NE(index.FirstOpeningOf(1), index.OpeningOf(0));
  EXPECT_EQ(index.ParentOf(opening(1)), index.FirstOpeningOf(1));
  EXPECT_TRUE(index.IsSymbolOpening(static_cast<size_t>(index.FirstOpeningOf(1))));
  EXPECT_EQ(index.Opening(opening(1)).kind, 11);
  EXPECT_NE(index.OpeningOf(0), index.OpeningOf(2));
  EXPECT_EQ(index.OpeningOf(3), -1);
  EXPECT_EQ(index.OpeningOf(4), index.OpeningOf(1));
  EXPECT_EQ(index.OpeningOf(5), index.OpeningOf(0));
  // Leading tests are counted per rule and not per link. Rule 4 has 3, since its * counts although
  // it adds no opening, while its child count does not. Rule 5 has 1: the name test after the
  // condition with an effect is left out.
  EXPECT_EQ((std::vector<uint32_t>{index.LeadingTestsOf(0), index.LeadingTestsOf(1),
                                   index.LeadingTestsOf(3), index.LeadingTestsOf(4),
                                   index.LeadingTestsOf(5)}),
            (std::vector<uint32_t>{1, 2, 0, 3, 1}));
  EXPECT_FALSE(index.IsSymbolOpening(opening(0)));
  EXPECT_FALSE(index.IsSymbolOpening(opening(1)));
  EXPECT_TRUE(index.IsSymbolOpening(opening(2)));
  // The conditions of a term leave out its actions.
  EXPECT_EQ(index.ConditionsOf(tables.mainRules.rules[1].firstTerm).size(), 2u);
  // ConditionsOf yields positions in the table's items, not the conditions themselves. For rule 5
  // the second must still be kind 23, between the two tests, because the order around it has to
  // stand.
  const std::span<const uint32_t> effect = index.ConditionsOf(tables.mainRules.rules[5].firstTerm);
  ASSERT_EQ(effect.size(), 3u);
  EXPECT_EQ(tables.mainRules.items[effect[1]].kind, 23);
}

// A test of where the node begins (kind 17) that follows the tests of the node alone ends
// their chain; the nodes it lists are those the rule itself would accept: first children, or
// after deleted siblings only, of an ancestor so named, at any depth, "'" asking for flag 0x0001.
TEST(TreeRuleIndex, ATestOfWhereTheNodeBeginsEndsTheChain) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(17, "NP").Condition(1, "N").Action(13, "A");
  builder.Rule().Term().Condition(17, "S").Condition(1, "ART").Action(13, "B");
  builder.Rule().Term().Condition(1, "ADJ").Condition(17, "NP").Action(13, "C");
  builder.Rule().Term().Condition(1, "V*").Condition(17, "VP'").Action(13, "D");
  builder.Rule().Term().Condition(1, "ADJ").Condition(17, "*").Action(13, "E");
  builder.Rule().Term().Condition(1, "N").Condition(17, "NP'").Action(13, "G");
  // Only the first test of anything but the node alone may end a chain.
  builder.Rule().Term().Condition(1, "NP").Condition(24, "S").Condition(17, "S").Action(13, "F");
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  const auto opening = [&](size_t rule) { return static_cast<size_t>(index.OpeningOf(rule)); };
  // Rule 0 writes its kind 17 test first, but the chain opens with the symbol N and ends with the
  // position. Both count as leading tests, hence the 2 below.
  EXPECT_TRUE(index.IsBeginningOpening(opening(0)));
  EXPECT_TRUE(index.IsSymbolOpening(static_cast<size_t>(index.ParentOf(opening(0)))));
  EXPECT_EQ(index.LeadingTestsOf(0), 2u);
  // Rule 6 has a kind 24 test ahead of its kind 17. The chain stops after the name NP, with one
  // leading test, and both position tests are left for the rule to make.
  EXPECT_FALSE(index.IsBeginningOpening(opening(6)));
  EXPECT_EQ(index.LeadingTestsOf(6), 1u);
  // ART is the first child of NP, itself first in S, and gets its B across two levels. N comes
  // after a living ART and gets neither A nor G. ADJ "roja" begins ADJP but not NP, so C fails and
  // E applies. ADJ "bien" comes after VT01 and begins nothing.
  OwnedParseTree tree =
      ParseTreeFromNotation(R"(S(NP(ART"la" N"casa" ADJP(ADJ"roja")) VP(VT01"come" ADJ"bien")))");
  // The flag meets the apostrophe in the VP' of rule 3; without it VT01 would not get its "D". It
  // has to be set before RunMain makes its copy.
  At(tree.get(), {1})->flags |= kNodeForestFlag1;  // VP
  // RunMain checks that the index changes nothing.
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(S[0](NP[0](ART[0]"B" N[0]"casa" ADJP[0](ADJ[0]"E")) VP[0](VT01[0]"D" ADJ[0]"bien")))");
}

// Every test of the node alone may be part of a chain; the chain's list of nodes must select
// what the rules themselves would, and a rule goes on testing after it.
TEST(TreeRuleIndex, ChainsOfEveryTestOfTheNodeAloneChangeNothing) {
  TransferTablesBuilder builder;
  // N "casa" passes both text patterns of this rule and becomes "A". The next rule takes it in
  // turn, as it has no children, and leaves "B". NP has two children, so neither the count 0 nor
  // the count 3 fits it. The last rule names the text before the symbol and still has to mark ART.
  builder.Rule().Term().Condition(1, "*").Condition(13, "c*").Condition(27, "*sa").Action(13, "A");
  builder.Rule().Term().Condition(1, "N*").Condition(13, "*").Condition(22, "0").Action(13, "B");
  builder.Rule().Term().Condition(1, "N*").Condition(13, "*").Condition(22, "3").Action(13, "C");
  builder.Rule().Term().Condition(1, "V*").Condition(2, "VT*").Term().Condition(1, "N").Action(13, "D");
  builder.Rule().Term().Condition(13, "el").Condition(1, "ART").Action(13, "E");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
  // RunMain checks that the index changes nothing.
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(S1[0-2](NP[0-1](ART[0]"E" N[1]"B") VP[2]"come"))");
}

TEST(TreeRuleIndex, ExactHeadwordsAndTextsPickTheStartingNodes) {
  SpanishWord house("house", "N", {"casa"});
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "N*").Condition(14, "house").Action(13, "hw");
  builder.Rule().Term().Condition(1, "N*").Condition(14, "garden").Action(13, "none");
  builder.Rule().Term().Condition(13, "come").Action(13, "comer");
  // The text "hw" exists only once the first rule has written it, and this rule asks for it in its
  // second term. Nodes picked by exact text must therefore include texts written during the run: N
  // goes from "casa" to "hw" to "la".
  builder.Rule().Term().Condition(13, "el").Term().Condition(13, "hw").Action(13, "la");
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  ASSERT_NE(index.ExactHeadwordOf(0), nullptr);
  EXPECT_EQ(*index.ExactHeadwordOf(0), "house");
  ASSERT_NE(index.ExactTextOf(2), nullptr);
  EXPECT_EQ(index.ExactHeadwordOf(2), nullptr);
  EXPECT_EQ(index.RulesWithHeadword("garden")->size(), 1u);
  // A headword that no rule tests gives a null pointer and not an empty list.
  EXPECT_EQ(index.RulesWithHeadword("car"), nullptr);
  OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
  At(tree.get(), {0, 1})->sense = house.Sense();
  // RunMain checks that the index changes nothing.
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"la") VP[2]"comer"))");
}

// A rule needs a node for each exact symbol name, headword and text that a term tests, but for
// the terms that repeat, which may match no node; of its needs it keeps the two that the fewest
// rules share.
TEST(TreeRuleIndex, EveryTermButARepeatedOneNeedsItsExactNames) {
  SpanishWord house("house", "N", {"casa"});
  TransferTablesBuilder builder;
  builder.Rule()
      .Term()
      .Condition(1, "ART")
      .Term(2)
      .Condition(1, "ADJ")
      .Term()
      .Condition(1, "N")
      .Condition(14, "house")
      .Condition(13, "casa")
      .Action(13, "X");
  builder.Rule().Term().Condition(1, "N*").Condition(13, "*a").Action(13, "Y");
  builder.Rule().Term().Condition(1, "N").Term(1).Condition(1, "N").Action(13, "Z");
  builder.Rule().Term().Condition(1, "ART").Term().Condition(14, "garden").Action(13, "W");
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  const auto symbol = [](const char* name) { return static_cast<uint32_t>(FindGrammarSymbol(name)); };
  // Rule 0 could need ART, N, the headword "house" and the text "casa". ART is also needed by rule
  // 3 and N by rule 2, so the headword and the text are the two it keeps.
  EXPECT_EQ(index.NeedsByRule()[0], 2u) << "the headword and the text, which no other rule has";
  EXPECT_EQ(index.NeedOfSymbol(symbol("ADJ")), -1) << "a repeated term needs nothing";
  EXPECT_EQ(index.NeedsByRule()[1], 0u) << "patterns need nothing";
  // Rules are bits of a word here: rule 1 is bit 1, with the value 2.
  EXPECT_NE(index.RulesWithoutNeeds()[0] & 2u, 0u);
  EXPECT_EQ(index.NeedsByRule()[2], 1u) << "one need, however many terms ask for it";
  const int32_t noun = index.NeedOfSymbol(symbol("N"));
  ASSERT_GE(noun, 0);
  const std::span<const uint32_t> nounRules = index.RulesWithNeed(static_cast<size_t>(noun));
  // Rule 0 tests N as well but did not keep that need, so rule 2 is the only one listed under it.
  EXPECT_EQ(std::vector<uint32_t>(nounRules.begin(), nounRules.end()), (std::vector<uint32_t>{2}));
  const int32_t article = index.NeedOfSymbol(symbol("ART"));
  ASSERT_GE(article, 0);
  const std::span<const uint32_t> articleRules = index.RulesWithNeed(static_cast<size_t>(article));
  EXPECT_EQ(std::vector<uint32_t>(articleRules.begin(), articleRules.end()),
            (std::vector<uint32_t>{3}));
  EXPECT_GE(index.NeedOfHeadword("house"), 0);
  EXPECT_GE(index.NeedOfText("casa"), 0);
  EXPECT_EQ(index.NeedOfText("*a"), -1);
  // As words of rule bits: rule 0 keeps one of its two needs first and the other second; rule
  // 2 keeps one need only.
  const auto bits = [](std::span<const TreeRuleIndex::RuleBits> rules) {
    // Only word 0 is gathered, which is enough because the table's four rules fit in its 64 bits.
    uint64_t all = 0;
    for (const TreeRuleIndex::RuleBits& part : rules) all |= part.word == 0 ? part.bits : 0;
    return all;
  };
  const auto houseNeed = static_cast<size_t>(index.NeedOfHeadword("house"));
  const auto casa = static_cast<size_t>(index.NeedOfText("casa"));
  // Which of the two needs comes first is left open. Taken over both, the rules keeping one first
  // must be exactly rule 0, bit value 1, and likewise for those keeping one second.
  EXPECT_EQ(bits(index.RulesKeepingFirst(houseNeed)) | bits(index.RulesKeepingFirst(casa)), 1u);
  EXPECT_EQ(bits(index.RulesKeepingSecond(houseNeed)) | bits(index.RulesKeepingSecond(casa)), 1u);
  // Rule 2 has the bit value 1 << 2, or 4. It is found under its first need, and again below among
  // the rules with a single need.
  EXPECT_EQ(bits(index.RulesKeepingFirst(static_cast<size_t>(noun))), 4u);
  EXPECT_EQ(index.RulesWithOneNeed()[0], 4u);
  // The tree has no ADJ, and rule 0 applies all the same. The X it writes then keeps rule 1 away,
  // since that text does not end in a.
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(ART"la" N"casa"))");
  At(tree.get(), {1})->sense = house.Sense();
  // RunMain checks that the index changes nothing.
  EXPECT_EQ(RunMain(tables, tree.get()), R"(NP[0](ART[0]"la" N[0]"X"))");
}

// Features and headwords that pass a term's patterns are needs too, but for the patterns that the
// empty string passes: deleted and inserted nodes have no features.
TEST(TreeRuleIndex, FeaturesAndHeadwordPatternsAreNeeds) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Action(13, "F");
  builder.Rule().Term().Condition(1, "N").Term().Condition(14, "*ing").Action(13, "G");
  builder.Rule().Term().Condition(11, "*").Condition(14, "*").Condition(22, "5").Action(13, "E");
  builder.Rule().Term().Condition(11, "NF?*").Condition(15, "hous*").Action(13, "H");
  builder.Rule().Term().Condition(14, "*ous*").Condition(22, "5").Action(13, "P");
  const TransferTables tables = builder.Build();
  const TreeRuleIndex index(tables.mainRules);
  EXPECT_EQ(index.NeedsByRule()[2], 0u) << "patterns that the empty string passes";
  EXPECT_EQ(index.NeedsByRule()[3], 2u);
  // Collects the needs met by one features string and one headword, and returns as bits the rules
  // that have at least one of them. A bit says that a need of the rule is met, not that the rule
  // would match.
  const auto met = [&](std::string_view features, std::string_view headword) {
    std::vector<uint32_t> needs;
    index.NeedsMetByFeatures(features, needs);
    index.NeedsMetByHeadword(headword, needs);
    uint64_t rules = 0;
    for (const uint32_t need : needs) {
      for (const uint32_t r : index.RulesWithNeed(need)) rules |= uint64_t{1} << r;
    }
    return rules;
  };
  // 0b1001 stands for rules 0 and 3, which share NF?*. For "housing", *ing brings in rule 1, hous*
  // rule 3 and *ous* rule 4, giving 0b11010, while the masculine features add nothing.
  EXPECT_EQ(met("NFS0_0_0", "garden"), 0b1001u);
  EXPECT_EQ(met("NMS0_0_0", "housing"), 0b11010u) << "by the end, the start and the middle";
  EXPECT_EQ(met("", ""), 0u);
  EXPECT_EQ(met("N", "in"), 0u) << "too short for either pattern";

  struct Case {
    const char* name;
    std::function<void(ParseNode*)> setup;
    const char* expected;
  };
  SpanishWord running("running", "VP", {"corriendo"});
  SpanishWord house("house", "N", {"casa"});
  // In the second case N gets "F" from rule 0 and then "H" from rule 3, which finds feminine
  // features and a fitting headword on the same node. Rule 1 starts at N and writes "G" on VP,
  // through the headword running. Rules 2 and 4 ask for five children, which no node has.
  const Case cases[] = {
      {"no node has them", nullptr, R"(NP[0](N[0]"casa" VP[0]"corre"))"},
      {"each on a node",
       [&](ParseNode* t) {
         At(t, {0})->features = "NFS0_0_0";
         At(t, {0})->sense = house.Sense();
         At(t, {1})->sense = running.Sense();
       },
       R"(NP[0](N[0]"H" VP[0]"G"))"},
  };
  for (const Case& c : cases) {
    OwnedParseTree tree = ParseTreeFromNotation(R"(NP(N"casa" VP"corre"))");
    if (c.setup) c.setup(tree.get());
    // RunMain checks that the index changes nothing.
    EXPECT_EQ(RunMain(tables, tree.get()), c.expected) << c.name;
  }
}

// The index lets a run step over rules and keeps lists of starting nodes; what earlier rules
// bring into the tree must reach both.
TEST(TreeRuleIndex, LaterRulesSeeWhatEarlierRulesBringIn) {
  struct Case {
    const char* name;
    std::function<void(TransferTablesBuilder&)> rules;
    std::function<void(ParseNode*)> setup;
    const char* tree;
    const char* expected;  // found in the result
  };
  const Case cases[] = {
      {"a text an earlier rule writes",
       [](TransferTablesBuilder& b) {
         // The phrase starts without the text "hogar", so the second rule has a node to start from
         // only after this one has run.
         b.Rule().Term().Condition(1, "N").Action(13, "hogar");
         b.Rule().Term().Condition(13, "hogar").Action(13, "HOGAR");
       },
       nullptr, kPhrase, R"(N[1]"HOGAR")"},
      {"a category an earlier rule gives",
       [](TransferTablesBuilder& b) {
         b.Rule().Term().Condition(1, "VP").Action(1, "ADV");
         b.Rule().Term().Condition(1, "ADV").Action(13, "Y");
       },
       nullptr, kPhrase, R"(ADV[2]"Y")"},
      {"a category an earlier rule gives, which a later term asks for",
       [](TransferTablesBuilder& b) {
         // The renamed node is not where the next rule starts: that rule starts at NP, and ADV is
         // what its second term wants. The match also shows that a node after the whole of NP
         // counts as adjacent to NP.
         b.Rule().Term().Condition(1, "VP").Action(1, "ADV");
         b.Rule().Term().Condition(1, "NP").Term().Condition(1, "ADV").Action(13, "Y");
       },
       nullptr, kPhrase, R"(ADV[2]"Y")"},
      {"a text an earlier rule writes, which a later term asks for",
       [](TransferTablesBuilder& b) {
         b.Rule().Term().Condition(1, "N").Action(13, "hogar");
         b.Rule().Term().Condition(1, "ART").Term().Condition(13, "hogar").Action(13, "HOGAR");
       },
       nullptr, kPhrase, R"(N[1]"HOGAR")"},
      {"the text of an inserted node",
       [](TransferTablesBuilder& b) {
         // With kInsertAfter, action 13 puts its text on a new node and leaves ART as it is. The
         // next rule has to find a node that was not in the tree when the run began.
         b.Rule().Term().Condition(1, "ART").Action(13, "se", "", 0, TreeRuleItem::kInsertAfter);
         b.Rule().Term().Condition(13, "se").Action(13, "SE");
       },
       nullptr, kPhrase, R"("SE")"},
      {"features that make a node start a match after its list was made",
       [](TransferTablesBuilder& b) {
         // Asks for the list of nouns with feminine features and matches nothing.
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Condition(22, "5");
         // The list asked for above holds the first N alone. Giving "b" feminine features has to
         // add it, and giving "a" masculine ones has to take that node out, so the last rule marks
         // just "b".
         b.Rule().Term().Condition(13, "b").Action(11, "NFS0_0_0");
         b.Rule().Term().Condition(13, "a").Action(11, "NMS0_0_0");
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Action(13, "Z");
       },
       [](ParseNode* t) { At(t, {0})->features = "NFS0_0_0"; }, R"(NP(N"a" N"b" N"c"))",
       R"(NP[0](N[0]"a" N[0]"Z" N[0]"c"))"},
      {"a deleted node leaves the lists",
       [](TransferTablesBuilder& b) {
         b.Rule().Term().Condition(1, "N").Condition(22, "5");
         // ADJ "roja" goes when ADJP turns into GONE. The next rule may then start at "grande"
         // only, and must not meet an entry for a node that has left the tree.
         b.Rule().Term().Condition(1, "ADJP").Action(1, "GONE");
         b.Rule().Term().Condition(1, "ADJ").Action(13, "Z");
         b.Rule().Term().Condition(1, "N").Action(13, "W");
       },
       nullptr, R"(NP(N"casa" ADJP(ADJ"roja") ADJ"grande"))",
       R"(NP[0](N[0]"W" GONE[0] ADJ[0]"Z"))"},
      // The first rule of each of these asks for a list and matches nothing; a later rule asks
      // again after the tree changed its shape.
      {"a node inserted after its list was made starts a match",
       [](TransferTablesBuilder& b) {
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Condition(22, "5");
         // The three actions work on one new node: it is inserted as N and then given features and
         // a text. By the last rule it belongs among the feminine nouns, while "casa", without
         // features, does not.
         b.Rule()
             .Term()
             .Condition(1, "ART")
             .Action(1, "N", "", 0, TreeRuleItem::kInsertAfter)
             .Action(11, "NFS0_0_0")
             .Action(13, "nueva");
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Action(13, "Z");
       },
       nullptr, R"(NP(ART"la" N"casa"))", R"(NP[0](ART[0]"la" N[0]"Z" N[0]"casa"))"},
      {"the nodes below a copied subtree start matches",
       [](TransferTablesBuilder& b) {
         b.Rule().Term().Condition(1, "ADJ").Condition(22, "5");
         // What is put after N is a subtree, with an ADJ one level below its top. The last rule
         // starts at that child, so noting the inserted top node alone would not be enough.
         b.Rule()
             .Term()
             .Condition(1, "ADJP")
             .Condition(20, "1")
             .Action(1, "GONE")
             .Term()
             .Condition(1, "N")
             .Action(21, "1", "", 0, TreeRuleItem::kInsertAfter);
         b.Rule().Term().Condition(1, "ADJ").Action(13, "Z");
       },
       nullptr, R"(NP(ADJP(ADJ"roja") N"casa"))",
       R"(NP[0](GONE[0] N[0]"casa" ADJP[0](ADJ[0]"Z")))"},
      {"a node inserted where a deleted one was is not taken for it",
       [](TransferTablesBuilder& b) {
         // The test for five children fails, but the ADJ below ADJP has been looked up by then.
         // That node is deleted and an ADV inserted, and the last rule must find no ADJ at all, so
         // "Z" appears nowhere.
         b.Rule().Term().Condition(1, "ADJ").Condition(22, "5");
         b.Rule().Term().Condition(1, "ADJP").Action(1, "GONE");
         b.Rule()
             .Term()
             .Condition(1, "N")
             .Action(1, "ADV", "", 0, TreeRuleItem::kInsertAfter)
             .Action(13, "x");
         b.Rule().Term().Condition(1, "ADJ").Action(13, "Z");
       },
       nullptr, R"(NP(N"casa" ADJP(ADJ"roja")))", R"(NP[0](N[0]"casa" ADV[0]"x" GONE[0]))"},
      {"a node that passes the earlier tests of a chain after no node did",
       [](TransferTablesBuilder& b) {
         // No noun has feminine features yet: the list of feminine nouns named "casa" is
         // asked for while its parent's is empty.
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Condition(13, "casa").Condition(
             22, "5");
         // The new features let N pass the middle test of the chain of name, features and text.
         // The list for the whole chain was empty because of that test and has to be worked out
         // again.
         b.Rule().Term().Condition(13, "casa").Action(11, "NFS0_0_0");
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Condition(13, "casa").Action(
             13, "Z");
       },
       [](ParseNode* t) { At(t, {1})->features = "NMS0_0_0"; }, R"(NP(ART"la" N"casa"))",
       R"(N[0]"Z")"},
      // No node passes an opening: every rule through it is held back until the tree changes.
      {"a rule held back for want of a node is tried once a change brings one",
       [](TransferTablesBuilder& b) {
         // N has no features yet, so this rule fails at the test it shares with the third. Once
         // the second rule has supplied them, the third has to be tried, and its cas* accepts
         // "casa".
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Action(13, "X");
         b.Rule().Term().Condition(13, "casa").Action(11, "NFS0_0_0");
         b.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Condition(13, "cas*").Action(
             13, "Z");
       },
       nullptr, R"(NP(ART"la" N"casa"))", R"(N[0]"Z")"},
      {"a family of rules held back by the opening they share",
       [](TransferTablesBuilder& b) {
         // No node has VJ features at first, so A and B come to nothing. The third rule gives them
         // to ADJ, whose text is "d": C fails on that text and D applies. N has the text for C but
         // not the features.
         b.Rule().Term().Condition(11, "VJ*").Condition(13, "a*").Action(13, "A");
         b.Rule().Term().Condition(11, "VJ*").Condition(13, "b*").Action(13, "B");
         b.Rule().Term().Condition(1, "ADJ").Action(11, "VJ3S");
         b.Rule().Term().Condition(11, "VJ*").Condition(13, "c*").Action(13, "C");
         b.Rule().Term().Condition(11, "VJ*").Condition(13, "d*").Action(13, "D");
       },
       nullptr, R"(NP(ADJ"d" N"c"))", R"(NP[0](ADJ[0]"D" N[0]"c"))"},
      // Where a node begins depends on its elders and earlier siblings, which a rule may change
      // without touching the node.
      {"a node begins a constituent that an earlier rule renamed",
       [](TransferTablesBuilder& b) {
         // N itself is not touched between the two lookups; only the name of its parent changes,
         // from NP to ADJP. An answer remembered for N alone would be out of date.
         b.Rule().Term().Condition(1, "N").Condition(17, "ADJP").Condition(22, "5");
         b.Rule().Term().Condition(1, "NP").Action(1, "ADJP");
         b.Rule().Term().Condition(1, "N").Condition(17, "ADJP").Action(13, "Z");
       },
       nullptr, R"(S(NP(N"casa" ADJ"roja")))", R"(ADJP[0](N[0]"Z")"},
      {"a node begins a constituent once an earlier rule deleted the node before it",
       [](TransferTablesBuilder& b) {
         // ADJ comes after ART and begins nothing at first. Once ART is GONE, only a deleted
         // sibling stands before it, and it counts as the beginning of NP.
         b.Rule().Term().Condition(1, "ADJ").Condition(17, "NP").Condition(22, "5");
         b.Rule().Term().Condition(1, "ART").Action(1, "GONE");
         b.Rule().Term().Condition(1, "ADJ").Condition(17, "NP").Action(13, "Z");
       },
       nullptr, R"(NP(ART"la" ADJ"roja" N"casa"))", R"(GONE[0] ADJ[0]"Z")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferTablesBuilder builder;
    c.rules(builder);
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    if (c.setup) c.setup(tree.get());
    // RunMain checks that the index changes nothing.
    const std::string result = RunMain(tables, tree.get());
    // Some cases give only a piece of the dump, so it is searched for and not compared whole. The
    // comparison inside RunMain still covers the entire tree.
    EXPECT_NE(result.find(c.expected), std::string::npos) << result;
  }
}

// A chain that opens with a features test looks at every node; nodes with the same features,
// or none, share a verdict, and each other string has its own.
TEST(TreeRuleIndex, FeatureTestsGiveEachNodeTheVerdictOfItsOwnString) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(11, "NF?*").Action(13, "F");
  // The empty pattern is met by a node that was never given features, NP, as well as by the last
  // N, whose features are the empty string. Both get the "E".
  builder.Rule().Term().Condition(11, "").Condition(13, "*").Action(13, "E");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(N"a" N"b" N"c" N"d" N"e"))");
  // The one masculine string stands between feminine ones, so an answer carried over from the node
  // before would mark "c" wrongly or leave the fourth noun out.
  const char* const features[] = {"NFS0_0_0", "NFS0_0_0", "NMS0_0_0", "NFS0_0_0", ""};
  for (int i = 0; i < 5; ++i) At(tree.get(), {i})->features = features[i];
  // RunMain checks that the index changes nothing.
  EXPECT_EQ(RunMain(tables, tree.get()),
            R"(NP[0]"E"(N[0]"F" N[0]"F" N[0]"c" N[0]"F" N[0]"E"))");
}

// The run turns a rule away at a node when no node that the search for its next term walks over
// has a symbol the term may open with, judged first by a word of symbol bits in which symbols
// 64 apart share a bit; and it finds the nodes with a text among all those of the tree.
TEST(TreeRuleIndex, TheNextTermIsTurnedAwayOnlyWhenNoNodeCanPassIt) {
  // A symbol that shares the bit of N without being N.
  const std::string alias = "#" + std::to_string(FindGrammarSymbol("N") + 64);
  struct Case {
    const char* name;
    std::function<void(TransferTablesBuilder&)> rules;
    std::string tree;
    bool applies;
  };
  const auto artThenN = [](TransferTablesBuilder& b) {
    b.Rule().Term().Condition(1, "ART").Term().Condition(1, "N").Action(13, "X");
  };
  const auto artThenPattern = [](TransferTablesBuilder& b) {
    b.Rule().Term().Condition(1, "ART").Term().Condition(1, "N*").Action(13, "X");
  };
  // The last case has two nodes with the text "el". The first is followed by ADJ and fails, so the
  // run must go on to the second.
  const auto elThenN = [](TransferTablesBuilder& b) {
    b.Rule().Term().Condition(13, "el").Term().Condition(1, "N").Action(13, "X");
  };
  // With 64 bits in the word, symbols s and s + 64 use the same bit. The alias gets past that
  // first look and has to be refused by the name test itself. In the fourth case N* accepts NP, so
  // the X lands on the phrase.
  const Case cases[] = {
      {"the next node is N", artThenN, R"(NP(ART"el" N"casa"))", true},
      {"the next node only shares the bit of N", artThenN,
       R"(NP(ART"el" )" + alias + R"("casa"))", false},
      {"N begins the phrase after", artThenN, R"(S(ART"el" NP(N"casa")))", true},
      {"a pattern lets every symbol through to its test", artThenPattern,
       R"(S(ART"el" NP(ADJ"gran")))", true},
      {"a pattern that no symbol after passes", artThenPattern, R"(S(ART"el" ADJ"gran"))", false},
      {"the second node with the text is tried after the first fails",
       elThenN, R"(S(NP(ART"el" ADJ"gran") NP(ART"el" N"casa")))", true},
  };
  for (const Case& c : cases) {
    TransferTablesBuilder builder;
    c.rules(builder);
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    // RunMain checks that the index changes nothing.
    EXPECT_EQ(RunMain(tables, tree.get()).find(R"("X")") != std::string::npos, c.applies)
        << c.name;
  }
}

// A thread's runs keep the room of their lists from one to the next: nothing else of the tree
// or the table before may reach the next run, whose nodes and openings are others.
TEST(TreeRuleIndex, EachRunStartsAfreshOnItsTree) {
  SpanishWord house("house", "N", {"casa"});
  TransferTablesBuilder builder;
  // Rules added after FirstTable go into the table that runs first, and those added after
  // MainTable into the main one.
  builder.FirstTable();
  builder.Rule().Term().Condition(1, "ART").Condition(13, "el").Action(13, "la");
  builder.MainTable();
  builder.Rule().Term().Condition(1, "N").Condition(11, "NF?*").Action(13, "fem");
  builder.Rule().Term().Condition(1, "N*").Condition(14, "house").Action(13, "hw");
  builder.Rule().Term().Condition(13, "come").Action(13, "comer");
  builder.Rule().Term().Condition(1, "VP").Condition(13, "c*").Action(13, "vp");
  const TransferTables tables = builder.Build();
  const TreeRuleIndexes indexes(tables);
  struct Case {
    const char* name;
    const char* tree;
    std::function<void(ParseNode*)> setup;
    const char* expected;
  };
  // In the first tree N goes from "casa" to "fem" to "hw", since the headword rule comes after the
  // features rule, and VP from "come" to "comer" to "vp". The second tree has the same shape
  // without features or sense, so a list left over from the first would show up as a changed N.
  const Case cases[] = {
      {"feminine noun with a sense", kPhrase,
       [&](ParseNode* t) {
         At(t, {0, 1})->features = "NFS0_0_0";
         At(t, {0, 1})->sense = house.Sense();
       },
       R"(S1[0-2](NP[0-1](ART[0]"la" N[1]"hw") VP[2]"vp"))"},
      {"the same shape, nothing to pick out", kPhrase, nullptr,
       R"(S1[0-2](NP[0-1](ART[0]"la" N[1]"casa") VP[2]"vp"))"},
      {"other nodes where the lists had theirs", R"(NP(N"a" N"b" VP"cae"))",
       [](ParseNode* t) { At(t, {1})->features = "NFP0_0_0"; },
       R"(NP[0](N[0]"a" N[0]"fem" VP[0]"vp"))"},
      {"the first tree again", kPhrase,
       [&](ParseNode* t) {
         At(t, {0, 1})->features = "NFS0_0_0";
         At(t, {0, 1})->sense = house.Sense();
       },
       R"(S1[0-2](NP[0-1](ART[0]"la" N[1]"hw") VP[2]"vp"))"},
  };
  // Each tree is run through both tables, whose indexes have other openings, while the trees
  // before it are still there.
  std::vector<OwnedParseTree> trees;
  for (const Case& c : cases) {
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    if (c.setup) c.setup(tree.get());
    // The copy serves as the reference without an index and is made before either table has
    // touched the tree.
    OwnedParseTree plain(CloneParseSubtree(tree.get()));
    ApplyFirstTreeRules(tables, plain.get(), 5, 0);
    ApplyMainTreeRules(tables, plain.get(), 5, 0, 0, false);
    ApplyFirstTreeRules(tables, tree.get(), 5, 0, nullptr, &indexes.first);
    ApplyMainTreeRules(tables, tree.get(), 5, 0, 0, false, nullptr, &indexes.main);
    EXPECT_EQ(DumpParseTree(tree.get()), DumpParseTree(plain.get())) << c.name;
    EXPECT_EQ(DumpParseTree(tree.get()), c.expected) << c.name;
    // Trees kept alive cannot share addresses with the next one, whose nodes are therefore other
    // objects than those an earlier run listed.
    trees.push_back(std::move(tree));
  }
}

TEST(TreeRuleIndex, AnIndexOfAnotherTableIsNotUsed) {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "VP").Action(13, "x");
  const TransferTables tables = builder.Build();
  TransferTablesBuilder other;
  other.Rule().Term().Condition(1, "NP").Action(13, "x");
  const TransferTables otherTables = other.Build();
  // Both tables have a single rule, but this index knows its rule 0 as one that starts at NP.
  const TreeRuleIndex index(otherTables.mainRules);
  EXPECT_TRUE(index.Covers(otherTables.mainRules));
  EXPECT_FALSE(index.Covers(tables.mainRules));
  OwnedParseTree tree = ParseTreeFromNotation(kPhrase);
  TreeRuleSettings settings;
  settings.index = &index;  // would keep VP out
  // Had the index been followed, VP would not have been offered to the rule and its text would
  // still be "come". The "x" shows that the run goes on without an index that does not cover its
  // table.
  ApplyTreeRules(tables, tables.mainRules, tree.get(), kNoTreeRuleLimit, settings);
  EXPECT_EQ(DumpParseTree(tree.get()), R"(S1[0-2](NP[0-1](ART[0]"el" N[1]"casa") VP[2]"x"))");
}

}  // namespace
