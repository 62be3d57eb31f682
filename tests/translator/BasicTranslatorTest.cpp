// The translator chain: wiring through the four hooks, the run loop, stage replacement,
// settings handed to the driver, and destruction.
#include "translator/BasicTranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChainSpies.h"
#include "TestDictionaries.h"
#include "core/pipeline/TokenKind.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "translator/PassThroughCoreTranslator.h"

namespace {

// Ten tokens, with the double space kept as one. The end-of-input token follows them, so a full
// run moves eleven, the number the pull and consume counts below rely on.
std::vector<std::pair<int, std::u16string>> SampleText() {
  return {{TokenKind::Word, u"The"},     {TokenKind::Space, u" "}, {TokenKind::Word, u"cat"},
          {TokenKind::Period, u"."},     {TokenKind::Space, u"  "}, {TokenKind::Word, u"It"},
          {TokenKind::Space, u" "},      {TokenKind::Word, u"sat"}, {TokenKind::Period, u"."},
          {TokenKind::Newline, u"\n"}};
}

std::u16string Joined(const std::vector<std::u16string>& texts) {
  std::u16string all;
  for (const std::u16string& text : texts) all += text;
  return all;
}

TEST(BasicTranslator, AChainWithAPassThroughDriverReproducesItsInput) {
  CallLog log;
  ListSource source("source", &log, SampleText());
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, DecorePrefs{});
  chain.SetCoreTranslator(new PassThroughCoreTranslator());  // not owned: leaked unless freed
  // Declared after the chain, so the driver is freed before the chain is destroyed. The chain's
  // destructor must therefore leave a driver it does not own alone.
  std::unique_ptr<CoreTranslator> driver(chain.GetCoreTranslator());
  // The terminal stage reads texts from the chain's store.
  terminal.SetTokenTextStore(chain.GetTokenTextStore());

  EXPECT_FALSE(chain.Run());
  EXPECT_EQ(Joined(terminal.texts), u"The cat.  It sat.\n");
  ASSERT_FALSE(terminal.tokens.empty());
  // The end-of-input token reaches the terminal like the others, and it has to be the last one
  // there.
  EXPECT_EQ(GetTokenKind(terminal.tokens.back()), TokenKind::EndOfInput);
}

TEST(BasicTranslator, ConnectStagesWiresThePlacesAndHooksInChainOrder) {
  CallLog log;
  ListSource source("source", &log, SampleText());
  CollectingTerminalConsumer terminal("terminal", &log);
  SpyChain chain(&source, &terminal, DecorePrefs{}, &log, /*insertAtHooks=*/true);
  chain.UseLoggedStages();
  chain.SetCoreTranslator(new LoggedDriver("driver", &log));
  std::unique_ptr<CoreTranslator> driver(chain.GetCoreTranslator());
  // Drops whatever was logged while the stages were put in place, so the comparison below covers
  // the wiring alone.
  log.clear();

  chain.ConnectStages();
  // The order runs from the source to the terminal, and each stage gets its producer before its
  // allocator and text store. The source has no producer to be given. The driver and the terminal
  // are handed a producer only, which is why the test gives the terminal its text store itself
  // before running. A new stage or a changed call order in the wiring has to be reflected in this
  // list.
  EXPECT_EQ(log, (CallLog{"source.SetTokenIdAllocator", "source.SetTokenTextStore",
                          "hook1.SetProducer", "hook1.SetTokenIdAllocator",
                          "hook1.SetTokenTextStore", "tokenizer.SetProducer",
                          "tokenizer.SetTokenIdAllocator", "tokenizer.SetTokenTextStore",
                          "splitter.SetProducer", "splitter.SetTokenIdAllocator",
                          "splitter.SetTokenTextStore", "hook2.SetProducer",
                          "hook2.SetTokenIdAllocator", "hook2.SetTokenTextStore",
                          "finder.SetProducer", "finder.SetTokenIdAllocator",
                          "finder.SetTokenTextStore", "retriever.SetProducer",
                          "retriever.SetTokenIdAllocator", "retriever.SetTokenTextStore",
                          "hook3.SetProducer", "hook3.SetTokenIdAllocator",
                          "hook3.SetTokenTextStore", "driver.SetProducer", "hook4.SetProducer",
                          "hook4.SetTokenIdAllocator", "hook4.SetTokenTextStore",
                          "terminal.SetProducer"}));

  // Each hook stage sits at its point: between the stages on either side of it.
  auto producerOf = [](Filter* stage) { return stage->GetProducer(); };
  // The log proves the order of the calls but not their arguments, so the links themselves are
  // followed here, from the first hook down to the terminal.
  EXPECT_EQ(producerOf(chain.hook1_), &source);
  EXPECT_EQ(producerOf(chain.GetTokenizer()), static_cast<Producer*>(chain.hook1_));
  EXPECT_EQ(producerOf(chain.GetMeasureUnitSplitter()),
            static_cast<Producer*>(chain.GetTokenizer()));
  EXPECT_EQ(producerOf(chain.hook2_), static_cast<Producer*>(chain.GetMeasureUnitSplitter()));
  EXPECT_EQ(producerOf(chain.GetSentenceEndFinder()), static_cast<Producer*>(chain.hook2_));
  EXPECT_EQ(producerOf(chain.GetSentenceRetriever()),
            static_cast<Producer*>(chain.GetSentenceEndFinder()));
  EXPECT_EQ(producerOf(chain.hook3_), static_cast<Producer*>(chain.GetSentenceRetriever()));
  EXPECT_EQ(producerOf(chain.GetCoreTranslator()), static_cast<Producer*>(chain.hook3_));
  EXPECT_EQ(producerOf(chain.hook4_), static_cast<Producer*>(chain.GetCoreTranslator()));
  EXPECT_EQ(terminal.GetProducer(), static_cast<Producer*>(chain.hook4_));

  // Every token goes through every stage once.
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  chain.Run();
  EXPECT_EQ(Joined(terminal.texts), u"The cat.  It sat.\n");
  // Ten sample tokens and the end of input make eleven. The first and the last hook see the same
  // number, so with this driver nothing between them adds, merges or drops a token.
  EXPECT_EQ(chain.hook1_->pulls, 11);
  EXPECT_EQ(chain.hook4_->pulls, 11);
}

