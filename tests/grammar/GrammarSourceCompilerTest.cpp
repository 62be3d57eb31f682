// Compiling grammar source: equality with builder-made fixtures, the dump round trip, includes and
// every refusal with its exact message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/GrammarFixture.h"
#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/TransferTablesBuilder.h"
#include "grammar/source/GrammarDumper.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "grammar/source/GrammarSourceError.h"

namespace {

using testing::HasSubstr;

// The small fixture grammar, written as source across two files.
constexpr const char* kSmallMain = R"(# The small fixture grammar.
include "sub/features.grammar"
rule NP -> N
rule NP -> ART N
  left singular
rule ~ADJN -> ADJ N
rule NP -> ART ~ADJN
rule NP -> ~ADJN PP
rule VP -> VT01 NP
  weight 1.5
rule PP -> PREP NP
rule NP -> NP PP
rule S -> NP VP
split 0 ":" offset 1
split 0 "10" offset 0 looks-before
split 0 ", but he" offset 2
class 18 N PRN
class 19 VT01
)";

// "name" lists value names in code order, so about is 1 and by is 2. A position line gives a bit
// field by its first bit and width, and then the letters with their values. The fields of XART run
// on without a gap: bit 0, bits 1 to 2, bit 3, bit 4, bits 5 to 7.
constexpr const char* kSmallFeatures = R"(name about by
sets ART XART
sets PREP code XPP2
position XART 1 bits 1 first 0 0=1 1=0
position XART 2 bits 2 first 1 S=2 P=1 C=3 D=1
position XART 3 bits 1 first 3 0=1 1=0
position XART 4 bits 1 first 4 0=1 1=0
position XART 5 bits 3 first 5 0=0 1=1 2=2 3=3 4=4 5=5 6=6
value singular XART require 0x2000
)";

// The map's keys are paths as the compiler asks for them, the including file's directory joined
// with the include's own path; the closure owns a copy of the map.
GrammarSourceLoader FilesOf(std::map<std::string, std::string> files) {
  return [files](const std::string& name) -> std::optional<std::string> {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

std::vector<uint8_t> Image(const GrammarTables& grammar) { return WriteGrammarImage(grammar); }

// Compiling the dump of a grammar gives its image again, byte for byte.
void ExpectRoundTrip(const GrammarTables& grammar) {
  const std::string source = DumpGrammarSource(grammar);
  // A dump can be long and is not in the test's text, so the trace prints it when the comparison
  // fails.
  SCOPED_TRACE(source);
  // No loader is passed, so the dump must stand in one source without includes. Images are
  // compared, not sources, since a grammar can be written in more than one way.
  EXPECT_EQ(CompileGrammarSourceToImage("dump.grammar", source), Image(grammar));
}

TEST(GrammarSourceCompilerTest, SourceOfTheFixtureGivesTheBuilderImage) {
  const auto loader = FilesOf({{"g/sub/features.grammar", kSmallFeatures}});
  const auto compiled = CompileGrammarSource("g/main.grammar", kSmallMain, loader);
  const auto built = grammar_fixture::SmallGrammar().Build();
  EXPECT_EQ(Image(*compiled), Image(*built));
  // Equal bytes could still be bytes the loader refuses, so the compiled image is loaded as well.
  EXPECT_EQ(LoadGrammarImage(Image(*compiled))->Rules().size(), built->Rules().size());
}

TEST(GrammarSourceCompilerTest, DumpsCompileBackToTheSameImage) {
  ExpectRoundTrip(*grammar_fixture::SmallGrammar().Build());
  ExpectRoundTrip(*grammar_fixture::TinyGrammar().Build());

  // Every construct of the language once.
  constexpr const char* kEverything = R"(anonymous ~late ~early
name sg pl "3rd" "two words" require
sets ~early XNP1 - XART
sets NP XNP1 XPP2 code
sets @TEMPAUX1 XS0
position XNP1 2 bits 2 first 3 0x23=1 ==2 a=3
value sg-only XNP1 require 1 0 0 forbid 0 2 0
value plural code pl
value by-number code 7
value spaced code "two words"
value by-require code "require"
value bare XS0
rule NP:1 -> ART:1 N:1
  flags left-marked right-marked span-flag-only dialog
  first-word 3
  values sg-only - plural
  left bare
  right - by-number
  ops pass C A; and A B; match B C; test A 3 C 1; copy left B to A; copy right C to B; store C; set A NP 4; end
  transfer 77
  weight -0.125
rule ~early -> ~late N
rule VP -> @TEMPAUX1 $1890
  weight 3.4028235e+38
rule @TEMPAUX1 -> $1890:1
class 0 NP/3 N ~early
class 5 VP
split 2 "\"a\" \\b" offset 3 result 9 at-clause-start reports not-after-dash-pair
)";
  const auto grammar = CompileGrammarSource("all.grammar", kEverything);
  ExpectRoundTrip(*grammar);
  // Record 0 is not a rule, so numbers start at 1. Rules are stored by left symbol, and the one
  // that starts with ART comes first, as its transfer code 77 confirms.
  const GrammarRule& first = grammar->Rule(1);
  EXPECT_EQ(first.flags, 0x01 | 0x08 | 0x10 | 0x20 | 0x80);
  EXPECT_EQ(first.transferCode, 77);
  // The nine instructions of "ops" take 13 operation words, because some need more than one.
  EXPECT_EQ(first.features.operationCount, 13);
  // operationStart counts in groups of four words, hence the factor. The first instruction, "pass
  // C A", has C as 2 shifted left by 5 and A as 0, which gives 0x1000 + 0x40 = 0x1040.
  EXPECT_EQ(grammar->Operations()[first.features.operationStart * 4u], 0x1000 | (2 << 5) | 0);
}

// Priors, dialog records, comma-list marks and the semantic classes: source and builder agree,
// and the dump compiles back to the same image.
TEST(GrammarSourceCompilerTest, ScoringTablesCompileLikeTheBuilderAndRoundTrip) {
  constexpr const char* kScored = R"(rule NP -> N
  transfer 3
  prior -2665 line 120
rule NP -> NP NP
  flags comma-list dialog
  transfer 3
  prior -2665 line 120
rule VP -> VT01 NP
  transfer 5
  prior -94
dialog 120 -1432
semantic-classes core
)";
  const auto compiled = CompileGrammarSource("s.grammar", kScored);
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N", .transferCode = 3});
  // The builder takes the dialog flag as its bit 0x80, while the comma-list mark has a field of
  // its own, since it is kept in the scoring tables and not in the rule's flags.
  b.AddRule({.result = "NP", .left = "NP", .right = "NP", .flags = 0x80, .transferCode = 3,
             .commaList = true});
  b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .transferCode = 5});
  b.SetRuleProbability(3, 120, -2665).SetRuleProbability(5, 0, -94);
  b.AddDialogRecord(120, -1432).AddCoreSemanticClasses();
  const auto built = b.Build();
  EXPECT_EQ(Image(*compiled), Image(*built));
  // Comparing byte 10 as a whole also shows that no transfer section is announced.
  EXPECT_EQ(Image(*compiled)[10], kGrammarImageScoringTables);
  ExpectRoundTrip(*compiled);
  ExpectRoundTrip(*built);

  // A trailing zero prior still fixes the table's length.
  GrammarBuilder zero = grammar_fixture::TinyGrammar();
  zero.AddRule({.result = "VP", .left = "VT01", .right = "NP", .transferCode = 9});
  // Code 9 makes a table that runs from 0 to 9 and holds nothing but zeros. If the dump left this
  // prior out, the compiled table would be shorter or absent and the images would differ.
  zero.SetRuleProbability(9, 0, 0);
  ExpectRoundTrip(*zero.Build());

  // Without the new statements nothing of the scoring section is written.
  EXPECT_EQ(Image(*CompileGrammarSource("p.grammar", "rule NP -> N\n  transfer 3\n"))[10], 0);
}

