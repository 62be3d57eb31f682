// The undefined-word scan: the detector's chain, the offsets of what it finds across
// sentences, and its terminal stage on hand-made sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../driver/DriverDoubles.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/PipelineSpies.h"
#include "support/TestEntryBuilder.h"
#include "translator/sidechains/UndefinedWordDetector.h"

namespace {

// The outcome of a scan. The offset counts characters from the start of the whole text, not of the
// sentence. When nothing is found, offset and length keep the values they had before the scan, and
// the tests preset them to check this.
struct Found {
  bool found;
  uint32_t offset;
  uint32_t length;
};

// Runs the detector over text with a driver that reports the words in unknown.
Found Scan(const std::u16string& text, std::set<std::string> unknown) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, text}});
  UndefinedWordDetector detector(&source, DecorePrefs{});
  SpyDriver driver;
  driver.unknownTexts = std::move(unknown);
  // The detector already has a driver of its own, so the spy that replaces it needs the same
  // set-up: analysis only, and the detector's own set to fill. Without that set the scan would
  // have nothing to look its words up in.
  detector.SetCoreTranslator(&driver);
  driver.SetAnalysisOnly(1);
  driver.SetUndefinedWordSet(&detector.UndefinedWords());
  // Arbitrary numbers that must come back unchanged from a scan that finds nothing.
  Found found{false, 12345, 678};
  found.found = detector.Run(&found.offset, &found.length);
  // The driver is declared after the detector and so is destroyed first. Taking it out here keeps
  // the detector from holding a pointer to a dead object.
  detector.SetCoreTranslator(nullptr);
  return found;
}

TEST(UndefinedWordDetector, ItsDriverOnlyAnalysesAndFillsItsSet) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, u"Cats sleep."}});
  UndefinedWordDetector detector(&source, DecorePrefs{});
  // Asserted, not just expected, because the next lines call through this pointer.
  ASSERT_NE(detector.GetCoreTranslator(), nullptr);
  EXPECT_EQ(detector.GetCoreTranslator()->GetAnalysisOnly(), 1);
  EXPECT_EQ(detector.GetCoreTranslator()->GetUndefinedWordSet(), &detector.UndefinedWords());
}

