// The alternates translator in a chain: the competing translations of a selection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text/WideNarrow.h"
#include "grammar/GrammarBuilder.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"
#include "translator/alternates/EtoJAltTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/lexical/LexicalFixture.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// The rules are added in the constructor but the grammar is built in each test, so a test can
// still add readings or rules before it runs a sentence.
class AlternatesChainTest : public testing::Test, public LexicalFixture {
 protected:
  AlternatesChainTest() {
    AddUserReading("man", "N", 0, "hombre");
    AddUserReading("river", "N", 0, "r\xEDo");
    builder_.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    // This rule and the vp-pp rule both attach a prepositional phrase, so "in the river" can
    // belong to the man or to the seeing, and one sentence gets several analyses.
    builder_.AddRule({.result = "NP", .left = "NP", .right = "PP", .tag = "np-pp"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
    builder_.AddRule({.result = "VP", .left = "VP", .right = "PP", .tag = "vp-pp"});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
  }

  // The Spanish sentences that come out, one per end-of-sentence token; the chain's driver is
  // an alternates translator.
  std::vector<std::string> Run(const Items& items, const GrammarTables& grammar) {
    CallLog log;
    ListSource source("source", &log, items);
    CollectingTerminalConsumer terminal("terminal", &log);
    DecorePrefs prefs;
    prefs.dictionaries = {system_, user_};
    prefs.inputTextDomainType = 0;
    BasicTranslator chain(&source, &terminal, prefs);
    // The terminal reads token texts from the chain's own store, so this must come after the chain
    // is built and before it runs.
    terminal.SetTokenTextStore(chain.GetTokenTextStore());
    auto translator = std::make_unique<EtoJAltTranslator>();
    // The chain gets a bare pointer while ownership stays in this function. The translator is
    // declared after the chain and is destroyed first, which is why it is detached again further
    // down.
    chain.SetCoreTranslator(translator.get());
    ParsingCoreSteps steps(grammar);
    translator->SetCoreSteps(&steps);
    chain.Run();
    count = translator->AlternativeCount();
    // Cleared first, so that a run without a pool or without a found extent leaves no value from
    // an earlier run. The results are copied into the fixture because the translator does not live
    // past this function.
    targetExtent.reset();
    if (const GraphNodePool* pool = translator->Pool(); pool != nullptr && pool->targetExtentFound) {
      targetExtent = {pool->targetExtentStart, pool->targetExtentEnd};
    }
    chain.SetCoreTranslator(nullptr);

    // The list starts with one empty sentence, and each end token opens another. After n ends
    // there are n + 1 entries, and the last one is dropped together with any text that followed
    // the final end.
    std::vector<std::string> sentences(1);
    for (size_t i = 0; i < terminal.texts.size(); ++i) {
      if (GetTokenKind(terminal.tokens[i]) == TokenKind::EndOfSentence) {
        sentences.emplace_back();
      } else {
        sentences.back() += WideToNarrowString(terminal.texts[i].c_str());
      }
    }
    sentences.pop_back();  // after the last end
    return sentences;
  }

  // The marks carry no text, so the sentence reads as the three parts joined; blanks around the
  // selection have to be in the parts themselves.
  Items Selected(const std::u16string& before, const std::u16string& selected,
                 const std::u16string& after) {
    return {{TokenKind::Word, before},
            {TokenKind::StartSelectionRegion, u""},
            {TokenKind::Word, selected},
            {TokenKind::EndSelectionRegion, u""},
            {TokenKind::Word, after}};
  }

  GrammarBuilder builder_;
  uint16_t count = 0;
  // Where the selected span lies in the last alternative's text.
  std::optional<std::pair<uint16_t, uint16_t>> targetExtent;
};

TEST_F(AlternatesChainTest, AnAmbiguousSelectionGivesEachDistinctTranslation) {
  // The fixture already has "hombre" for this noun, so the selected word now has two translations.
  AddUserReading("man", "N", 0, "var\xF3n");
  auto grammar = builder_.Build();
  const std::vector<std::string> sentences =
      Run(Selected(u"We saw the ", u"man", u" in the river."), *grammar);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(sentences.size(), 2u);
  EXPECT_NE(sentences[0], sentences[1]);
  // Either order is accepted, since nothing here makes one reading score above the other.
  for (const std::string& s : sentences) {
    EXPECT_TRUE(s == "Nosotros vio el hombre en el r\xEDo." || s == "Nosotros vio el var\xF3n en el r\xEDo.")
        << s;
  }
  ASSERT_TRUE(targetExtent);
  const std::string& last = sentences.back();
  // The extent is a start and an end, while substr takes a length. In "Nosotros vio el hombre" the
  // word runs from 16 to 22, which gives 6 characters.
  const std::string word = last.substr(targetExtent->first, targetExtent->second - targetExtent->first);
  EXPECT_TRUE(word == "hombre" || word == "var\xF3n") << word;
  EXPECT_NE(last.find(word), std::string::npos);
}

TEST_F(AlternatesChainTest, AnalysesWithTheSameTextComeOutOnce) {
  auto grammar = builder_.Build();
  // "in" has two readings that both say "en".
  const std::vector<std::string> sentences =
      Run(Selected(u"We saw the man ", u"in", u" the river."), *grammar);
  // The count includes alternatives whose text repeats an earlier one, so it can be 2 or more
  // while a single sentence comes out.
  EXPECT_GE(count, 2);
  EXPECT_EQ(sentences, (std::vector<std::string>{"Nosotros vio el hombre en el r\xEDo."}));
}

TEST_F(AlternatesChainTest, WithoutASelectionTheWholeSentenceIsTheTarget) {
  auto grammar = builder_.Build();
  const std::vector<std::string> sentences =
      Run({{TokenKind::Word, u"We saw the man in the river."}}, *grammar);
  // Only a lower bound: the sentence may have several analyses, but they all read the same.
  EXPECT_GE(count, 1);
  ASSERT_EQ(sentences.size(), 1u);
  EXPECT_EQ(sentences[0], "Nosotros vio el hombre en el r\xEDo.");
}

TEST_F(AlternatesChainTest, ASentenceThatCannotBeAnalysedHasNoAlternatives) {
  auto grammar = builder_.Build();
  // Mostly unknown words: the sentence is not analysed.
  const std::vector<std::string> sentences =
      Run(Selected(u"Zorp blix ", u"quam", u" frel dwop."), *grammar);
  // With no analysis there is nothing to choose from, and the driver must still pass the sentence
  // on once.
  EXPECT_EQ(count, 0);
  // The sentence comes back as it was.
  EXPECT_EQ(sentences, (std::vector<std::string>{"Zorp blix quam frel dwop."}));
}

}  // namespace
