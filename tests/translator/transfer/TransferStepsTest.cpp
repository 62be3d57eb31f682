/*
 * Tests the transfer stage first step by step and then as a whole. Synthesis rebuilds a node's
 * children from element lists, slot filling moves constituents into marker nodes, conversion codes
 * reorder or replace children, and agreement passes noun features up to the phrase. The
 * TransferTree tests run these together with tree rules, so that English order and base forms come
 * out as Spanish text. Trees are written in notation and mostly compared as dumps, with tables
 * made by TransferTablesBuilder; a node's transferCode must equal the number its synthesis entry
 * was added under. The last test feeds broken tables to the loader's check.
 */
#include <gtest/gtest.h>

#include "grammar/GrammarLoadError.h"
#include "grammar/GrammarTables.h"
#include "grammar/TransferTablesBuilder.h"
#include "support/PreparedSentences.h"
#include "tests/grammar/GrammarFixture.h"
#include "tests/translator/transfer/SymbolClassFixture.h"
#include "tests/translator/transfer/TransferFixtures.h"
#include "translator/TranslationParams.h"
#include "translator/output/SentenceText.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/Agreement.h"
#include "translator/transfer/ConversionCodes.h"
#include "translator/transfer/Synthesis.h"
#include "translator/transfer/TransferTree.h"

namespace {

using Element = TransferTablesBuilder::Element;

uint16_t Sym(const char* name) { return static_cast<uint16_t>(FindGrammarSymbol(name)); }

// Takes the next child of the phrase. Its terms become new nodes before that child, or around it
// when they carry a nesting count, and the agreement bits say what the child contributes to the
// phrase's features.
Element Child(uint8_t agreement = 0, std::vector<SynthesisTerm> terms = {}) {
  return {0, 22, std::move(terms), agreement};
}
// Inserts a marker node without using up a child. In the cases below class 24 gives <e>, 26 gives
// <t2> and 27 gives <t3>.
Element Marker(uint8_t elementClass, std::vector<SynthesisTerm> terms = {}) {
  return {0, elementClass, std::move(terms), 0};
}
// Class 0 ends the element list; its terms are added after the last child.
Element Last(std::vector<SynthesisTerm> terms = {}) { return {0, 0, std::move(terms), 0}; }
SynthesisTerm NewNode(const char* symbol, uint8_t nesting = 0, uint8_t termClass = 21) {
  return {Sym(symbol), 0, termClass, nesting};
}

TEST(Synthesis, TermsMarkersAndMissingChildren) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    const char* tree;
    const char* expected;
  };
  // The element list, not the tree, decides how many children come out: three Child elements over
  // the single N give N and two GONE nodes, so later steps find the count the rule promised.
  const Case cases[] = {
      {"no terms and no markers keep the order",
       {Child(), Child(), Last()},
       "NP(ART N)",
       "NP[0](ART[0] N[0])"},
      {"terms before a child and after the last",
       {Child(0, {NewNode("5ADVP")}), Child(), Last({NewNode("PP")})},
       "NP(ART N)",
       "NP[0](5ADVP[0] ART[0] N[0] PP[0])"},
      {"nesting count 1 wraps the child",
       {Child(0, {NewNode("NUMBER1_999ZILLION", 1)}), Last()},
       "NP(N)",
       "NP[0](NUMBER1_999ZILLION[0](N[0]))"},
      {"markers between children",
       {Child(), Marker(26), Child(), Marker(27), Last()},
       "S1(NP VP)",
       "S1[0](NP[0] <t2>[0] VP[0] <t3>[0])"},
      {"a marker first", {Marker(24), Child(), Last()}, "S1(NP)", "S1[0](<e>[0] NP[0])"},
      {"missing children become GONE",
       {Child(), Child(), Child(), Last()},
       "NP(N)",
       "NP[0](N[0] GONE[0] GONE[0])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferTablesBuilder builder;
    builder.Synthesis(3, c.elements);
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    // Selects the entry added under 3 above; with another number the case would not exercise its
    // elements.
    tree->transferCode = 3;
    ApplySynthesis(tables, tree.get());
    EXPECT_EQ(DumpParseTree(tree.get()), c.expected);
  }
}