// A rule prior is written once, with the rules of its transfer code, and the image keeps it in the
// scoring table and in the code's synthesis record alike, also past the last written record.
TEST(GrammarSourceCompilerTest, ARulePriorIsWrittenOnceAndKeptInItsSynthesisRecord) {
  // Code 2 has both a prior and a record, 3 a record without a prior, and 6 a prior without a
  // record.
  constexpr const char* kPriors = R"(rule NP -> N
  transfer 2
  prior -94 line 12
rule VP -> VT01 NP
  transfer 6
  prior -2048 line 30
rule VP -> VI01
  transfer 3
synthesis 2
  element - 22
  element - 0
synthesis 3
  element - 22
  element - 0
)";
  const auto grammar = CompileGrammarSource("p.grammar", kPriors);
  const GrammarContents& contents = grammar->Contents();
  const auto& records = contents.transfer.synthesisRules;
  // Both tables run from code 0 to 6, so seven entries: the prior of code 6 lengthens the
  // synthesis table past its last written record, 3.
  ASSERT_EQ(records.size(), 7u);
  ASSERT_EQ(contents.ruleProbabilities.size(), 7u);
  for (size_t code = 0; code < records.size(); ++code) {
    // A synthesis statement cannot set weight or line itself, so the two tables must agree; a code
    // without a prior has 0 in both.
    EXPECT_EQ(records[code].weight, contents.ruleProbabilities[code].logProbability) << code;
    EXPECT_EQ(records[code].grammarLine, contents.ruleProbabilities[code].grammarLine) << code;
  }
  EXPECT_EQ(records[2].weight, -94);
  EXPECT_EQ(records[6].weight, -2048);
  EXPECT_EQ(records[6].grammarLine, 30);
  EXPECT_EQ(records[3].weight, 0);
  ExpectRoundTrip(*grammar);
}

