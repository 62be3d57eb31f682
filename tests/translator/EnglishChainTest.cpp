// The translator chain over the real English stages: source text in, word tokens out, and
// sentences recorded for the driver.
#include "translator/BasicTranslator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChainSpies.h"
#include "TestDictionaries.h"
#include "core/pipeline/TokenKind.h"
#include "english/EnglishSentenceEnder.h"
#include "support/PipelineSpies.h"
#include "support/TokenStreamDump.h"
#include "translator/CoreTranslator.h"

namespace {

// What is left of a run once its chain is gone: the tokens with kind and text, and the texts
// strung together.
struct ChainRun {
  std::string dump;
  std::u16string joined;
};

ChainRun RunChainOver(std::vector<std::pair<int, std::u16string>> items) {
  CallLog log;
  ListSource source("source", &log, std::move(items));
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, DecorePrefs{});
  // The terminal looks up token texts in this store, so it must get the chain's own store before
  // the run starts.
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  chain.ApplySettingsAndRun();
  ChainRun run;
  // The dump needs the chain's text store and is therefore made while the chain is still alive;
  // the result holds plain strings only.
  run.dump = DumpTokens(terminal.tokens, *chain.GetTokenTextStore());
  for (const std::u16string& text : terminal.texts) run.joined += text;
  return run;
}

TEST(EnglishChain, TheStagesCutTheSourceTextAndSplitMeasureUnits) {
  // The source cuts the text at odd places, with several words in one token. The tokenizer has to
  // cut it again, and the splitter then parts "12mph" into a number and a word.
  const ChainRun run = RunChainOver({{TokenKind::Word, u"Go 12mph"}, {TokenKind::Word, u" now\n"}});
  EXPECT_EQ(run.joined, u"Go 12mph now\n") << "the driver's stand-in changes nothing";
  EXPECT_NE(run.dump.find("Word:Go|Space: |Number:12|Word:mph|Space: |Word:now"),
            std::string::npos)
      << run.dump;
  // The dump separates tokens with a bar, so the part after the last bar is the final token.
  EXPECT_EQ(run.dump.substr(run.dump.rfind('|') + 1), "EOF");
}

TEST(EnglishChain, TheRetrieverRecordsEachSentenceUnderItsEnd) {
  CallLog log;
  // Each sentence arrives as a single word token followed by an end token from the source itself,
  // so the number of ends is fixed at two.
  ListSource source("source", &log,
                    {{TokenKind::Word, u"One two."}, {TokenKind::EndOfSentence, u""},
                     {TokenKind::Word, u" Three."}, {TokenKind::EndOfSentence, u""}});
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, DecorePrefs{});
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  chain.Run();

  std::vector<TokenId> ends;
  for (TokenId token : terminal.tokens) {
    if (GetTokenKind(token) == TokenKind::EndOfSentence) ends.push_back(token);
  }
  // The code below indexes both ends, so a wrong count must stop the test here.
  ASSERT_EQ(ends.size(), 2u);
  std::vector<TokenId> first;
  // A sentence is looked up by its end token, and the recorded list includes that end token as its
  // last entry.
  ASSERT_TRUE(chain.GetSentenceTokens()->GetComponents(ends[0], first));
  EXPECT_EQ(DumpTokens(first, *chain.GetTokenTextStore()),
            "Word:One|Space: |Word:two|Period:.|EndOfSentence:");
  std::vector<TokenId> second;
  ASSERT_TRUE(chain.GetSentenceTokens()->GetComponents(ends[1], second));
  EXPECT_EQ(second.back(), ends[1]);
}

TEST(EnglishChain, TheFinderRecordsListPeriodsInTheChainsMarkedTokens) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, u"1. Introduction\n"}});
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, DecorePrefs{});
  chain.Run();

  std::vector<TokenId> periods;
  for (TokenId token : terminal.tokens) {
    if (GetTokenKind(token) == TokenKind::Period) periods.push_back(token);
  }
  ASSERT_EQ(periods.size(), 1u);
  // The period after the list number "1" is the only one in the text. The set holds token serials,
  // not whole ids, hence the conversion.
  EXPECT_EQ(*chain.GetMarkedTokens(), std::set<uint32_t>{GetTokenSerial(periods[0])});
}

// A plain ender in the finder's place, as a job translator puts one there, that keeps what the
// chain gives it.
class SettingsSpyEnder : public EnglishSentenceEnder {
public:
  // Keeps a copy and does not call the base class, so the ender itself runs without the
  // dictionaries; the test looks only at what was handed over.
  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) override {
    received = dictionaries;
    ++calls;
  }
  std::vector<Dictionary_EX> received;
  int calls = 0;
};

TEST(EnglishChain, APlainEnderInTheFindersPlaceGetsTheJobsDictionaries) {
  DecorePrefs prefs;
  prefs.dictionaries = NumberedDictionaries({1, 200});
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, u"Plain text\n"}});
  CollectingTerminalConsumer terminal("terminal", &log);
  // SpyChain makes the stage setters public, which the test needs in order to replace the finder.
  // With insertion off its hooks return their upstream unchanged and add no stage.
  SpyChain chain(&source, &terminal, prefs, &log, /*insertAtHooks=*/false);
  auto* ender = new SettingsSpyEnder();
  // The chain owns the ender from here on. The raw pointer is kept for the checks below and is
  // good only while the chain lives.
  chain.SetSentenceEndFinder(ender, /*owned=*/true);
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  chain.Run();

  EXPECT_EQ(ender->calls, 1);
  ASSERT_EQ(ender->received.size(), 2u);
  // Equal representation pointers show that the ender got the job's own dictionary data, not a
  // rebuilt dictionary with the same number.
  EXPECT_EQ(ender->received[1].GetSharedRep(), prefs.dictionaries[1].GetSharedRep());
  std::u16string joined;
  for (const std::u16string& text : terminal.texts) joined += text;
  EXPECT_EQ(joined, u"Plain text\n");
}

}  // namespace