TEST(Synthesis, AnonymousAndTemporaryNodesDissolve) {
  // An anonymous node is replaced by its children, at any depth: 15003 gives way to 15004 and ART,
  // and 15004 to N. 15005 has no children and simply disappears.
  OwnedParseTree tree = ParseTreeFromNotation("S1(#15003(#15004(N) ART) VP #15005)");
  DissolveAnonymousNodes(tree.get());
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0](N[0] ART[0] VP[0])");
  // The notation writes such a node as # and a number, so the number is looked up by name.
  const std::string temporary = "#" + std::to_string(Sym("@TEMPAUX2"));
  OwnedParseTree temp = ParseTreeFromNotation("S1(" + temporary + "(AUX VP) NP)");
  // Empty tables show that the temporary node dissolves without a synthesis entry for its parent.
  ApplySynthesis(TransferTables{}, temp.get());
  EXPECT_EQ(DumpParseTree(temp.get()), "S1[0](AUX[0] VP[0] NP[0])");
}

TEST(SlotFilling, MarkersTakeTheirFillers) {
  // The guard has to stay in a named variable: dropping it would take the class table away before
  // FillSlots runs.
  const auto installed = InstallSymbolClasses({{8, {"VP"}}});
  {
    OwnedParseTree tree = ParseTreeFromNotation("S1(<t2> NP <t3> AUX VP)");
    // Child 4 is the VP. Flagged and in class 8, it moves to <t2>, while AUX moves to <t3>; their
    // old places close up, which leaves VP NP AUX.
    At(tree.get(), {4})->flags |= kNodeForestFlag1;
    FillSlots(tree.get());
    EXPECT_EQ(DumpParseTree(tree.get()), "S1[0](VP[0] NP[0] AUX[0])");
  }
  {
    // No AUX: the marker stays and says nothing.
    OwnedParseTree tree = ParseTreeFromNotation(R"(S1(NP"ella" <t3> VP"come"))");
    FillSlots(tree.get());
    EXPECT_EQ(DumpParseTree(tree.get()), R"(S1[0](NP[0]"ella" <t3>[0] VP[0]"come"))");
    EXPECT_EQ(GenerateSentenceText(tree.get(), false), "ella come");
  }
  {
    OwnedParseTree tree = ParseTreeFromNotation("S(VP(NP(<t4>) PP) S1(N))");
    // The flagged S1 is a child of the root, while its marker <t4> sits two levels down inside VP.
    // The filler moves with its own children, so the N stays under S1.
    At(tree.get(), {1})->flags |= kNodeGeneratedFlag;
    FillSlots(tree.get());
    EXPECT_EQ(DumpParseTree(tree.get()), "S[0](VP[0](NP[0](S1[0](N[0])) PP[0]))");
  }
}

// The fronted PRN moves down into the <e> inside the VP, and an RCOMP node is left where it stood.
// The three classes installed here cover the relative clause, the sentence inside it and the
// fronted word.
TEST(SlotFilling, RelativeGapTakesTheFrontedWord) {
  const auto installed = InstallSymbolClasses({{0, {"RC1"}}, {1, {"S"}}, {2, {"PRN"}}});
  OwnedParseTree tree = ParseTreeFromNotation(R"(RC1(PRN"que" S(NP"ella" VP(<e>))))");
  FillSlots(tree.get());
  EXPECT_EQ(DumpParseTree(tree.get()), R"(RC1[0](RCOMP[0] S[0](NP[0]"ella" VP[0](PRN[0]"que"))))");
}

struct ConversionCase {
  const char* name;
  uint16_t code;
  const char* tree;
  const char* expected;
};

