// The sentence driver in the translator chain, behind the real English front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"

namespace {

// A chain over one text whose driver translates every sentence to "Hola." unless it must not.
struct TranslatingChain {
  explicit TranslatingChain(const std::u16string& text)
      : source("source", &log, {{TokenKind::Word, text}}),
        terminal("terminal", &log),
        chain(&source, &terminal, DecorePrefs{}) {
    terminal.SetTokenTextStore(chain.GetTokenTextStore());
    driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator());
    driver->SetCoreSteps(&steps);
    steps.target = "Hola.";
  }

  std::u16string Joined() const {
    std::u16string joined;
    for (const std::u16string& text : terminal.texts) joined += text;
    return joined;
  }

  std::vector<TokenId> SentenceEnds() const {
    std::vector<TokenId> ends;
    for (TokenId token : terminal.tokens)
      if (GetTokenKind(token) == TokenKind::EndOfSentence) ends.push_back(token);
    return ends;
  }

  std::optional<std::vector<AlternateRecord>> AlternatesOf(TokenId end) {
    std::vector<AlternateRecord> records;
    if (!chain.GetAlternates()->Lookup(GetTokenSerial(end), records)) return std::nullopt;
    return records;
  }

  CallLog log;
  ListSource source;
  CollectingTerminalConsumer terminal;
  BasicTranslator chain;
  EtoJTranslator* driver;
  ScriptedCoreSteps steps;
};

std::u16string Words(int n) {
  std::u16string text;
  for (int i = 0; i < n; ++i) text += i == 0 ? u"w" : u" w";
  return text + u".";
}

TEST(DriverInChain, TheDefaultDriverTranslatesSentences) {
  TranslatingChain run(u"Cats sleep.");
  run.chain.Run();
  EXPECT_EQ(run.Joined(), u"Hola.");
  ASSERT_EQ(run.SentenceEnds().size(), 1u);
  EXPECT_TRUE(run.AlternatesOf(run.SentenceEnds()[0]));
}

TEST(DriverInChain, UntranslatableSentencesPassThroughIntact) {
  const std::u16string tooLong = u"The" + std::u16string(70000, u' ') + u"cat sat.";
  const std::u16string text = Words(121) + u" " + tooLong;
  TranslatingChain run(text);
  run.chain.Run();
  EXPECT_EQ(run.Joined(), text);
  EXPECT_TRUE(run.steps.calls.empty());
  ASSERT_FALSE(run.SentenceEnds().empty());
  for (TokenId end : run.SentenceEnds()) {
    const auto alternates = run.AlternatesOf(end);
    ASSERT_TRUE(alternates);
    EXPECT_TRUE(alternates->empty());
  }
}

TEST(DriverInChain, WithoutAParserTheOutputIsTheInput) {
  const std::u16string text = u"  The cat sat.\n\nIt ran away!  Did it?\tYes";
  TranslatingChain run(text);
  run.driver->SetCoreSteps(&DefaultSentenceCoreSteps());
  run.chain.Run();
  EXPECT_EQ(run.Joined(), text);
}

TEST(DriverInChain, AnalysisOnlyEmitsNothingExtra) {
  TranslatingChain run(u"  Cats sleep. Dogs bark.");
  run.driver->SetAnalysisOnly(1);
  run.chain.Run();
  EXPECT_TRUE(run.steps.calls.empty());
  for (const std::u16string& text : run.terminal.texts)
    EXPECT_EQ(text.find_first_not_of(u' '), std::u16string::npos) << "not a blank: " << text.size();
}

}  // namespace