// Synthesis records with terms, markers, agreement and pairs, and the standard conversion
// definitions: the source gives the tables the builder makes for the conversion-code tests, and
// the dump compiles back to the same image.
TEST(GrammarSourceCompilerTest, SynthesisAndConversionsCompileLikeTheBuilderAndRoundTrip) {
  // The conversion lines must spell out what StandardDefinitions adds in the builder, definition
  // by definition, or the images differ. In a synthesis record the terms stand before the element
  // they belong to, "-" stands for symbol 0, and pairs are written CODE/SELECTOR with "sep"
  // between groups.
  constexpr const char* kTransfer = R"(rule NP -> N
  transfer 5
rule VP -> VT01 NP
  transfer 8
  prior -2665 line 120
conversion 1 terms 2 select 2 1
conversion 2 terms 3 select 1 3 2
conversion 3 terms 3 select 3 2 1
conversion 30 terms 2 select 1
conversion 35 terms 2 select 2
conversion 900 terms 99
conversion 41 terms 3 embed 1 select 1 2 3
conversion 62 terms 1 extra 1 push 1 embed 1 literal Nom select 1 new
conversion 60 terms 1 extra 1 push 1 embed 1 literal Nom_ga select 1 new
conversion 61 terms 1 extra 1 push 1 embed 1 literal Nom_ha select 1 new
conversion 64 terms 2 extra 1 push 1 embed 1 top-minus-one 1 literal Nom_ga select 1 2 new
synthesis 5
  element - 22
  element - 22
  element - 0
  pairs 1/- sep 1/Nom
synthesis 6
  element - 22
  element - 0
  pairs 1/PP 1/-
synthesis 8 flag 2
  term 5ADVP 21 0
  element - 22 gender number
  element - 26
  term NUMBER1_999ZILLION 22 1 spare 4
  element - 22
  term PP 21 0
  element - 0
)";
  auto sym = [](const char* name) { return static_cast<uint16_t>(FindGrammarSymbol(name)); };
  using Element = TransferTablesBuilder::Element;
  TransferTablesBuilder tables;
  tables.StandardDefinitions();
  // "1/- sep 1/Nom" becomes {1, 0}, the separator and {1, Nom}: "-" turns into selector 0, and
  // "sep" is an entry of its own with the code kConversionSeparator.
  tables.Synthesis(5, {{0, 22, {}, 0}, {0, 22, {}, 0}, {0, 0, {}, 0}},
                   {{1, 0}, {kConversionSeparator, 0}, {1, sym("Nom")}});
  tables.Synthesis(6, {{0, 22, {}, 0}, {0, 0, {}, 0}}, {{1, sym("PP")}, {1, 0}});
  // The term for 5ADVP stands in the first element because its line comes before that element's. A
  // term is given as symbol, spare, class and number, so "NUMBER1_999ZILLION 22 1 spare 4" becomes
  // {symbol, 4, 22, 1}. "gender number" sets the bits 1 and 4. The weight -2665 is passed here
  // too, since the record repeats the prior of its code.
  tables.Synthesis(8,
                   {Element{0, 22, {{sym("5ADVP"), 0, 21, 0}}, 1 | 4}, Element{0, 26, {}, 0},
                    Element{0, 22, {{sym("NUMBER1_999ZILLION"), 4, 22, 1}}, 0},
                    Element{0, 0, {{sym("PP"), 0, 21, 0}}, 0}},
                   {}, -2665);
  TransferTables built = tables.Build();
  // The flag and the line are set on the built record, found by its transfer code, as the
  // Synthesis calls above do not give them. The line must be 120, the one in the prior below.
  built.synthesisRules[8].flag = 2;
  built.synthesisRules[8].grammarLine = 120;
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N", .transferCode = 5});
  b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .transferCode = 8});
  b.SetRuleProbability(8, 120, -2665);
  b.SetTransferTables(std::move(built));
  const auto fromBuilder = b.Build();
  const auto compiled = CompileGrammarSource("x.grammar", kTransfer);
  EXPECT_EQ(Image(*compiled), Image(*fromBuilder));
  // The mask is needed because the prior also sets the scoring bit.
  EXPECT_EQ(Image(*compiled)[10] & kGrammarImageTransferTables, kGrammarImageTransferTables);
  ExpectRoundTrip(*compiled);

  // A grammar without transfer statements has no transfer section.
  EXPECT_EQ(Image(*CompileGrammarSource("p.grammar", "rule NP -> N\n"))[10], 0);
}

// Tree rules of both tables with masks, link and overlap modes, captures, insertions,
// navigation and second texts: the source gives the builder's tables, including the classifiers
// and required bits the builder derives, and the dump compiles back to the same image.
TEST(GrammarSourceCompilerTest, TreeRulesCompileLikeTheBuilderAndRoundTrip) {
  constexpr const char* kTrees = R"(rule NP -> N
tree main line 269
  term
  if 25 NP
  do 13 first
  term gap overlap-next
  if 26 NP
  if 2 "M*" param 3
  do 13 last
tree main politeness 0 5 bottom-up plural
  term
  if 1 ART
  do 1 GONE nav 1 -2
  term repeat overlap-previous
  if 1 N
  do 1 ADJ param 42 after
  do 12 "" second "!"
  do 27 "*os *os" second "\\1as \\2as" before
tree first singular
  term
  if 14 hou*
  if 20 1
  do 21 1 after
)";
  TransferTablesBuilder tables;
  // Rule takes two masks and the line; Term takes the mode and the overlap. Term(1, 2) is "gap
  // overlap-next" and Term(2, 1) below is "repeat overlap-previous".
  tables.Rule(0, 0, 269)
      .Term()
      .Condition(25, "NP")
      .Action(13, "first")
      .Term(1, 2)
      .Condition(26, "NP")
      .Condition(2, "M*", 3)
      .Action(13, "last");
  // Politeness levels become bits: 0 gives 0x01 and 5 gives 0x20. The bottom-up mark shares that
  // mask, while the second mask holds 1 for singular and 2 for plural. The navigation byte keeps
  // the mode in its low two bits and the count in the six bits above, so mode 1 with count -2 is 1
  // | (62 << 2) = 249.
  tables.Rule(0x01 | 0x20 | TreeRule::kBottomUp, 2)
      .Term()
      .Condition(1, "ART")
      .Action(1, "GONE", "", 0, 0, static_cast<uint8_t>(1 | ((-2 & 0x3F) << 2)))
      .Term(2, 1)
      .Condition(1, "N")
      .Action(1, "ADJ", "", 42, TreeRuleItem::kInsertAfter)
      .Action(12, "", "!")
      .Action(27, "*os *os", "\\1as \\2as", 0, TreeRuleItem::kInsertBefore);
  // Rules go to the main table unless FirstTable() is asked for, as "tree first" does in the
  // source. The second argument 1 is "singular".
  tables.FirstTable().Rule(0, 1).Term().Condition(14, "hou*").Condition(20, "1").Action(
      21, "1", "", 0, TreeRuleItem::kInsertAfter);
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  b.SetTransferTables(tables.Build());
  const auto fromBuilder = b.Build();
  const auto compiled = CompileGrammarSource("t.grammar", kTrees);
  EXPECT_EQ(Image(*compiled), Image(*fromBuilder));
  // Equal images could both lack the derived data, so this shows that required bits were really
  // made for the second rule.
  EXPECT_NE(compiled->Contents().transfer.mainRules.rules[1].requiredBits[0], 0);
  ExpectRoundTrip(*compiled);
}