TEST(BasicTranslator, RunConnectsOnceAndStartsEveryTime) {
  CallLog log;
  ListSource source("source", &log, SampleText());
  CollectingTerminalConsumer terminal("terminal", &log);
  SpyChain chain(&source, &terminal, DecorePrefs{}, &log, /*insertAtHooks=*/false);
  chain.UseLoggedStages();
  chain.SetCoreTranslator(new LoggedDriver("driver", &log), /*owned=*/true);
  EXPECT_FALSE(chain.IsConnected());

  EXPECT_FALSE(chain.Run());
  EXPECT_EQ(chain.connectCalls, 1);
  EXPECT_EQ(chain.startCalls, 1);
  EXPECT_TRUE(chain.IsConnected());
  // One call for each token, and the eleventh, for the end of input, returns false.
  EXPECT_EQ(terminal.consumeCalls, 11) << "the pump stops at the first false";

  EXPECT_FALSE(chain.Run());
  EXPECT_EQ(chain.connectCalls, 1) << "nothing was replaced";
  EXPECT_EQ(chain.startCalls, 2);
  // The source is already used up, so the second run gets its false from a single further call: 11
  // + 1 = 12. Running again does not rewind the source.
  EXPECT_EQ(terminal.consumeCalls, 12) << "a second run pumps again";

  // Even a null splitter counts as a replacement and marks the chain as not connected, so the next
  // run wires it again.
  chain.AddMeasureUnitSplitter(nullptr);
  EXPECT_FALSE(chain.IsConnected());
  chain.Run();
  EXPECT_EQ(chain.connectCalls, 2);
  EXPECT_EQ(chain.startCalls, 3);

  // The previous driver was handed over as owned, so the chain is responsible for deleting it when
  // this one takes its place.
  chain.SetCoreTranslator(new LoggedDriver("driver", &log), /*owned=*/true);
  chain.Run();
  EXPECT_EQ(chain.connectCalls, 3);

  chain.SetSentenceEndFinder(new LoggedStage("finder", &log), /*owned=*/true);
  chain.Run();
  EXPECT_EQ(chain.connectCalls, 4);
  // Five runs give five starts but only four connections, because the second run was the only one
  // with nothing replaced before it.
  EXPECT_EQ(chain.startCalls, 5);
}

// Throws on its first call, so the exception leaves the run while the pump is going and after the
// stages have been connected.
class ThrowingTerminal : public TerminalConsumer {
public:
  bool Consume() override { throw std::runtime_error("cancelled"); }
};

