// The sentence trace as text: the rules that applied named by their grammar lines, the trees
// after the passes, and what the rules-only trace leaves out.
#include "translator/trace/SentenceTraceWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "grammar/TransferTablesBuilder.h"
#include "support/ParseTreeNotation.h"
#include "tests/translator/transfer/TransferFixtures.h"
#include "translator/transfer/TreeRules.h"

namespace {

// Main rule 0 makes every noun "casas"; rule 1 never applies; the first table has rule 0 alone.
TransferTables Tables() {
  TransferTablesBuilder builder;
  builder.Rule().Term().Condition(1, "N").Action(13, "casas");
  builder.Rule().Term().Condition(1, "NOSUCH").Action(13, "X");
  return builder.Build();
}

std::shared_ptr<const GrammarLineMap> Lines() {
  auto map = std::make_shared<GrammarLineMap>();
  map->files = {"nominal/plurals.grammar"};
  map->mainRules = {{0, 12, "nouns=house"}, {0, 20, ""}};
  return map;
}

// One sentence through the writer: the main rules with the trace, the pass, the Spanish.
std::string TraceOf(TraceDetail detail, std::shared_ptr<const GrammarLineMap> lines) {
  std::ostringstream out;
  SentenceTraceWriter writer(out, detail, std::move(lines));
  const TransferTables tables = Tables();
  OwnedParseTree tree = ParseTreeFromNotation(R"(NP(ART"los" N"casa"))");
  TreeRuleSettings settings;
  settings.trace = &writer;
  ApplyTreeRules(tables, tables.mainRules, tree.get(), kNoTreeRuleLimit, settings);
  writer.PassDone("main tree rules", *tree);
  writer.PassDone("nothing", *tree);
  writer.Generated("Las casas.");
  const std::vector<TokenId> none;
  const std::vector<AlternateRecord> pieces;
  writer.SentenceDone({SentenceOutcome::kParsedWhole, none, none, pieces, nullptr});
  return out.str();
}

TEST(SentenceTraceWriterTest, NamesEachRuleThatAppliedByItsGrammarLine) {
  EXPECT_EQ(TraceOf(TraceDetail::kFull, Lines()),
            "== sentence 1 (parsed whole): \n"
            "  rule main 0 nominal/plurals.grammar:12 (nouns=house) at N \"casa\"\n"
            "after main tree rules:\n"
            "  NP\n"
            "    ART \"los\"\n"
            "    N \"casas\"\n"
            "after nothing: no change\n"
            "Spanish: Las casas.\n"
            "output: \n");
}

TEST(SentenceTraceWriterTest, TheRulesOnlyTraceKeepsTheRulesAlone) {
  EXPECT_EQ(TraceOf(TraceDetail::kRulesOnly, nullptr),
            "== sentence 1 (parsed whole): \n"
            "  rule main 0 (no line map) at N \"casa\"\n");
}

TEST(SentenceTraceWriterTest, TreesShowTextsFeaturesAndTransferCodesInUtf8) {
  OwnedParseTree tree = ParseTreeFromNotation("S(NP(N\"ni\xF1o\") #15003)");
  At(tree.get(), {0})->features = "NMS0";
  At(tree.get(), {0})->transferCode = 12;
  EXPECT_EQ(DescribeParseTree(*tree, 1),
            "  S\n"
            "    NP [NMS0] t12\n"
            "      N \"niño\"\n"
            "    ~15003\n");
}

// A sentence the core never reached (the end of the input) leaves no trace.
TEST(SentenceTraceWriterTest, SentencesWithoutWordsOrTraceAreLeftOut) {
  std::ostringstream out;
  SentenceTraceWriter writer(out, TraceDetail::kFull, nullptr);
  const std::vector<TokenId> none;
  const std::vector<AlternateRecord> pieces;
  writer.SentenceDone({SentenceOutcome::kUntranslated, none, none, pieces, nullptr});
  EXPECT_EQ(out.str(), "");
}

}  // namespace