TEST(UndefinedWordDetector, OffsetsCountEverySentenceBefore) {
  struct Row {
    const char* what;
    std::u16string text;
    std::set<std::string> unknown;
    Found found;
  };
  // Blanks and line breaks count towards the offset. "Cats sleep." is 11 characters, two blanks
  // make 13 and "Dogs " makes 18, where "blorp" starts. With two unknown words the earlier one in
  // the text wins, whatever their order in the set.
  const Row rows[] = {
      {"every word known", u"Cats sleep. Dogs bark.", {}, {false, 12345, 678}},
      {"in the first sentence", u"Cats blorp. Dogs bark.", {"blorp"}, {true, 5, 5}},
      {"in the second sentence", u"Cats sleep.  Dogs blorp loudly.", {"blorp"}, {true, 18, 5}},
      {"in the third sentence, after a line break",
       u"Cats sleep. Dogs bark.\nZorp it.",
       {"Zorp"},
       {true, 23, 4}},
      {"the first of two in one sentence",
       u"Cats sleep. Dogs zorp blorp.",
       {"blorp", "zorp"},
       {true, 17, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Found found = Scan(row.text, row.unknown);
    EXPECT_EQ(found.found, row.found.found);
    EXPECT_EQ(found.offset, row.found.offset);
    EXPECT_EQ(found.length, row.found.length);
  }
}

// A job whose one dictionary knows the words of the tests below.
DecorePrefs KnownWordsPrefs() {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(10000);
  // The entries are in lower case although the texts start sentences with "Cats" and "The", so the
  // lookup has to cope with the capital.
  for (const char* word : {"cats", "sleep", "dogs", "bark", "loudly", "the"})
    TestEntryBuilder(dictionary, word).FinePOS("N").Paraphrase().Rendering(0, word);
  DecorePrefs prefs;
  prefs.dictionaries = {dictionary};
  return prefs;
}

TEST(UndefinedWordDetector, FindNextUndefinedWordThroughTheLexicalAnalysis) {
  struct Row {
    const char* what;
    std::u16string text;
    Found found;
  };
  // No spy is used here: a word is undefined because the job's dictionary lacks it. In the last
  // row "The cats sleep. " takes 16 characters and "The " four more, which puts "zorp" at 20.
  const Row rows[] = {
      {"every word known", u"Cats sleep. Dogs bark loudly.", {false, 7, 9}},
      {"in the second sentence", u"Cats sleep.  Dogs blorp loudly.", {true, 18, 5}},
      {"the first of two", u"The cats sleep. The zorp blorps.", {true, 20, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CallLog log;
    ListSource source("source", &log, {{TokenKind::Word, row.text}});
    Found found{false, 7, 9};
    found.found = FindNextUndefinedWord(&source, KnownWordsPrefs(), &found.offset, &found.length);
    EXPECT_EQ(found.found, row.found.found);
    EXPECT_EQ(found.offset, row.found.offset);
    EXPECT_EQ(found.length, row.found.length);
  }
}

// Hands out the given tokens, then "EOF" tokens.
class TokenListProducer : public Producer {
 public:
  TokenListProducer(TokenIdAllocator& ids, std::vector<TokenId> tokens)
      : ids_(ids), tokens_(std::move(tokens)) {}
  TokenId* NextToken(TokenId* out) override {
    // Once the list is used up, each further call makes a fresh end-of-input token, so a consumer
    // may read past the end.
    if (next_ < tokens_.size()) {
      *out = tokens_[next_++];
      return out;
    }
    return ids_.NewToken(out, TokenKind::EndOfInput);
  }

 private:
  TokenIdAllocator& ids_;
  std::vector<TokenId> tokens_;
  size_t next_ = 0;
};

class GrabbingConsumerTest : public ::testing::Test {
 protected:
  TokenId Make(int kind, const char16_t* text) {
    TokenId token = 0;
    ids.NewToken(&token, kind);
    // A null text leaves the token with no entry in the text store, which differs from storing an
    // empty text. The tests need both cases.
    if (text != nullptr)
      texts.SetText(token, text, static_cast<uint32_t>(std::u16string_view(text).size()));
    return token;
  }
  // A sentence end whose recorded tokens are parts (the end itself last).
  TokenId Sentence(std::vector<TokenId> parts) {
    const TokenId end = Make(TokenKind::EndOfSentence, nullptr);
    // The end token is appended to its own components, so whoever reads a sentence also meets a
    // token without text at its end.
    parts.push_back(end);
    sentences.SetComponents(end, parts);
    return end;
  }
  Found Consume(std::vector<TokenId> stream) {
    TokenListProducer producer(ids, std::move(stream));
    UndefinedWordDetector::SentenceGrabbingConsumer grabber(&texts, &sentences, &undefined);
    grabber.SetProducer(&producer);
    // Consume returns false whether or not a word was found, so the outcome has to be read from
    // GetResult.
    EXPECT_FALSE(grabber.Consume());
    Found found{false, 0, 0};
    found.found = grabber.GetResult(&found.offset, &found.length);
    return found;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  SentenceTokensDatabase sentences;
  // Serial numbers of the undefined tokens. The consumer gets only a pointer to this set, and the
  // tests fill it before they call Consume.
  std::set<uint32_t> undefined;
};

TEST_F(GrabbingConsumerTest, AWordWithoutTextDoesNotEndTheScan) {
  const TokenId hi = Make(TokenKind::Word, u"Hi");
  const TokenId empty = Make(TokenKind::Word, u"");
  const TokenId bare = Make(TokenKind::Word, nullptr);
  const TokenId blank = Make(TokenKind::Space, u" ");
  const TokenId zork = Make(TokenKind::Word, u"zork");
  // Two undefined tokens without characters come before the real one. They must be passed over,
  // since there is nothing to point at, and they add nothing to the offset: "Hi" and the blank
  // give 3.
  undefined = {GetTokenSerial(empty), GetTokenSerial(bare), GetTokenSerial(zork)};
  const Found found = Consume({Sentence({hi, empty, bare, blank, zork})});
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.offset, 3u);
  EXPECT_EQ(found.length, 4u);
}

TEST_F(GrabbingConsumerTest, OnlySentenceTokensCountAndACancellationEndsTheScan) {
  const TokenId loose = Make(TokenKind::Word, u"loose");  // in no sentence
  const TokenId first = Sentence({Make(TokenKind::Word, u"One"), Make(TokenKind::Period, u".")});
  const TokenId zork = Make(TokenKind::Word, u"zork");
  undefined = {GetTokenSerial(zork)};
  const TokenId second = Sentence({Make(TokenKind::Space, u" "), zork});
  Found found = Consume({loose, first, loose, second});
  EXPECT_TRUE(found.found);
  // "One", the period and the blank make 5. The token "loose" passes by twice and would add 10 if
  // tokens outside a sentence were counted.
  EXPECT_EQ(found.offset, 5u);

  // The same two sentences again, with a cancellation between them: the undefined word in the
  // second is not reached. Each call of Consume builds a new consumer, so nothing carries over
  // from the first scan.
  found = Consume({first, Make(TokenKind::UserCancel, nullptr), second});
  EXPECT_FALSE(found.found);
}

}  // namespace