TEST(BasicTranslator, AnExceptionLeavesRunAndTheChainStaysConnected) {
  CallLog log;
  ListSource source("source", &log, SampleText());
  ThrowingTerminal terminal;
  SpyChain chain(&source, &terminal, DecorePrefs{}, &log, /*insertAtHooks=*/false);
  EXPECT_THROW(chain.Run(), std::runtime_error);
  // The wiring is complete before the first token is pulled, and the exception does not undo it.
  // The second run therefore goes straight to the pump, and the connection count stays at 1.
  EXPECT_TRUE(chain.IsConnected());
  EXPECT_THROW(chain.Run(), std::runtime_error);
  EXPECT_EQ(chain.connectCalls, 1);
}

TEST(BasicTranslator, TheDriverGetsTheChainsSettingsAndStores) {
  DecorePrefs prefs;
  prefs.dictionaries = NumberedDictionaries({1, 10000, 100});
  prefs.honorPriorityA = 1;
  prefs.honorPriorityB = 0;
  prefs.inputTextDomainType = kInputTextDomainTechnical;
  prefs.translationSpeed = 75;
  CallLog log;
  ListSource source("source", &log, {});
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, prefs);

  LoggedDriver driver("driver", &log);
  // Passed without the owned flag, so the chain must not delete this driver, which lives on the
  // stack.
  chain.SetCoreTranslator(&driver);
  EXPECT_EQ(driver.GetHonorPriority1(), 0) << "nothing before the settings are applied";
  EXPECT_EQ(driver.GetMarkedTokens(), nullptr);

  // Only this step hands the settings and stores to the driver; putting the driver in place did
  // not.
  chain.ApplySettingsAndRun();
  EXPECT_EQ(driver.GetHonorPriority1(), 1);
  EXPECT_EQ(driver.GetHonorPriority2(), 0);
  EXPECT_EQ(driver.GetTechnicalDomain(), 1);
  // The driver must work on the chain's own stores and not on copies, so the same addresses are
  // expected on both sides.
  EXPECT_EQ(driver.GetMarkedTokens(), chain.GetMarkedTokens());
  EXPECT_EQ(driver.GetAlternatesStore(), chain.GetAlternates());
  EXPECT_EQ(driver.GetTranslationParams(), chain.GetTranslationParams());
  // The speed arrives one lower than it was set: 75 in the settings becomes 74 in the driver's
  // parameters.
  EXPECT_EQ(driver.GetTranslationParams().speed, 74);
  ASSERT_EQ(driver.GetDictionaries().size(), 3u);
  // The same shared representation on both sides means that the dictionary itself is shared and
  // only its handle is copied.
  EXPECT_EQ(driver.GetDictionaries()[1].GetSharedRep(), prefs.dictionaries[1].GetSharedRep());

  prefs.inputTextDomainType = 0;
  BasicTranslator general(&source, &terminal, prefs);
  general.ApplySettings();
  // No driver was set on this chain, so the one asked here is the chain's own. The domain type 0
  // must leave its technical flag at 0, where the technical type gave 1 above.
  EXPECT_EQ(general.GetCoreTranslator()->GetTechnicalDomain(), 0);
  chain.SetCoreTranslator(nullptr);  // before `driver` goes out of scope
}

TEST(BasicTranslator, TheChainCopiesTheSettingsPartOnly) {
  DecorePrefs prefs;
  prefs.dictionaries = NumberedDictionaries({1});
  prefs.pendingDictionaries = NumberedDictionaries({2});
  prefs.politeness = 2;
  CallLog log;
  ListSource source("source", &log, {});
  CollectingTerminalConsumer terminal("terminal", &log);
  BasicTranslator chain(&source, &terminal, prefs);
  // Changed after the chain was built. If the chain only referred to the caller's settings, the
  // checks below would find no dictionaries and a politeness of 4.
  prefs.dictionaries.clear();
  prefs.politeness = 4;

  ASSERT_EQ(chain.GetSettings().dictionaries.size(), 1u) << "a deep copy of the list";
  EXPECT_EQ(chain.GetSettings().dictionaries[0].GetRep()->GetDictionaryNumber(), 1);
  EXPECT_EQ(chain.GetSettings().politeness, 2);
}

