// English through the whole chain with a fixture grammar, transfer tables and dictionary: Spanish
// word order and agreement come out of the sentence driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/GrammarBuilder.h"
#include "grammar/TransferTablesBuilder.h"
#include "support/PipelineSpies.h"
#include "support/TestEntryBuilder.h"
#include "tests/translator/driver/DriverDoubles.h"
#include "translator/BasicTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/lexical/LexicalFixture.h"

namespace {

using Element = TransferTablesBuilder::Element;

// These numbers join two tables: a grammar rule carries one as its transferCode, and the synthesis
// entry under the same number handles the phrase that rule builds.
constexpr uint16_t kNounPhrase = 10;  // ART N1
constexpr uint16_t kNominal = 11;     // ADJ N, said as N ADJ
constexpr uint16_t kPlainNounPhrase = 12;
constexpr uint16_t kSentence = 13;

TransferTables FixtureTransfer() {
  TransferTablesBuilder b;
  b.StandardDefinitions();
  // Class 22 takes the next child and class 0 closes the list. The element with bits 1 | 2 | 4
  // marks the child whose features the phrase takes over; the others pass 0.
  const Element child{0, 22, {}, 0};
  const Element noun{0, 22, {}, 1 | 2 | 4};
  const Element last{0, 0, {}, 0};
  b.Synthesis(kNounPhrase, {child, noun, last});
  // Elements are listed in English order, so the noun is the second one although conversion 1 then
  // swaps it to the front.
  b.Synthesis(kNominal, {child, noun, last}, {{1, 0}});
  b.Synthesis(kPlainNounPhrase, {child, noun, last});
  b.Synthesis(kSentence, {child, child, last});
  for (const auto& [features, description] :
       {std::pair<const char*, const char*>{"NMS*", "gen=m,num=s"},
        {"NFS*", "gen=f,num=s"},
        {"NMP*", "gen=m,num=p"},
        {"NFP*", "gen=f,num=p"}}) {
    // The pattern is "N*" because in "the red houses" the article stands beside N1, not beside the
    // noun. The rule therefore depends on N1 having received the noun's features during synthesis.
    b.Rule()
        .Term()
        .Condition(1, "ART")
        .Action(54, description)
        .Term()
        .Condition(1, "N*")
        .Condition(11, features);
    // N directly before ADJ is the order after the swap in kNominal; the English order ADJ N would
    // not match this rule.
    b.Rule()
        .Term()
        .Condition(1, "N")
        .Condition(11, features)
        .Term()
        .Condition(1, "ADJ")
        .Action(54, description);
  }
  // The question mark lets either gender through, and P requires a plural. The star in "*er" is
  // put back by \1, so "comer" gives "com" and then "comen".
  b.Rule()
      .Term()
      .Condition(1, "NP")
      .Condition(11, "N?P*")
      .Term()
      .Condition(1, "VI01")
      .Condition(27, "*er")
      .Action(27, "*er", "\\1en");
  return b.Build();
}

class TransferChainTest : public testing::Test, public LexicalFixture {
 protected:
  TransferChainTest() {
    builder_.AddRule({.result = "N1", .left = "ADJ", .right = "N", .transferCode = kNominal});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N1", .transferCode = kNounPhrase});
    builder_.AddRule(
        {.result = "NP", .left = "ART", .right = "N", .transferCode = kPlainNounPhrase});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VI01", .transferCode = kSentence});
    builder_.SetTransferTables(FixtureTransfer());
    grammar_ = builder_.Build();
    Word("the", "ART", "", {"el", "la", "los", "las"});
    Word("red", "ADJ", "", {"rojo", "roja", "rojos", "rojas"});
    Word("houses", "N", "NFP0_0_0", {"casas"});
    // The literal is split because "a" is a hexadecimal digit: written in one piece, the escape
    // would run on into the "a" of "as".
    Word("girls", "N", "NFP0_0_0",
         {"ni\xF1"
          "as"});
    Word("eat", "VI01", "", {"comer"});
  }

  // The order of forms matters: the position is the agreement key, with feminine adding 1 and
  // plural adding 2, so "las" must stand at 3. At least one form is required, since forms[0]
  // becomes the rendering.
  void Word(const std::string& english, const char* symbol, const std::string& features,
            const std::vector<std::string>& forms) {
    TestEntryBuilder entry(user_, english);
    entry.FinePOS(symbol).Paraphrase().Rendering(0, forms[0], features);
    entry.Entry().GetRep()->SetPriority(entry.CurrentFinePOS().GetIndex(), 1);
    for (uint32_t key = 1; key < forms.size(); ++key) entry.Form(key, forms[key]);
  }

  std::string Translate(const std::u16string& english) {
    CallLog log;
    ListSource source("source", &log, {{TokenKind::Word, english}});
    CollectingTerminalConsumer terminal("terminal", &log);
    DecorePrefs prefs;
    prefs.dictionaries = {system_, user_};
    prefs.inputTextDomainType = 0;
    BasicTranslator chain(&source, &terminal, prefs);
    // The terminal gets the chain's token store and the driver gets its core steps before Run,
    // which uses both. The steps refer to grammar_, which the test object keeps alive.
    terminal.SetTokenTextStore(chain.GetTokenTextStore());
    auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator());
    ParsingCoreSteps steps(*grammar_);
    driver->SetCoreSteps(&steps);
    chain.Run();
    std::string translated;
    for (size_t i = 0; i < terminal.texts.size(); ++i) {
      if (GetTokenKind(terminal.tokens[i]) != TokenKind::Word) continue;
      // Narrowing to one byte turns U+00F1 into \xF1, which is how the expected strings spell that
      // letter.
      for (const char16_t c : terminal.texts[i]) translated += static_cast<char>(c);
    }
    return translated;
  }

  GrammarBuilder builder_;
  std::unique_ptr<const GrammarTables> grammar_;
};

// "casas" is NFP, N1 and NP take that over, and key 3 selects "las" and "rojas".
TEST_F(TransferChainTest, AdjectiveAfterTheNounAndAgreement) {
  EXPECT_EQ(Translate(u"The red houses."), "Las casas rojas.");
}

TEST_F(TransferChainTest, ThePluralSubjectConjugatesTheVerb) {
  EXPECT_EQ(Translate(u"The girls eat."),
            "Las ni\xF1"
            "as comen.");
}

}  // namespace
