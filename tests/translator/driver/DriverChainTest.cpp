// The sentence driver in the translator chain, behind the real English front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"

namespace {

// A chain over one text whose driver knows every word and translates every sentence to "Hola."
// unless it must not.
struct TranslatingChain {
  // The setup order matters: the terminal needs the store of a finished chain, and the driver
  // needs its steps before the chain runs.
  explicit TranslatingChain(const std::u16string& text)
      : source("source", &log, {{TokenKind::Word, text}}),
        terminal("terminal", &log),
        chain(&source, &terminal, DecorePrefs{}) {
    terminal.SetTokenTextStore(chain.GetTokenTextStore());
    chain.SetCoreTranslator(&spy);
    driver = &spy;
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

  // An empty result means that nothing was recorded under the serial of this end token, which
  // differs from a record with no alternates in it.
  std::optional<std::vector<AlternateRecord>> AlternatesOf(TokenId end) {
    std::vector<AlternateRecord> records;
    if (!chain.GetAlternates()->Lookup(GetTokenSerial(end), records)) return std::nullopt;
    return records;
  }

  // Members are initialised in this order, not in that of the constructor's list: the log has to
  // come before the source and terminal that point to it, and both before the chain.
  CallLog log;
  ListSource source;
  CollectingTerminalConsumer terminal;
  SpyDriver spy;
  BasicTranslator chain;
  EtoJTranslator* driver;
  ScriptedCoreSteps steps;
};

// Gives n one-letter words with single blanks between them and a full stop, so Words(3) is "w w
// w."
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

TEST(DriverInChain, OverLongSentencesAreTranslatedInPiecesAndLoseNothing) {
  // 121 words; then a sentence whose 70,000 blanks go past the 16-bit word offsets.
  const std::u16string blanks(70000, u' ');
  TranslatingChain run(Words(121) + u" The" + blanks + u"cat sat.");
  run.chain.Run();
  // Three pieces of the first sentence and the "The" of the second give four translations. The
  // blanks pass through untouched, and "cat sat." gives the fifth.
  EXPECT_EQ(run.Joined(), u"Hola. Hola. Hola. Hola." + blanks + u"Hola.");
  const std::vector<TokenId> ends = run.SentenceEnds();
  // Pieces do not get sentence ends of their own: five translated pieces still close with two
  // ends, each with its alternates recorded.
  ASSERT_EQ(ends.size(), 2u);
  for (TokenId end : ends) EXPECT_TRUE(run.AlternatesOf(end));
  const std::vector<SentenceWarning>& warnings = run.chain.GetErrorReport()->Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].cause,
            "sentence translated in 3 pieces: the sentence has 121 words, more than 120");
  // "The", the blanks (two runs that act as tabs) and "cat sat." with its line end.
  EXPECT_EQ(warnings[1].cause,
            "sentence translated in 2 pieces: the sentence has 70012 characters, more than 65535");
}

TEST(DriverInChain, WithoutAParserTheOutputIsTheInput) {
  const std::u16string text = u"  The cat sat.\n\nIt ran away!  Did it?\tYes";
  TranslatingChain run(text);
  // Replaces the scripted steps, so nothing yields "Hola." and tabs, blank lines and double blanks
  // must all survive.
  run.driver->SetCoreSteps(&DefaultSentenceCoreSteps());
  run.chain.Run();
  EXPECT_EQ(run.Joined(), text);
}

TEST(DriverInChain, AnalysisOnlyEmitsNothingExtra) {
  TranslatingChain run(u"  Cats sleep. Dogs bark.");
  run.driver->SetAnalysisOnly(1);
  run.chain.Run();
  // The core steps are not called at all in this mode, and only the blanks between sentences may
  // reach the terminal. An empty text also passes the check below.
  EXPECT_TRUE(run.steps.calls.empty());
  for (const std::u16string& text : run.terminal.texts)
    EXPECT_EQ(text.find_first_not_of(u' '), std::u16string::npos) << "not a blank: " << text.size();
}

}  // namespace
