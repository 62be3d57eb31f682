// The grammar compiled at build time is embedded, loads, and equals the fixture it was written
// from.
#include <gtest/gtest.h>

#include <vector>

#include "grammar/GrammarFixture.h"
#include "grammar/GrammarImage.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "grammar/source/GrammarDumper.h"
#include "grammar/source/GrammarSourceCompiler.h"

namespace {

TEST(BuiltInGrammarTest, TheEmbeddedImageIsTheSmallFixtureGrammar) {
  const auto image = BuiltInGrammarImage();
  const std::vector<uint8_t> bytes(image.begin(), image.end());
  EXPECT_EQ(bytes, WriteGrammarImage(*grammar_fixture::SmallGrammar().Build()));
}

TEST(BuiltInGrammarTest, LoadsAndDumpsBackToTheSameImage) {
  const auto grammar = LoadBuiltInGrammar();
  ASSERT_GT(grammar->Rules().size(), 1u);
  const auto image = BuiltInGrammarImage();
  EXPECT_EQ(CompileGrammarSourceToImage("dump.grammar", DumpGrammarSource(*grammar)),
            std::vector<uint8_t>(image.begin(), image.end()));
}

}  // namespace