// Spanish texts are written in UTF-8 and kept in code page 1252, the encoding of node texts; the
// dump writes them back in UTF-8.
TEST(GrammarSourceCompilerTest, SpanishTextsAreKeptInCodePage1252) {
  // The four backslashes reach the grammar source as two, which its quoted text reads as one, so
  // the stored second text is "\1" followed by é.
  constexpr const char* kSpanish = "rule NP -> N\n"
                                   "conversion 62 terms 1 literal \"año\" select 1 new\n"
                                   "tree main\n"
                                   "  term\n"
                                   "  if 13 \"está\"\n"
                                   "  do 27 \"*ar\" second \"\\\\1é\"\n";
  TransferTablesBuilder tables;
  // In code page 1252 each accented letter is one byte: ñ is F1, á is E1 and é is E9, where UTF-8
  // needs two. The builder takes texts in that encoding as they are, so the test writes the bytes.
  tables.Definition(
      {.code = 62, .dataTerms = 1, .literal = "a\xF1o", .selectors = {1, kConversionNewNode}});
  tables.Rule(0, 0).Term().Condition(13, "est\xE1").Action(27, "*ar", "\\1\xE9");
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  b.SetTransferTables(tables.Build());
  const auto compiled = CompileGrammarSource("t.grammar", kSpanish);
  EXPECT_EQ(Image(*compiled), Image(*b.Build()));
  const std::string dumped = DumpGrammarSource(*compiled);
  // The image holds single bytes, so finding the UTF-8 form in the dump shows that the text was
  // converted back.
  EXPECT_THAT(dumped, HasSubstr("if 13 \"está\""));
  EXPECT_THAT(dumped, HasSubstr("literal \"año\""));
  ExpectRoundTrip(*compiled);
}

TEST(GrammarSourceCompilerTest, AnonymousSymbolsAreNumberedFrom15000InOrderOfAppearance) {
  const auto grammar =
      CompileGrammarSource("a.grammar", "rule ~b -> ADJ N\nrule ~a -> ADJ ~b\nrule NP -> ART ~a\n");
  // Stored order: ADJ's rules by right symbol (N, then ~b), then ART's.
  std::vector<uint16_t> results;
  // subspan(1) skips record 0. ~b is seen first and gets 15000, though ~a would sort before it by
  // name; ~a gets 15001. NP, code 26, is last because ART's rules are stored after ADJ's.
  for (const GrammarRule& rule : grammar->Rules().subspan(1)) results.push_back(rule.resultSymbol);
  EXPECT_EQ(results, (std::vector<uint16_t>{15000, 15001, 26}));
}

TEST(GrammarSourceCompilerTest, AUnaryChainOf49RulesIsAccepted) {
  std::string source;
  // Rule i leads from $(100+i) to $(101+i), so 49 rules form one chain from $100 to $149, the
  // longest the parser follows.
  for (int i = 0; i < 49; ++i) {
    source += "rule $" + std::to_string(101 + i) + " -> $" + std::to_string(100 + i) + "\n";
  }
  EXPECT_NO_THROW(CompileGrammarSource("chain.grammar", source));
}

// Holds pointers, not copies, so a generated source must live in a namespace-scope string such as
// kLongChain until the tests have run.
struct BadSource {
  const char* source;
  const char* message;
};

class GrammarSourceRefusalTest : public testing::TestWithParam<BadSource> {};

