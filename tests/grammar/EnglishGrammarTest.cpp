// The English grammar source compiles, and its rules take every part of speech that the core
// lexicon gives its words, so that lexicon and grammar do not drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "core/GrammarSymbolNames.h"
#include "core/SemanticCategoryTable.h"
#include "grammar/GrammarBuilder.h"
#include "grammar/GrammarTables.h"
#include "grammar/source/GrammarSourceCompiler.h"

namespace {

const std::string kGrammar = ENGINE_SOURCE_DIR "/resources/grammar/english/english.grammar";
const std::string kLexicon = ENGINE_SOURCE_DIR "/resources/dictionary/core-lexicon.dsrc";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<const GrammarTables> Compile() {
  return CompileGrammarSource(kGrammar, ReadFile(kGrammar), GrammarSourceFiles());
}

TEST(EnglishGrammarTest, CompilesWithTheSentenceAsItsTop) {
  const auto grammar = Compile();
  bool sentenceWithFinalPeriod = false;
  for (const GrammarRule& rule : grammar->Rules())
    sentenceWithFinalPeriod = sentenceWithFinalPeriod ||
                              (rule.resultSymbol == FindGrammarSymbol("S") &&
                               rule.leftSymbol == FindGrammarSymbol("S0") && rule.rightSymbol == FindGrammarSymbol("PRD"));
  EXPECT_TRUE(sentenceWithFinalPeriod);
  const auto inClass = [&](int number, const char* name) {
    for (const SymbolClassEntry& entry : grammar->SymbolClasses().Entries(number))
      if (entry.symbol == FindGrammarSymbol(name)) return true;
    return false;
  };
  EXPECT_TRUE(inClass(18, "PRN"));
  EXPECT_TRUE(inClass(37, "BE"));
  EXPECT_TRUE(inClass(26, "PP"));
  EXPECT_FALSE(inClass(26, "NP"));
}

TEST(EnglishGrammarTest, RulesTakeEveryPartOfSpeechOfTheCoreLexicon) {
  const auto grammar = Compile();
  std::set<int> parts;
  for (const GrammarRule& rule : grammar->Rules()) {
    parts.insert(rule.leftSymbol);
    parts.insert(rule.rightSymbol);
  }
  // Signs that no rule joins yet: sentences holding them are translated as fragments.
  const std::set<std::string> fragmentsOnly = {"MATHSYMBOL", "PLUS",  "HYPHEN",    "VERSUS",  "TABTAB",
                                               "SLASH",      "PLUSand", "MinusHyph", "BULLET", "APOSTRO"};
  const std::string lexicon = ReadFile(kLexicon);
  ASSERT_FALSE(lexicon.empty());
  const std::regex posLine(R"re(\n  pos "([^"]+)")re");
  std::set<std::string> missing;
  for (std::sregex_iterator it(lexicon.begin(), lexicon.end(), posLine), end; it != end; ++it) {
    const std::string symbol = (*it)[1];
    if (!fragmentsOnly.count(symbol) && !parts.count(FindGrammarSymbol(symbol))) missing.insert(symbol);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The whole sentence is "S" variant 0, and it takes in the final mark and the line-break word
// that sentence preparation leaves at its end.
TEST(EnglishGrammarTest, TheSentenceTakesItsFinalMarkAndTheLineBreak) {
  const auto grammar = Compile();
  const auto endsSentence = [&](const char* last) {
    for (const GrammarRule& rule : grammar->Rules()) {
      if (rule.resultSymbol == FindGrammarSymbol("S") && (rule.flags & 1) == 0 &&
          rule.rightSymbol == FindGrammarSymbol(last))
        return true;
    }
    return false;
  };
  for (const char* last : {"PRD", "QMARK", "EXMRK", "EOSMARK"})
    EXPECT_TRUE(endsSentence(last)) << last;
}

// The classes that the translation steps test by number hold the phrase symbols they look for;
// the classes that the high-level parts of speech reach by name stay empty.
TEST(EnglishGrammarTest, SymbolClassesTheStepsTestByNumber) {
  const auto grammar = Compile();
  const auto inClass = [&](int number, const char* name) {
    for (const SymbolClassEntry& entry : grammar->SymbolClasses().Entries(number))
      if (entry.symbol == FindGrammarSymbol(name)) return true;
    return false;
  };
  const std::pair<int, const char*> members[] = {
      {12, "NP"}, {12, "N"},  {18, "N"},  {18, "PRN"},  {19, "VT01"}, {20, "ADJ"}, {21, "ADV"},
      {22, "N"},  {22, "NP"}, {23, "VP"}, {24, "ADJP"}, {25, "ADVP"}, {26, "PP"},  {37, "BE"}};
  for (const auto& [number, name] : members)
    EXPECT_TRUE(inClass(number, name)) << number << " " << name;
  for (const int number : {0, 11, 32, 33, 34, 35, 36})
    EXPECT_TRUE(grammar->SymbolClasses().Entries(number).empty()) << number;
}

// The semantic classes are the engine's categories, with every ancestor and weight; the
// restrictions and the dictionary's labels read the same table.
TEST(EnglishGrammarTest, SemanticClassesAreTheEnginesCategories) {
  const auto grammar = Compile();
  const GrammarContents& contents = grammar->Contents();
  const GrammarContents core = GrammarBuilder().AddCoreSemanticClasses().Contents();
  ASSERT_EQ(contents.semanticClasses.size(), size_t{kSemanticCategoryCount});
  EXPECT_EQ(contents.semanticClasses, core.semanticClasses);
  EXPECT_EQ(contents.semanticDepths, core.semanticDepths);
  EXPECT_EQ(contents.semanticAncestors, core.semanticAncestors);

  const auto codeOf = [&](std::string_view name) {
    for (size_t code = 0; code < contents.semanticClasses.size(); ++code)
      if (contents.semanticClasses[code].name == name) return code;
    return size_t{0};
  };
  const SemanticClassRow& vehicle = contents.semanticClasses.at(codeOf("vehicle"));
  std::set<std::string> ancestors;
  for (uint16_t i = 0; i < vehicle.ancestorCount; ++i) {
    const SemanticAncestorEntry& entry = contents.semanticAncestors.at(vehicle.firstAncestor + i);
    if (entry.flag == 0) ancestors.insert(contents.semanticClasses.at(entry.ancestor).name);
  }
  for (const char* name : {"vehicle", "artifact", "entity", "inanimate", "all"})
    EXPECT_TRUE(ancestors.count(name)) << name;
}

}  // namespace
