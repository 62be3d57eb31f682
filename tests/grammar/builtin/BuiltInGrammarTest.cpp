// The grammar compiled at build time is embedded, loads, and is the English grammar's top source
// file compiled as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "grammar/GrammarImage.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "grammar/source/GrammarDumper.h"
#include "grammar/source/GrammarSourceCompiler.h"

namespace {

TEST(BuiltInGrammarTest, TheEmbeddedImageIsTheTopSourceFileCompiled) {
  const std::string top = ENGINE_GRAMMAR_SOURCE;
  std::ifstream in(top, std::ios::binary);
  ASSERT_TRUE(in) << top;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto image = BuiltInGrammarImage();
  EXPECT_EQ(CompileGrammarSourceToImage(top, text, GrammarSourceFiles()),
            std::vector<uint8_t>(image.begin(), image.end()));
}

TEST(BuiltInGrammarTest, LoadsAndDumpsBackToTheSameImage) {
  const auto grammar = LoadBuiltInGrammar();
  ASSERT_GT(grammar->Rules().size(), 1u);
  const auto image = BuiltInGrammarImage();
  EXPECT_EQ(CompileGrammarSourceToImage("dump.grammar", DumpGrammarSource(*grammar)),
            std::vector<uint8_t>(image.begin(), image.end()));
}

}  // namespace
