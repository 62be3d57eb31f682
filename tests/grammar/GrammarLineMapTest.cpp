// The line map of a grammar's tree rules: what the compiler notes for each rule, its text form,
// and the maps it refuses.
#include "grammar/GrammarLineMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "grammar/GrammarLoadError.h"
#include "grammar/source/GrammarSourceCompiler.h"

namespace {

// The returned loader keeps its own copy of the map, so it may outlive the argument. A name that
// is not in the map gives nullopt, which the compiler takes as a file it cannot read.
GrammarSourceLoader FilesOf(std::map<std::string, std::string> files) {
  return [files](const std::string& name) -> std::optional<std::string> {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

// Rules of both tables, interleaved, in two files; a set of words with a blank and an accent.
constexpr const char* kTop = R"(condition english 14
condition spanish 13
set verbs = "be at" está
rule NP -> N
tree main
  term
  if english a
include "rules/more.grammar"
tree main
  term
  if english in verbs
  if spanish in verbs
)";

constexpr const char* kMore = R"(# More rules.
tree first
  term
  if english b
tree main
  term
  if english c
)";

TEST(GrammarLineMapTest, NamesEachRuleByFileLineAndTheWordsOfItsSets) {
  GrammarCompileNotes notes;
  const std::vector<uint8_t> image = CompileGrammarSourceToImage(
      "g/top.grammar", kTop,
      FilesOf({{"g/rules/more.grammar", kMore}}), &notes);
  GrammarLineMap expected;
  // Paths are kept relative to the top file's directory, so "g/" is gone, and a rule names its
  // file by its place in this list.
  expected.files = {"top.grammar", "rules/more.grammar"};
  expected.firstRules = {{1, 2, ""}};
  // Rules are listed in the order they are compiled: the included file's rule stands between those
  // of the top file. The last tree rule tests the set verbs twice but takes the same word in both
  // tests, so it gives two rules, not four. A choice with a blank is quoted as a whole.
  expected.mainRules = {{0, 5, ""},
                        {1, 5, ""},
                        {0, 9, "\"verbs=be at\""},
                        {0, 9, "verbs=está"}};
  expected.imageDigest = GrammarImageDigest(image);
  EXPECT_EQ(notes.lineMap, expected);
  EXPECT_EQ(notes.lineMap.Describe(/*firstTable=*/false, 3), "top.grammar:9 (verbs=está)");
  EXPECT_EQ(notes.lineMap.Describe(/*firstTable=*/true, 0), "rules/more.grammar:2");
  // The first table holds one rule, so index 1 is past its end and gives an empty text, not an
  // error.
  EXPECT_EQ(notes.lineMap.Describe(/*firstTable=*/true, 1), "");

  const std::string text = WriteGrammarLineMap(notes.lineMap);
  EXPECT_EQ(text, "grammar-line-map 1\nimage " + expected.imageDigest +
                      "\nfile top.grammar\nfile rules/more.grammar\nfirst 1\n1 2\nmain 4\n0 5\n"
                      "1 5\n0 9 \"verbs=be at\"\n0 9 verbs=está\n");
  EXPECT_EQ(ReadGrammarLineMap(text), notes.lineMap);
}

TEST(GrammarLineMapTest, TheDigestTellsImagesApart) {
  const std::vector<uint8_t> a{1, 2, 3};
  const std::vector<uint8_t> b{1, 2, 4};
  EXPECT_EQ(GrammarImageDigest(a).size(), 16u);
  EXPECT_NE(GrammarImageDigest(a), GrammarImageDigest(b));
  EXPECT_EQ(GrammarImageDigest({}), "cbf29ce484222325");
}

TEST(GrammarLineMapTest, RefusesWhatIsNoMapSayingWhere) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string head = "grammar-line-map 1\nimage -\nfile a.grammar\n";
  const Case cases[] = {
      {"", "grammar: line map: it ends before line 1"},
      {"grammar-line-map 2\n", "grammar: line map, line 1: not a grammar line map (no "
                               "\"grammar-line-map 1\")"},
      {"grammar-line-map 1\nfirst 0\n",
       "grammar: line map, line 2: expected \"image ...\", not \"first 0\""},
      {head + "first 1\n", "grammar: line map: it ends before line 5"},
      {head + "first 1\n1 3\nmain 0\n",
       "grammar: line map, line 5: \"1\" is not a number from 0 to 0"},
      {head + "first 1\n0\nmain 0\n", "grammar: line map, line 5: expected \"FILE LINE [CHOICE]\""},
      {head + "first 0\nmain x\n", "grammar: line map, line 5: \"x\" is not a number from 0 to 65535"},
      {head + "first 0\nmain 0\nmore\n", "grammar: line map, line 6: text after the main table's rules"},
      {"grammar-line-map 1\nimage -\nfirst 1\n0 1\nmain 0\n",
       "grammar: line map, line 4: a rule names a file, but the map lists none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadGrammarLineMap(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const GrammarLoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