TEST(BasicTranslator, OwnedStagesDieInTheirOrderAndUnownedOnesSurvive) {
  CallLog log;
  ListSource source("source", &log, {});
  CollectingTerminalConsumer terminal("terminal", &log);
  // Declared outside the inner block, so it outlives the chain. Its destructor entry would show up
  // in the final log if the chain deleted it.
  LoggedDriver given("given driver", &log);
  {
    SpyChain chain(&source, &terminal, DecorePrefs{}, &log, /*insertAtHooks=*/false);
    chain.UseLoggedStages();
    // An owned driver replaced by an unowned one dies at once, and only once.
    LoggedDriver* owned = new LoggedDriver("owned driver", &log);
    chain.SetCoreTranslator(nullptr);
    // Without the owned flag the chain only borrows the pointer. Replacing it with null must not
    // delete it, and the delete that follows is the test's own duty.
    chain.SetCoreTranslator(owned);
    chain.SetCoreTranslator(nullptr);  // `owned` was not the chain's: it stays alive
    delete owned;
    chain.SetCoreTranslator(&given);
    chain.Run();
    // The single entry comes from the delete above. A second one would mean that the chain had
    // freed the driver too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "owned driver.~"), 1);
    // The chain is destroyed at the end of this block, so from here on the log holds nothing but
    // destructor entries.
    log.clear();
  }
  // The chain's splitter here is the subclass's (deleted first, by the subclass); the base
  // deletes tokenizer, finder and retriever in this order and never the given driver.
  EXPECT_EQ(log, (CallLog{"splitter.~", "tokenizer.~", "finder.~", "retriever.~"}));
}

TEST(BasicTranslator, OwnedStagesIncludingTheDriverAreDeletedInChainOrder) {
  CallLog log;
  ListSource source("source", &log, {});
  CollectingTerminalConsumer terminal("terminal", &log);
  {
    // The four hook stages belong to the subclass, so they must be gone before the base class
    // starts on its own stages.
    auto spy = std::make_unique<SpyChain>(&source, &terminal, DecorePrefs{}, &log,
                                          /*insertAtHooks=*/true);
    spy->SetTokenizer(new LoggedStage("tokenizer", &log), /*owned=*/true);
    // Set through the base's setter, this splitter belongs to the base and is deleted last, after
    // the driver. In the test above the subclass owned the splitter, and there it went first.
    spy->SetMeasureUnitSplitter(new LoggedStage("splitter", &log), /*owned=*/true);
    spy->SetSentenceEndFinder(new LoggedStage("finder", &log), /*owned=*/true);
    spy->SetSentenceRetriever(new LoggedStage("retriever", &log), /*owned=*/true);
    spy->SetCoreTranslator(new LoggedDriver("driver", &log), /*owned=*/true);
    spy->Run();
    // Deleted through the base, as the server deletes its job translators.
    std::unique_ptr<BasicTranslator> chain = std::move(spy);
    // The chain dies at the closing brace, after this clear. The hook entries can be counted on
    // only because the destructor is virtual: the pointer names the base class, and the hooks
    // belong to the subclass. Four hooks and five base stages make the nine entries expected
    // below.
    log.clear();
  }
  // The subclass's hook stages go first, with the subclass; then the base's owned stages.
  ASSERT_EQ(log.size(), 9u);
  // Only the prefix is compared, so the order of the hooks among themselves is left open, while
  // that of the base's stages is fixed.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(log[i].substr(0, 4), "hook") << log[i];
  EXPECT_EQ(CallLog(log.begin() + 4, log.end()),
            (CallLog{"tokenizer.~", "finder.~", "retriever.~", "driver.~", "splitter.~"}));

  // A stage set twice in the same place keeps its owner instead of being deleted under it.
  log.clear();
  {
    SpyChain chain(&source, &terminal, DecorePrefs{}, &log, /*insertAtHooks=*/false);
    auto* stage = new LoggedStage("tokenizer", &log);
    chain.SetTokenizer(stage, /*owned=*/true);
    // The same pointer again, this time without ownership. The setter must neither delete the
    // stage, which is still in use, nor forget that the chain owns it. The empty log shows the
    // first, and the single destructor entry after the block shows the second.
    chain.SetTokenizer(stage, /*owned=*/false);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, CallLog{"tokenizer.~"});
}

TEST(BasicTranslator, ADictionaryListTheScoresRefuseLeavesNoStageBehind) {
  // A composite has no dictionary number of its own, so the score table cannot be built; the
  // chain must not be half made (the leak check of the sanitizer build sees any stage left).
  CallLog log;
  ListSource source("source", &log, SampleText());
  CollectingTerminalConsumer terminal("terminal", &log);
  DecorePrefs prefs;
  prefs.dictionaries.push_back(MakeCompositeDictionary(NumberedDictionaries({1, 100})));
  // A constructor that throws never gets its destructor run, so any stage allocated before the
  // throw has to be released by other means, such as members that own it. The type of the
  // exception is not fixed by this test.
  EXPECT_ANY_THROW({ BasicTranslator chain(&source, &terminal, prefs); });
}

}  // namespace
