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

}  // namespace