// The code is passed in directly, so neither a transferCode nor a synthesis entry plays a part.
// The null argument is the sentence state, which code 900 in the next test needs for the source
// words.
TEST(ConversionCodes, ReorderDropAndEmbed) {
  TransferTablesBuilder builder;
  builder.StandardDefinitions();
  const TransferTables tables = builder.Build();
  const ConversionCase cases[] = {
      {"1 swaps two children", 1, "NP(ADJ N)", "NP[0](N[0] ADJ[0])"},
      {"2 on three children", 2, "NP(ART ADJ N)", "NP[0](ART[0] N[0] ADJ[0])"},
      {"30 keeps the first of two", 30, "NP(N ADV)", "NP[0](N[0])"},
      {"41 embeds the second under the first", 41, "S1(NP VP PP)", "S1[0](NP[0](VP[0]) PP[0])"},
      {"62 pushes the child down beside a new Nom", 62, R"(NP(N"casa"(ART)))",
       R"(NP[0](N[0](N[0]"casa"(ART[0]) Nom[0])))"},
      // A child count that does not fit leaves the children where they were.
      {"2 on two children is skipped", 2, "NP(ADJ N)", "NP[0](ADJ[0] N[0])"},
      {"1 on three children is skipped", 1, "NP(ART ADJ N)", "NP[0](ART[0] ADJ[0] N[0])"},
      {"an unknown code does nothing", 777, "NP(ADJ N)", "NP[0](ADJ[0] N[0])"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    ApplyConversionCode(tables, tree.get(), c.code, nullptr);
    EXPECT_EQ(DumpParseTree(tree.get()), c.expected);
  }
}

TEST(ConversionCodes, SourceTextReplacesTheChildren) {
  TransferTablesBuilder builder;
  builder.StandardDefinitions();
  const TransferTables tables = builder.Build();
  PreparedSentences run(u"Visit Caf\u00e9 Lumi\u00e8re today\n");
  ASSERT_EQ(run.sentences.size(), 1u);
  SentenceState state(TranslationParams{});
  state.SetSourceTokens(run.Chain().GetTokenTextStore(), run.sentences[0].tokens);
  state.LoadPreparedTokens(run.sentences[0].words, run.sentences[0].spans,
                           run.sentences[0].phrases);
  // The bracketed numbers are token positions counted from 0, so NP[1-2] covers the second and
  // third words. Code 900 drops the children N[1] and N[2] and puts the source words of that range
  // on the NP itself.
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1[0-3](VP[0] NP[1-2](N[1] N[2]) ADV[3]))");
  ApplyConversionCode(tables, At(tree.get(), {1}), 900, &state);
  // Narrowed to code page 1252; the braces keep the text apart until output drops them.
  EXPECT_EQ(DumpParseTree(tree.get()), "S1[0-3](VP[0] NP[1-2]\"{Caf\xe9 Lumi\xe8re}\" ADV[3])");
  // Without the sentence's tokens the text is only the braces.
  SentenceState empty(TranslationParams{});
  OwnedParseTree other = ParseTreeFromNotation("NP[0-1](ART N)");
  ApplyConversionCode(tables, other.get(), 900, &empty);
  EXPECT_EQ(DumpParseTree(other.get()), R"(NP[0-1]"{}")");
}

