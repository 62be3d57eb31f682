// English through the whole chain to Spanish words: the English front end, the sentence driver
// with the real parser, tree building and output text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/PublicSymbolTable.h"
#include "core/text/WideNarrow.h"
#include "platform/CodePage.h"
#include "grammar/GrammarBuilder.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/lexical/LexicalFixture.h"

namespace {

// Forwards to the real steps and keeps what the parse returned.
class RecordingSteps : public SentenceCoreSteps {
 public:
  explicit RecordingSteps(const GrammarTables& grammar) : real_(grammar) {}
  int32_t RunParse(SentenceState& state) override {
    // The result is stored and then handed back unchanged, so the driver goes on from the code
    // that the real parser returned.
    parses.push_back(real_.RunParse(state));
    return parses.back();
  }
  void GenerateTarget(SentenceState& state, std::string& targetText,
                      std::vector<AlignmentRecord>& records) override {
    // The real step has to run first: it fills targetText, and the copy taken afterwards is the
    // narrow text as it was before the driver widened it and cut it into tokens.
    real_.GenerateTarget(state, targetText, records);
    targets.push_back(targetText);
  }
  std::vector<int32_t> parses;
  // One entry per call of GenerateTarget. Both tests require exactly one, which shows that the
  // sentence was generated once, not cut into pieces and not passed over.
  std::vector<std::string> targets;

 private:
  ParsingCoreSteps real_;
};

class GenerationChainTest : public testing::Test, public LexicalFixture {
 protected:
  GenerationChainTest() {
    AddUserReading("man", "N", 0, "hombre");
    // Readings are narrow text in code page 1252, where the byte ED is the accented i of "río".
    // The escape ends by itself before "o", which is not a hex digit.
    AddUserReading("river", "N", 0, "r\xEDo");
    // A rule without a right side turns one symbol into another. Here the pronoun "We" becomes an
    // NP by itself, which the "s" rule needs on its left.
    builder_.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    builder_.AddRule({.result = "NP", .left = "NP", .right = "PP", .tag = "np-pp"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
    // With "np-pp" above, this gives "in the river" two places to attach: to "the man" or to "saw
    // the man". Both keep the words in the same order, so the expected text does not hang on which
    // parse wins.
    builder_.AddRule({.result = "VP", .left = "VP", .right = "PP", .tag = "vp-pp"});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
    grammar_ = builder_.Build();
  }

  GrammarBuilder builder_;
  std::unique_ptr<const GrammarTables> grammar_;
};

TEST_F(GenerationChainTest, EnglishInSpanishWordsOut) {
  CallLog log;
  // The whole sentence goes in as a single Word token, so splitting it into words is left to the
  // chain itself.
  ListSource source("source", &log, {{TokenKind::Word, u"We saw the man in the river."}});
  CollectingTerminalConsumer terminal("terminal", &log);
  DecorePrefs prefs;
  prefs.dictionaries = {system_, user_};
  prefs.inputTextDomainType = 0;
  BasicTranslator chain(&source, &terminal, prefs);
  // The texts of the chain's tokens are kept in its own store, so the terminal must be given that
  // store before Run sends it tokens.
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator());
  RecordingSteps steps(*grammar_);
  driver->SetCoreSteps(&steps);
  chain.Run();

  ASSERT_EQ(steps.targets.size(), 1u);
  std::u16string translated;
  std::vector<std::string> pieces;
  // Stays 0 when no EndOfSentence token reaches the terminal, which the check before the
  // alternates lookup relies on.
  TokenId end = 0;
  for (size_t i = 0; i < terminal.texts.size(); ++i) {
    const int kind = GetTokenKind(terminal.tokens[i]);
    if (kind == TokenKind::Word) {
      translated += terminal.texts[i];
      // Narrowed so that a piece can be compared with literals such as "r\xEDo", which are written
      // in code page 1252 bytes.
      pieces.push_back(WideToNarrowString(terminal.texts[i].c_str()));
    }
    if (kind == TokenKind::EndOfSentence) end = terminal.tokens[i];
  }
  // One Word token per aligned piece and per gap between pieces.
  const std::vector<std::string> expected = {"Nosotros", " ", "vio", " ", "el", " ", "hombre", " ",
                                             "en", " ", "el", " ", "r\xEDo", "."};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(translated, NarrowToWideString(steps.targets[0].c_str()));

  // One alternates entry for the sentence, under its end token: a record per word, each
  // pairing the word's source token with its Spanish token.
  ASSERT_NE(end, 0u);
  std::vector<AlternateRecord> alternates;
  ASSERT_TRUE(chain.GetAlternates()->Lookup(GetTokenSerial(end), alternates));
  // The source has seven words and a period, which makes eight tokens that are not blanks.
  ASSERT_EQ(alternates.size(), 8u);
  for (const AlternateRecord& record : alternates) {
    EXPECT_EQ(record.sourceTokens.size(), 1u);
    EXPECT_EQ(record.targetTokens.size(), 1u);
  }
  EXPECT_EQ(alternates[0].PublicSymbol(), SymbolToPublicId(FindGrammarSymbol("PRN")));
  EXPECT_EQ(alternates[0].DictionaryNumber(), 1);  // "we" from the system dictionary
}

TEST_F(GenerationChainTest, WordsCodePage1252CannotHoldComeBackAsTheyWere) {
  // A name, Greek, Chinese, an emoji and a combining accent among the words.
  const std::u16string words[] = {u"\u0141\u00F3d\u017A", u"\u03B1\u03B2\u03B3", u"\u6771\u4EAC",
                                  u"\U0001F600", u"cafe\u0301"};
  // Puts the words between a known beginning and a known end: "We saw", the five words with a
  // blank before each, then "in the river."
  std::u16string text = u"We saw";
  for (const std::u16string& word : words) text += u" " + word;
  text += u" in the river.";
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, text}});
  CollectingTerminalConsumer terminal("terminal", &log);
  DecorePrefs prefs;
  prefs.dictionaries = {system_, user_};
  BasicTranslator chain(&source, &terminal, prefs);
  terminal.SetTokenTextStore(chain.GetTokenTextStore());
  auto* driver = dynamic_cast<EtoJTranslator*>(chain.GetCoreTranslator());
  RecordingSteps steps(*grammar_);
  driver->SetCoreSteps(&steps);
  chain.Run();

  ASSERT_EQ(steps.targets.size(), 1u);
  std::u16string translated;
  // Joins the texts of tokens of every kind, not just Word as in the test above, because only the
  // text as a whole matters here.
  for (const std::u16string& piece : terminal.texts) translated += piece;
  // Guards the checks below. A sentence left untranslated keeps its own tokens, so the words would
  // be found in it without any of the work under test; "río" can only come from the dictionary.
  EXPECT_NE(translated.find(u"r\u00EDo"), std::u16string::npos) << "not translated";
  EXPECT_EQ(translated.find(u'?'), std::u16string::npos);
  // The search is for the exact code units, so "café" must return with its separate combining
  // accent and not with a single accented letter.
  for (const std::u16string& word : words)
    EXPECT_NE(translated.find(word), std::u16string::npos) << platform::Utf16ToUtf8(translated);
}

}  // namespace