// Each source is compiled with no loader, and the message is compared in full with EXPECT_STREQ,
// which reads the text and not the pointers.
TEST_P(GrammarSourceRefusalTest, StopsWithFileLineAndWhatIsWrong) {
  try {
    CompileGrammarSource("t.grammar", GetParam().source);
    ADD_FAILURE() << "compiled: " << GetParam().source;
  } catch (const GrammarSourceError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

std::string LongChain() {
  std::string source;
  for (int i = 0; i < 50; ++i) {
    source += "rule $" + std::to_string(101 + i) + " -> $" + std::to_string(100 + i) + "\n";
  }
  return source;
}
const std::string kLongChain = LongChain();

// Entries $100 to $200 are 101, one above the limit of 100, so the last one, $200, is the one
// refused.
std::string FullClass() {
  std::string source = "class 3";
  for (int i = 0; i < 101; ++i) source += " $" + std::to_string(100 + i);
  return source + "\n";
}
const std::string kFullClass = FullClass();

// A sentence grammar that makes every piece of the fragment analysis, with one line left out.
std::string SentenceGrammarWithout(const std::string& line) {
  const std::string pieces =
      "top S\nrule ~D -> S0 PRD\nrule S -> ~D EOSMARK\nrule S0:1 -> S0\nrule Q0:1 -> Q0\n"
      "rule Q1:1 -> Q1\nrule NP:1 -> NP\nrule PP:1 -> PP\nrule VP:1 -> VP\nrule ADJP:1 -> ADJP\n"
      "rule ADVP:1 -> ADVP\nrule RC1:1 -> RC1\nrule RC2:1 -> RC1\nrule S01 -> S0 CMA\n"
      "rule S1:1 -> CS S0\nrule NPPOS1:1 -> NP 5Gen\n";
  // The argument is matched as text with its line end, so it can cover several neighbouring lines,
  // as kWithoutAnonymous does. Text that is not found, such as "nothing", gives the whole grammar.
  // The added 1 skips the removed line's end.
  const auto at = pieces.find(line + "\n");
  return at == std::string::npos ? pieces
                                 : pieces.substr(0, at) + pieces.substr(at + line.size() + 1);
}
const std::string kWithoutNounPiece = SentenceGrammarWithout("rule NP:1 -> NP");
const std::string kWithoutClauseComma = SentenceGrammarWithout("rule S01 -> S0 CMA");
// Removing the two ~D rules would also leave S without a rule, so "rule S -> S0 PRD" is added; the
// one thing then lacking is an anonymous symbol.
const std::string kWithoutAnonymous =
    SentenceGrammarWithout("rule ~D -> S0 PRD\nrule S -> ~D EOSMARK") + "rule S -> S0 PRD\n";

TEST(GrammarSourceCompilerTest, ASentenceGrammarWithEveryFragmentPieceCompiles) {
  const auto grammar = CompileGrammarSource("t.grammar", SentenceGrammarWithout("nothing"));
  // The grammar has 15 rules, and record 0 makes 16.
  EXPECT_GT(grammar->Rules().size(), 15u);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, GrammarSourceRefusalTest,
    testing::Values(
        // unknown names
        BadSource{"rule NP -> FOO\n",
                  "t.grammar:1: unknown grammar symbol \"FOO\"; did you mean \"TOO\"?"},
        BadSource{"\n\nrule NP -> ART N\n  left nosuch\n", "t.grammar:4: unknown value \"nosuch\""},
        BadSource{"sets NP XNOPE\n", "t.grammar:1: unknown feature set \"XNOPE\""},
        BadSource{"rule NP -> N\n  flags loud\n", "t.grammar:2: unknown rule flag \"loud\""},
        BadSource{"rule NP -> N\n  colour red\n", "t.grammar:2: unknown rule attribute \"colour\""},
        BadSource{"grammar x\n", "t.grammar:1: unknown statement \"grammar\""},
        BadSource{"split 0 \"x\" offset 0 sometimes\n",
                  "t.grammar:1: unknown split flag \"sometimes\""},
        BadSource{"  left a\n",
                  "t.grammar:1: an indented line belongs to a rule, but no rule is open"},
        // symbol 14999 and anonymous codes
        BadSource{"rule NP -> $14999 N\n",
                  "t.grammar:1: symbol \"$14999\" is 14999, which no grammar may use"},
        BadSource{
            "rule NP -> $15000 N\n",
            "t.grammar:1: symbol \"$15000\" is not below 15000; write anonymous symbols as ~NAME"},
        // a unary rule on an anonymous symbol
        BadSource{"rule NP -> ADJ N\nrule NP -> ~X\n",
                  "t.grammar:2: a unary rule cannot start from the anonymous symbol \"~X\" (the "
                  "parser never closes over it)"},
        // unary chains deeper than 49, and loops
        BadSource{kLongChain.c_str(),
                  "t.grammar:50: this rule ends a chain of 50 unary rules; the parser follows at "
                  "most 49"},
        BadSource{"rule NP -> N\nrule N -> NP\n",
                  "t.grammar:1: unary rules loop through \"N\", an endless chain"},
        // a scored rule without a transfer code
        BadSource{"rule S -> NP VP\n  flags dialog\n",
                  "t.grammar:1: the rule is scored (\"dialog\") but has no transfer code, which "
                  "keys its prior"},
        BadSource{"rule S -> NP VP\n  prior -2048 line 4\n",
                  "t.grammar:2: the rule is scored (\"prior\") but has no transfer code, which "
                  "keys its prior"},
        // the scoring tables
        BadSource{"rule NP -> N\n  transfer 3\n  prior -2048\nrule NP -> ART N\n  transfer 3\n"
                  "  prior -94\n",
                  "t.grammar:6: transfer code 3 already has prior -2048 line 0 at t.grammar:3"},
        BadSource{"rule NP -> N\n  transfer 3\n  prior 40000\n",
                  "t.grammar:3: log-probability \"40000\" is not a whole number from -32768 to "
                  "32767"},
        BadSource{"rule NP -> N\n  transfer 3\n  prior -1.5\n",
                  "t.grammar:3: log-probability \"-1.5\" is not a whole number from -32768 to "
                  "32767"},
        BadSource{"rule NP -> N\n  transfer 3\n  prior -20 lines 4\n",
                  "t.grammar:3: expected \"prior W [line N]\""},
        BadSource{"rule NP -> N\n  transfer 3\n  prior -20 line 4\ndialog 5 -10\n",
                  "t.grammar:4: no rule prior has grammar line \"5\""},
        BadSource{"dialog 70000 -10\n",
                  "t.grammar:1: grammar line \"70000\" is not a number from 0 to 65535"},
        BadSource{"dialog 5\n", "t.grammar:1: expected \"dialog LINE W\""},
        BadSource{"semantic-classes mine\n",
                  "t.grammar:1: semantic classes come only from \"core\", not \"mine\""},
        BadSource{"semantic-classes core\nsemantic-classes core\n",
                  "t.grammar:2: \"semantic-classes\" is given twice"},
        // operation lists that do not decode
        BadSource{"rule NP -> ART N\n  ops copy left A to B; end; store A\n",
                  "t.grammar:2: feature instruction \"store\" follows \"end\""},
        BadSource{"rule NP -> ART N\n  ops frob A\n",
                  "t.grammar:2: unknown feature instruction \"frob\""},
        BadSource{"rule NP -> ART N\n  ops and A D\n",
                  "t.grammar:2: position \"D\" is not A, B or C"},
        BadSource{"rule NP -> ART N\n  ops test A 1 B\n", "t.grammar:2: expected \"test X F Y G\""},
        // references outside their table
        BadSource{
            "rule NP -> ART N\n  ops set A NP 3\n",
            "t.grammar:2: \"set A NP\": \"NP\" has no feature set with features at position A"},
        BadSource{"sets NP XART\nrule NP -> ART N\n  ops set A NP 4\n",
                  "t.grammar:3: \"set\" feature 4 needs two features from it, beyond the 5 of set "
                  "\"XART\""},
        BadSource{"class 39 N\n", "t.grammar:1: class number \"39\" is not a number from 0 to 38"},
        BadSource{"split 6 \"x\" offset 0\n",
                  "t.grammar:1: split table \"6\" is not a number from 0 to 5"},
        BadSource{"position XART 6 bits 1 first 0\n",
                  "t.grammar:1: position \"6\" is not a number from 0 to 5"},
        BadSource{"value c code nosuchname\n",
                  "t.grammar:1: code \"nosuchname\" is not a number from 0 to 65535"},
        BadSource{"rule NP -> N:2\n", "t.grammar:1: variant \"2\" of \"N\" is not 0 or 1"},
        // counts and offsets the layouts cannot address
        BadSource{
            "split 0 \"abcdefghij abcdefghij abcdefghij\" offset 0\n",
            "t.grammar:1: split text \"abcdefghij abcdefghij abcdefghij\" is longer than 31 bytes"},
        BadSource{"split 0 \"a b c d e f g\" offset 0\n",
                  "t.grammar:1: split text \"a b c d e f g\" has more than 6 words"},
        BadSource{"position XART 1 bits 2 first 15\n",
                  "t.grammar:1: bits 15 to 16 lie beyond the 16 bits of set \"XART\""},
        BadSource{"position XART 1 bits 1 first 0 a=2\n",
                  "t.grammar:1: value of pair \"a=2\" \"2\" is not a number from 0 to 1"},
        BadSource{"value v XNP1 require 1 2\n",
                  "t.grammar:1: a value of set \"XNP1\" needs 3 words after \"require\""},
        BadSource{"rule NP -> N\n  first-word 256\n",
                  "t.grammar:2: first word \"256\" is not a number from 0 to 255"},
        BadSource{kFullClass.c_str(),
                  "t.grammar:1: class 3 gets more than 100 entries at \"$200\""},
        BadSource{"rule NP -> N\n  weight nan\n",
                  "t.grammar:2: weight \"nan\" is not a finite number"},
        // synthesis records and conversion definitions
        BadSource{"synthesis 0\n", "t.grammar:1: transfer code \"0\" names no synthesis record"},
        BadSource{"synthesis 3\nsynthesis 3\n",
                  "t.grammar:2: transfer code \"3\" already has a synthesis record"},
        BadSource{"synthesis 3 colour 1\n", "t.grammar:1: unknown synthesis field \"colour\""},
        BadSource{"synthesis 3 weight -20\n",
                  "t.grammar:1: the synthesis record takes its weight from the \"prior\" of the "
                  "rules with transfer code 3; write it there"},
        BadSource{"synthesis 3 line 7\n",
                  "t.grammar:1: the synthesis record takes its line from the \"prior\" of the "
                  "rules with transfer code 3; write it there"},
        BadSource{"synthesis 3\n  element NP 20\n",
                  "t.grammar:2: element class \"20\" is not 0 or from 21 to 29"},
        BadSource{"synthesis 3\n  element NP 22 tense\n",
                  "t.grammar:2: unknown agreement \"tense\""},
        BadSource{"synthesis 3\n  term PP 23 0\n",
                  "t.grammar:2: term class \"23\" is not 21 or 22"},
        BadSource{"synthesis 3\n  term FOO 21 0\n",
                  "t.grammar:2: unknown grammar symbol \"FOO\"; did you mean \"TOO\"?"},
        BadSource{"synthesis 3\n  element - 22\n  term PP 21 0\nrule NP -> N\n",
                  "t.grammar:1: the synthesis record of transfer code 3 ends with terms that no "
                  "element follows"},
        BadSource{"synthesis 3\n  pairs 1\n",
                  "t.grammar:2: a pair is written CODE/SELECTOR, not \"1\""},
        BadSource{"synthesis 3\n  pairs 1/- sep\n  pairs 2/-\n",
                  "t.grammar:3: the synthesis record already has its pairs"},
        BadSource{"synthesis 3\n  paint 1\n", "t.grammar:2: unknown synthesis part \"paint\""},
        BadSource{"conversion 1 terms 2 select 2 3\n",
                  "t.grammar:1: selector \"3\" names no data term from 1 to 2"},
        BadSource{"conversion 1 terms 2 select 0\n",
                  "t.grammar:1: selector \"0\" names no data term from 1 to 2"},
        BadSource{"conversion 1 terms 21 select 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
                  "t.grammar:1: conversion \"1\" has more than 20 selectors"},
        BadSource{"conversion 60 terms 1 literal \"abcdefghijklmnopqrstuvwxyz\"\n",
                  "t.grammar:1: literal \"abcdefghijklmnopqrstuvwxyz\" is longer than 25 bytes"},
        BadSource{"conversion 1 terms 2 embed x\n",
                  "t.grammar:1: embed \"x\" is not a whole number from -32768 to 32767"},
        BadSource{"conversion 1 terms 2 shape 1\n",
                  "t.grammar:1: unknown conversion field \"shape\""},
        BadSource{"conversion 1 terms 2 extra\n",
                  "t.grammar:1: expected \"conversion CODE terms N [extra N] [push N] [embed N] "
                  "[top-minus-one N] [literal \\\"TEXT\\\"] [select S...]\""},
        // tree rules
        BadSource{"tree middle\n",
                  "t.grammar:1: expected \"tree main|first [politeness N...] [bottom-up] "
                  "[singular] [plural] [line N]\""},
        BadSource{"tree main politeness 6\n",
                  "t.grammar:1: politeness \"6\" is not a number from 0 to 5"},
        BadSource{"tree main loud\n", "t.grammar:1: unknown tree-rule field \"loud\""},
        BadSource{"tree main\nrule NP -> N\n", "t.grammar:1: the tree rule has no terms"},
        BadSource{"tree main\n  if 1 N\n",
                  "t.grammar:2: \"if\" comes before the rule's first term"},
        BadSource{"tree main\n  term sideways\n", "t.grammar:2: unknown term mode \"sideways\""},
        BadSource{"tree main\n  term\n  if 19 N\n",
                  "t.grammar:3: condition kind \"19\" is not one the tree rules know"},
        BadSource{"tree first\n  term\n  if 1 N\n  do 16 x\n",
                  "t.grammar:4: action kind \"16\" is not one the tree rules know"},
        BadSource{"tree main\n  term\n  if 1 N after\n",
                  "t.grammar:3: unknown condition field \"after\""},
        BadSource{"tree main\n  term\n  do 13 x second y\n",
                  "t.grammar:3: unknown action field \"second\""},
        BadSource{"tree main\n  term\n  do 1 GONE nav 1 32\n",
                  "t.grammar:3: navigation count \"32\" is not a whole number from -32 to 31"},
        BadSource{"tree main\n  term\n  when 1 N\n",
                  "t.grammar:3: unknown tree-rule part \"when\""},
        BadSource{"tree main\n  term\n  do 13 \"\xE2\x82\xAC\xE2\x88\x9E\"\n",
                  "t.grammar:3: text \"\xE2\x82\xAC\xE2\x88\x9E\" is not UTF-8 that code page "
                  "1252 can hold"},
        // the top symbol
        BadSource{"top NP\n", "t.grammar:1: the top symbol must be \"S\" variant 0, not \"NP\""},
        BadSource{"top S:1\n", "t.grammar:1: the top symbol must be \"S\" variant 0, not \"S:1\""},
        BadSource{"top S\nrule NP -> N\n",
                  "t.grammar:1: no rule makes the top symbol \"S\" variant 0"},
        // the pieces and nodes of the fragment analysis
        BadSource{"top S\nrule S -> NP VP\n",
                  "t.grammar:1: the fragment analysis needs \"S0\" variant 1, which no rule makes"},
        BadSource{kWithoutNounPiece.c_str(),
                  "t.grammar:1: the fragment analysis needs \"NP\" variant 1, which no rule makes"},
        BadSource{kWithoutClauseComma.c_str(),
                  "t.grammar:1: the fragment analysis needs \"S01\", which no rule makes"},
        BadSource{kWithoutAnonymous.c_str(),
                  "t.grammar:1: the fragment analysis links its pieces with the anonymous symbol "
                  "15000, but the grammar has no anonymous symbol"},
        BadSource{"rule NP -> N\nrule GLOM -> NP\n",
                  "t.grammar:2: \"GLOM\" belongs to the fragment analysis; no rule may make or "
                  "join it"},
        BadSource{"rule S -> GLOMTOP\n",
                  "t.grammar:1: \"GLOMTOP\" belongs to the fragment analysis; no rule may make "
                  "or join it"},
        BadSource{"rule NP -> NP RAWWORDS\n",
                  "t.grammar:1: \"RAWWORDS\" belongs to the fragment analysis; no rule may make "
                  "or join it"},
        // duplicates and malformed lines
        BadSource{"name a b a\n", "t.grammar:1: value name \"a\" is given twice"},
        BadSource{"split 0 \"x offset 0\n", "t.grammar:1: quoted text is not closed"},
        BadSource{"include \"x.grammar\"\n",
                  "t.grammar:1: cannot read included file \"x.grammar\""}));

TEST(GrammarSourceCompilerTest, IncludesResolveBesideTheirFileAndReportTheirOwnLines) {
  const auto loader = FilesOf({
      {"top/a.grammar", "include \"inner/b.grammar\"\n"},
      {"top/inner/b.grammar", "\nrule NP -> NOPE\n"},
      {"top/loop.grammar", "include \"loop.grammar\"\n"},
  });
  auto message = [&](std::string_view text) {
    try {
      CompileGrammarSource("top/main.grammar", text, loader);
    } catch (const GrammarSourceError& e) {
      return std::string(e.what());
    }
    return std::string("compiled");
  };
  EXPECT_EQ(message("include \"a.grammar\"\n"),
            "top/inner/b.grammar:2: unknown grammar symbol \"NOPE\"");
  // The fault comes from inside loop.grammar: the main text may include it once, and its own
  // include then meets a file that is still open.
  EXPECT_EQ(message("include \"loop.grammar\"\n"),
            "top/loop.grammar:1: include of \"top/loop.grammar\" loops back to a file that "
            "includes it");
  // The paths hold, in turn, "..", a leading slash, "." and an empty part between two slashes. The
  // fault is about the form of the path, so it names the including line and not a file that could
  // not be read.
  for (const char* path : {"../a.grammar", "/etc/passwd", "./a.grammar", "inner//b.grammar"}) {
    EXPECT_EQ(message("include \"" + std::string(path) + "\"\n"),
              "top/main.grammar:1: include path \"" + std::string(path) +
                  "\" must be relative, with no \".\", \"..\" or empty parts");
  }
}

// Transfer layouts the compiler would not make are refused; anonymous symbols used only by
// synthesis records keep their codes.
TEST(GrammarSourceCompilerTest, DumperWritesTransferLayoutsTheCompilerMakes) {
  // The parameter is a plain function pointer, which lambdas without captures convert to. It
  // alters the built tables before the builder takes them. Build stands outside the try block, so
  // a result other than "dumped" comes from the dump or from compiling it.
  auto dump = [](void (*change)(TransferTables&)) {
    TransferTablesBuilder tables;
    // The condition becomes item 0 and the action item 1, which the cases below rely on.
    tables.Rule().Term().Condition(1, "N").Action(13, "X");
    tables.Synthesis(2, {{0, 22, {}, 0}, {0, 0, {}, 0}});
    // The symbols 15000 to 15002 occur in no rule, so the dump must declare them itself for the
    // codes to come back the same.
    tables.Synthesis(3, {{15001, 22, {{15002, 0, 21, 0}}, 0}, {0, 0, {}, 0}}, {{1, 15000}});
    TransferTables built = tables.Build();
    change(built);
    GrammarBuilder b;
    b.AddRule({.result = "NP", .left = "N"});
    b.SetTransferTables(std::move(built));
    const auto grammar = b.Build();
    try {
      const std::string source = DumpGrammarSource(*grammar);
      EXPECT_EQ(CompileGrammarSourceToImage("d.grammar", source), Image(*grammar)) << source;
      return std::string("dumped");
    } catch (const GrammarLoadError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(dump([](TransferTables&) {}), "dumped");
  // Element 0 belongs to record 2, so record 3 starting there would share its elements. The source
  // gives each record a run of its own.
  EXPECT_THAT(dump([](TransferTables& t) { t.synthesisRules[3].firstElement = 0; }),
              HasSubstr("shares or skips elements or pairs"));
  EXPECT_THAT(dump([](TransferTables& t) { t.mainRules.items[1].flags |= 0x10; }),
              HasSubstr("has an action the source cannot say"));
  // The second mask knows 1 for singular and 2 for plural, so 4 has no word in the source.
  EXPECT_THAT(dump([](TransferTables& t) { t.mainRules.rules[0].maskB = 4; }),
              HasSubstr("has unknown mask bits"));
  // The source accepts element class 0 or 21 to 29; 30 is one past that.
  EXPECT_THAT(dump([](TransferTables& t) { t.elements[0].elementClass = 30; }),
              HasSubstr("agreement bits the source cannot say"));
  // A record's weight and line are its transfer code's prior (here none), never a value of their
  // own.
  EXPECT_THAT(
      dump([](TransferTables& t) { t.synthesisRules[2].weight = -94; }),
      HasSubstr("synthesis record 2 holds weight -94 line 0, not the prior of its transfer code"));
  // An empty record after code 3 comes from no statement and no prior, so compiling the dump would
  // give a shorter table.
  EXPECT_THAT(dump([](TransferTables& t) { t.synthesisRules.emplace_back(); }),
              HasSubstr("does not end at its last record"));
}

TEST(GrammarSourceCompilerTest, DumperRefusesWhatTheLanguageCannotSay) {
  GrammarBuilder builder = grammar_fixture::TinyGrammar();
  // The operation word is given raw, as 0x5000, because no instruction of the source gives it.
  builder.AddRule({.result = "NP", .left = "PREP", .operations = {0x5000}});
  EXPECT_THROW(DumpGrammarSource(*builder.Build()), GrammarLoadError);

  // Scoring tables that no statement can give.
  auto refused = [](void (*change)(GrammarContents&)) {
    GrammarBuilder b = grammar_fixture::TinyGrammar();
    b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .transferCode = 2});
    b.SetRuleProbability(2, 7, -94).AddCoreSemanticClasses();
    GrammarContents contents = b.Contents();
    change(contents);
    // Create stands outside the try block, so its refusal would fail the test: the tables changed
    // here are ones it accepts and the dumper alone turns down.
    const auto grammar = GrammarTables::Create(std::move(contents));
    try {
      DumpGrammarSource(*grammar);
      return std::string("dumped");
    } catch (const GrammarLoadError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(refused([](GrammarContents&) {}), "dumped");
  // Code 1 lies inside the table but no rule uses it, so no "prior" line could carry the value.
  EXPECT_THAT(refused([](GrammarContents& c) { c.ruleProbabilities[1].logProbability = -5; }),
              HasSubstr("the prior of transfer code 1 belongs to no rule"));
  EXPECT_THAT(refused([](GrammarContents& c) { c.dialogTable.push_back({8, -5, "dialog"}); }),
              HasSubstr("dialog record line 8 has no rule prior"));
  EXPECT_THAT(refused([](GrammarContents& c) { c.dialogTable.push_back({7, -5, "other"}); }),
              HasSubstr("dialog record name \"other\""));
  EXPECT_THAT(refused([](GrammarContents& c) {
                // A flag table of zeros marks no rule. Source without "comma-list" gives no table
                // at all, so the round trip would lose it.
                c.commaListRuleFlags.assign(c.rules.size(), 0);
              }),
              HasSubstr("hold no marked rule"));
  // "semantic-classes core" is the single form the source has, so a table that differs in one
  // value cannot be written.
  EXPECT_THAT(refused([](GrammarContents& c) { c.semanticAncestors[3].specificity += 1.0f; }),
              HasSubstr("not the engine's semantic categories"));
}

}  // namespace