TEST(ConversionCodes, PairsByModeAndSelector) {
  TransferTablesBuilder builder;
  builder.StandardDefinitions();
  // Pairs are a code and a selector. Selector 0 means the phrase itself, a symbol means a
  // generated node of that name below it, and the separator divides the pairs of mode 0 from those
  // of mode 1.
  builder.Synthesis(5, {Child(), Child(), Last()},
                    {{1, 0}, {kConversionSeparator, 0}, {1, Sym("Nom")}});
  builder.Synthesis(6, {Child(), Last()}, {{1, Sym("PP")}, {1, 0}});
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation("NP(ADJ Nom(N ART))");
  tree->transferCode = 5;
  // Without this flag the selector Nom would not find the node, as the stopped case below shows
  // for a symbol with no generated node.
  At(tree.get(), {1})->flags |= kNodeGeneratedFlag;
  // Mode 0 swaps ADJ and Nom in the phrase. Mode 1 then works on the tree this leaves, finds Nom
  // in its new place and swaps N and ART inside it.
  ApplyConversionCodes(tables, tree.get(), 0, nullptr);
  EXPECT_EQ(DumpParseTree(tree.get()), "NP[0](Nom[0](N[0] ART[0]) ADJ[0])");
  ApplyConversionCodes(tables, tree.get(), 1, nullptr);
  EXPECT_EQ(DumpParseTree(tree.get()), "NP[0](Nom[0](ART[0] N[0]) ADJ[0])");
  // A selector naming no generated node stops the list: the swap after it is not made.
  OwnedParseTree stopped = ParseTreeFromNotation("NP(ADJ N)");
  stopped->transferCode = 6;
  ApplyConversionCodes(tables, stopped.get(), 0, nullptr);
  EXPECT_EQ(DumpParseTree(stopped.get()), "NP[0](ADJ[0] N[0])");
}

TEST(PhraseAgreement, NounsDecideTheFeatureString) {
  struct Case {
    const char* first;
    const char* second;
    uint8_t bits;
    const char* expected;
  };
  // Two singular nouns add up to a plural, and a masculine one outweighs a feminine: NFS with NMS
  // gives NMP. A second string that does not begin with N leaves the noun's gender and number
  // alone, so NFS0 with A3_B0__ stays NFS and is filled out to NFS0_0_0.
  const Case cases[] = {
      {"NFS0_0_0", "NMS0_0_0", 1 | 4, "NMP0_0_0"},
      {"NFS0_0_0", "NFS0_0_0", 1 | 4, "NFP0_0_0"},
      {"NMS010_0", "NMS0_0_0", 2, "NMS010_0"},
      {"NFS0_0_0", "A0_B0___", 1 | 2 | 4, "NFS0_0_0"},
      // The lexicon's short translation codes count as well; the person they lack is none.
      {"NFS0", "A3_B0__", 1 | 2 | 4, "NFS0_0_0"},
      {"NFP0", "NMS0", 1 | 4, "NMP0_0_0"},
      {"NMS0", "W_1P_", 2, "NMS0_0_0"},
  };
  for (const Case& c : cases) {
    TransferTablesBuilder builder;
    builder.Synthesis(4, {Child(c.bits), Child(c.bits), Last()});
    const TransferTables tables = builder.Build();
    OwnedParseTree tree = ParseTreeFromNotation("NP(N N)");
    tree->transferCode = 4;
    At(tree.get(), {0})->features = c.first;
    At(tree.get(), {1})->features = c.second;
    ApplyPhraseAgreement(tables, tree.get());
    EXPECT_EQ(tree->features, c.expected) << c.first << " + " << c.second;
  }
  // Feminine sets bit 1 and plural bit 2, so the result can serve as the key of a word form: 3
  // selects the fourth form, as in "las". An unknown value such as gen=x adds nothing.
  EXPECT_EQ(AgreementBits("gen=f,num=p"), 3u);
  EXPECT_EQ(AgreementBits("num=p"), 2u);
  EXPECT_EQ(AgreementBits("gen=x"), 0u);
  EXPECT_EQ(AgreementBits("gen=f"), 1u);
  EXPECT_EQ(FeatureTemplate(3), "NMS0_0_0");
  EXPECT_EQ(FeatureTemplate(6), "Va000000000000_");
  EXPECT_EQ(FeatureTemplate(16), "?");
}

// The fixture grammar of the end-to-end sentences: a noun phrase puts its adjective after the
// noun and takes the noun's gender and number; articles and adjectives agree with the noun that
// follows or precedes them; a verb agrees with a plural subject.
TransferTables SpanishFixtureTables() {
  TransferTablesBuilder builder;
  builder.StandardDefinitions();
  // Conversion 2 leaves the article first and exchanges the other two, giving ART N ADJ. The
  // agreement bits stay on the third element because the elements describe the English order.
  builder.Synthesis(10, {Child(), Child(), Child(1 | 2 | 4), Last()}, {{2, 0}});  // ART ADJ N
  builder.Synthesis(11, {Child(), Child(1 | 2 | 4), Last()});                     // ART N
  builder.Synthesis(12, {Child(), Child(), Last()});                              // NP VP
  for (const auto& [features, description] :
       {std::pair<const char*, const char*>{"NMS*", "gen=m,num=s"},
        {"NFS*", "gen=f,num=s"},
        {"NMP*", "gen=m,num=p"},
        {"NFP*", "gen=f,num=p"}}) {
    // The article tests its neighbour for plain N: these phrases are flat, so after the reordering
    // the noun itself follows the article.
    builder.Rule()
        .Term()
        .Condition(1, "ART")
        .Action(54, description)
        .Term()
        .Condition(1, "N")
        .Condition(11, features);
    // Relies on conversion 2 having put the adjective after the noun. The features are read from
    // the noun and the form change is made on the adjective.
    builder.Rule()
        .Term()
        .Condition(1, "N")
        .Condition(11, features)
        .Term()
        .Condition(1, "ADJ")
        .Action(54, description);
  }
  // Needs the features of the whole NP, so agreement must have reached the phrase before this rule
  // is tried.
  builder.Rule()
      .Term()
      .Condition(1, "NP")
      .Condition(11, "N?P*")
      .Term()
      .Condition(1, "VI01")
      .Condition(27, "*er")
      .Action(27, "*er", "\\1en");
  return builder.Build();
}

TEST(TransferTree, TheRedHouses) {
  const TransferTables tables = SpanishFixtureTables();
  SpanishWord the("the", "ART", {"el", "la", "los", "las"});
  SpanishWord red("red", "ADJ", {"rojo", "roja", "rojos", "rojas"});
  OwnedParseTree tree =
      ParseTreeFromNotation(R"(NP[0-2](ART[0]@0-3"el" ADJ[1]@4-7"rojo" N[2]@8-14"casas"))");
  tree->transferCode = 10;
  // The article and the adjective need a sense because their other forms come from the dictionary
  // entry. The noun keeps its text and needs just its features: NFP leads to key 3, hence "las"
  // and "rojas".
  At(tree.get(), {0})->sense = the.Sense();
  At(tree.get(), {1})->sense = red.Sense();
  At(tree.get(), {2})->features = "NFP0_0_0";
  TranslationParams params;
  SentenceState state(params);
  TransferTree(tables, nullptr, state, tree.get());
  // Token ranges and source spans travel with the nodes, so ADJ[1]@4-7 still points at "red" after
  // it has moved behind the noun.
  EXPECT_EQ(DumpParseTree(tree.get()),
            R"(NP[0-2](ART[0]@0-3"las" N[2]@8-14"casas" ADJ[1]@4-7"rojas"))");
  EXPECT_EQ(GenerateSentenceText(tree.get(), false), "las casas rojas");
}

TEST(TransferTree, TheDriverStepReadsTheGrammarsTables) {
  const auto grammar =
      grammar_fixture::TinyGrammar().SetTransferTables(SpanishFixtureTables()).Build();
  SpanishWord the("the", "ART", {"el", "la", "los", "las"});
  SpanishWord red("red", "ADJ", {"rojo", "roja", "rojos", "rojas"});
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP[0-2](ART[0]"el" ADJ[1]"rojo" N[2]"casas"))");
  tree->transferCode = 10;
  At(tree.get(), {0})->sense = the.Sense();
  At(tree.get(), {1})->sense = red.Sense();
  At(tree.get(), {2})->features = "NFP0_0_0";
  SentenceState state(TranslationParams{});
  // This entry point takes the tables from the grammar instead of as an argument. The true passed
  // to GenerateSentenceText below gives the capital letter that the previous test, with false,
  // does not get.
  TransferSentenceTree(*grammar, state, tree.get());
  EXPECT_EQ(GenerateSentenceText(tree.get(), true), "Las casas rojas");
}

TEST(TransferTree, TheGirlsEat) {
  const TransferTables tables = SpanishFixtureTables();
  SpanishWord the("the", "ART", {"el", "la", "los", "las"});
  OwnedParseTree tree = ParseTreeFromNotation(
      R"(S1[0-2](#15002[0-1](NP[0-1](ART[0]@0-3"el" N[1]@4-9"niñas")) VI01[2]@10-13"comer"))");
  tree->transferCode = 12;
  // The path goes through the anonymous node 15002, which still wraps the NP here. Transfer
  // dissolves it, so the NP is found one level higher afterwards, at {0}.
  At(tree.get(), {0, 0})->transferCode = 11;
  At(tree.get(), {0, 0, 0})->sense = the.Sense();
  At(tree.get(), {0, 0, 1})->features = "NFP0_0_0";
  TranslationParams params;
  SentenceState state(params);
  TransferTree(tables, nullptr, state, tree.get());
  // The NP had no features of its own; they came up from N through entry 11. They match "N?P*" and
  // turn "comer" into "comen".
  EXPECT_EQ(At(tree.get(), {0})->features, "NFP0_0_0");
  EXPECT_EQ(GenerateSentenceText(tree.get(), false), "las niñas comen");
}

TEST(TransferTree, AlternatePathShowsGlomsAsBarsAndSynthesisesNothing) {
  TransferTablesBuilder builder;
  // On a normal path this entry would put a PP before the N. Its absence from the dump shows that
  // synthesis was skipped.
  builder.Synthesis(3, {Child(0, {NewNode("PP")}), Last()});
  builder.Rule().Term().Condition(1, "N").Action(13, "casa");
  // Fits the pair N GLOM and would write "never" on the GLOM, yet the dump shows the bars there.
  // The rule before it does take effect, so tree rules still run on the alternate path.
  builder.Rule().Term().Condition(1, "N").Term().Condition(1, "GLOM").Action(13, "never");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation("S1(N GLOM)");
  tree->transferCode = 3;
  TranslationParams params;
  SentenceState state(params);
  state.flags |= kAlternatePathFlag;
  state.showGLOMs = 0;
  TransferTree(tables, nullptr, state, tree.get());
  EXPECT_EQ(DumpParseTree(tree.get()), R"(S1[0](N[0]"casa" GLOM[0]"||"))");
}

TEST(TransferTablesCheck, RefusesReferencesOutsideTheirTables) {
  TransferTables tables;
  // The rule claims one term starting at 0 while the term table is empty, so reading it would run
  // past the end.
  tables.mainRules.rules.push_back(TreeRule{.firstTerm = 0, .termCount = 1});
  EXPECT_THROW(CheckTransferTables(tables), GrammarLoadError);
  TransferTables synthesis;
  synthesis.synthesisRules.resize(2);
  // Entry 1 claims three elements and the tables hold none.
  synthesis.synthesisRules[1].elementCount = 3;
  EXPECT_THROW(CheckTransferTables(synthesis), GrammarLoadError);
  TransferTables definitions;
  ConversionDefinition wrong;
  wrong.code = 1;
  wrong.dataTerms = 2;
  // Selector 3 points beyond the two data terms the definition declares.
  wrong.selectors = {3};
  definitions.definitions.push_back(wrong);
  EXPECT_THROW(CheckTransferTables(definitions), GrammarLoadError);
}

}  // namespace
