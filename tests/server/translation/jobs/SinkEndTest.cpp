/*
 * Runs the consumer at the end of a translation chain against a fake client sink and compares what
 * the sink recorded. A test queues tokens in the scripted upstream, with their texts, source
 * tokens and word records kept in stores shared by the fixture, and Consume pulls them until the
 * end of input. An end-of-sentence token closes each sentence, and its id or serial is the key
 * under which the stores hold that sentence's data. The base fixture covers plain text, warnings,
 * failures, locking, cancelling and progress. The derived one covers the rich call, which adds
 * word ranges and dictionary entries to the text.
 */
#include "server/translation/jobs/TerminalConsumerFromITranslationSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeClientSink.h"
#include "JobTestSupport.h"
#include "core/records/AlternatesStore.h"
#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/ComPtr.h"
#include "platform/threads/TickCount.h"
#include "server/TranslationCoreLock.h"
#include "server/engine/LocalPreferences.h"
#include "support/RecordingTranslationError.h"
#include "translator/BasicTranslator.h"
#include "translator/ChainErrorReport.h"

using namespace platform;

namespace {

// Hands out the given tokens, then end-of-input tokens; calls onPull before each.
class ScriptedUpstream : public Producer {
public:
  explicit ScriptedUpstream(TokenIdAllocator& ids) : ids_(ids) {}
  TokenId* NextToken(TokenId* out) override {
    // Runs before next_ moves, so Next() inside the callback is the index of the token about to be
    // handed out.
    if (onPull) onPull();
    if (next_ < tokens.size()) {
      *out = tokens[next_++];
    } else {
      // Once the script is used up, each further pull makes a new end token, so a consumer that
      // pulls past the end never reads outside the vector.
      ids_.NewToken(out, TokenKind::EndOfInput);
    }
    return out;
  }
  std::vector<TokenId> tokens;
  // May stay empty, since NextToken tests it before the call. A callback that captures locals of a
  // test must not be run after they are gone.
  std::function<void()> onPull;
  // The index of the token the next pull hands out.
  std::size_t Next() const { return next_; }

private:
  TokenIdAllocator& ids_;
  std::size_t next_ = 0;
};

class SinkEndTest : public ::testing::Test {
protected:
  TokenId Make(int kind, std::u16string_view text = {}) {
    TokenId token = 0;
    ids_.NewToken(&token, kind);
    // An empty text is not stored at all, so such a token has no entry in the text store rather
    // than an empty one.
    if (!text.empty()) texts_.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    return token;
  }
  TokenId Word(std::u16string_view text) { return Make(TokenKind::Word, text); }

  // Queues a sentence of output words and returns its end token.
  TokenId Sentence(std::initializer_list<std::u16string_view> words) {
    for (std::u16string_view word : words) upstream_.tokens.push_back(Word(word));
    const TokenId end = Make(TokenKind::EndOfSentence);
    upstream_.tokens.push_back(end);
    return end;
  }

  // The consumer is given the addresses of the fixture's stores, so it must not outlive the test.
  // The last constructor argument, the translator whose warnings are reported, is null here; a
  // test that needs one builds its consumer directly.
  std::unique_ptr<TerminalConsumerFromITranslationSink> MakeSink(
      FakeClientSink* sink, FakeProgress* progress = nullptr, LocalPreferences* preferences = nullptr) {
    auto end = std::make_unique<TerminalConsumerFromITranslationSink>(
        preferences, sink->AsUnknown(), &upstream_, &texts_, nullptr,
        progress != nullptr ? static_cast<ISimpleTranslationProgress*>(progress) : nullptr,
        nullptr);
    end->SetAlternatesStore(&alternates_);
    end->SetSentenceTokens(&sentences_);
    return end;
  }

  static ComPtr<FakeClientSink> NewSink(bool plain, bool fancy) {
    return ComPtr<FakeClientSink>::Adopt(new FakeClientSink(plain, fancy));
  }

  TokenIdAllocator ids_;
  TokenTextStore texts_;
  AlternatesStore alternates_;
  SentenceTokensDatabase sentences_;
  // Keeps a reference to ids_; being declared after it, it is destroyed first.
  ScriptedUpstream upstream_{ids_};
};

// Four writes are expected: one for each of the three sentence ends, the empty sentence included,
// and one for the rest. The words of a sentence are joined without separators, and a line feed
// stays a single character in the plain call.
TEST_F(SinkEndTest, APlainSinkGetsEachSentenceWithLineFeeds) {
  Sentence({u"Hola", u"\n", u"mundo."});
  Sentence({});
  Sentence({u"Adi\u00F3s"});
  // After the last sentence end: written at the end of the input, so that nothing is lost.
  upstream_.tokens.push_back(Word(u"cola"));
  // A Newline token is not a Word, yet its text goes into the remainder as well, which gives
  // "cola\n".
  upstream_.tokens.push_back(Make(TokenKind::Newline, u"\n"));
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  auto end = MakeSink(sink.Get());
  EXPECT_FALSE(end->Consume());
  EXPECT_EQ(sink->plainTexts,
            (std::vector<std::u16string>{u"Hola\nmundo.", u"", u"Adi\u00F3s", u"cola\n"}));
  EXPECT_EQ(sink->nullTexts, 0) << "an empty sentence is an empty string, not null";
}

// An empty remainder causes no write, unlike an empty sentence, which is written as an empty
// string. The token break makes sure that it is the missing text that counts, not the absence of
// tokens.
TEST_F(SinkEndTest, NothingIsWrittenAfterTheLastSentenceWhenNothingFollowsIt) {
  Sentence({u"Hola."});
  upstream_.tokens.push_back(Make(TokenKind::TokenBreak));  // a token without text
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  auto end = MakeSink(sink.Get());
  end->Consume();
  EXPECT_EQ(sink->plainTexts, (std::vector<std::u16string>{u"Hola."}));
}

TEST_F(SinkEndTest, TheChainsWarningsReachTheErrorInterfaceWithTheirSentencesPlace) {
  // Two sentences of 7 and 5 source characters; the chain warns while the second is pulled.
  const TokenId first = Sentence({u"Hola."});
  sentences_.SetComponents(first, {Word(u"Hello. ")});
  const TokenId second = Sentence({u"Adi\u00F3s"});
  sentences_.SetComponents(second, {Word(u"Bye"), Word(u"."), Word(u"\n")});
  // The consumer below pulls from upstream_ directly and gets this object as its last argument.
  // The callback puts its warning into this object's report, where the consumer finds it.
  BasicTranslator chain(&upstream_, nullptr, DecorePrefs{});
  upstream_.onPull = [&] {
    // The queue is "Hola.", first, "Adiós", second, so index 3 is the end token of the second
    // sentence. Next() moves on to 4 and stays there, so the warning is raised once.
    if (upstream_.Next() == 3) chain.GetErrorReport()->Warn(GetTokenSerial(second), "damaged");
  };
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  const auto errors = MakeComObject<RecordingTranslationError>();
  TerminalConsumerFromITranslationSink end(nullptr, sink->AsUnknown(), &upstream_, &texts_, nullptr,
                                           nullptr, &chain);
  end.SetSentenceTokens(&sentences_);
  end.SetErrorInterface(static_cast<ITranslationError*>(errors.Get()));
  end.Consume();

  ASSERT_EQ(errors->reports.size(), 1u);
  const RecordingTranslationError::Report& report = *errors->reports[0];
  EXPECT_EQ(report.severity, 2);
  EXPECT_EQ(report.code, TerminalConsumerFromITranslationSink::kSentenceWarningCode);
  EXPECT_EQ(report.summary, u"damaged");
  // The type is asserted before ulVal is read, because the members of a VARIANT share their
  // storage. The value is the summed length of the source tokens before the sentence: "Hello. "
  // has 7 characters.
  ASSERT_EQ(report.arguments[1]->vt, VT_UI4);
  EXPECT_EQ(report.arguments[1]->ulVal, 7u) << "the second sentence starts after the first";
  EXPECT_TRUE(chain.GetErrorReport()->Warnings().empty()) << "each warning is reported once";
  EXPECT_EQ(sink->plainTexts.size(), 2u);
}

TEST_F(SinkEndTest, SinkFailuresEndTheJobWithTheirHResult) {
  struct Case {
    bool plain, fancy;
    HRESULT answer, expected;
  };
  // With neither interface the sink cannot be written to, so the error is E_NOINTERFACE although
  // its answer would be S_OK. In the other rows the sink's own answer must come out unchanged,
  // from the plain call and from the rich one.
  const Case cases[] = {
      {false, false, S_OK, E_NOINTERFACE},
      {true, false, E_ACCESSDENIED, E_ACCESSDENIED},
      {true, true, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL},
  };
  for (const Case& c : cases) {
    upstream_.tokens.clear();
    Sentence({u"a"});
    // An upstream cannot be rewound, so each case pulls a copy of the tokens from a new one. With
    // next_ left at 2 from an earlier run, a two-token script would give nothing but end tokens.
    ScriptedUpstream fresh(ids_);
    fresh.tokens = upstream_.tokens;
    const ComPtr<FakeClientSink> sink = NewSink(c.plain, c.fancy);
    sink->answer = c.answer;
    TerminalConsumerFromITranslationSink end(nullptr, sink->AsUnknown(), &fresh, &texts_, nullptr,
                                             nullptr, nullptr);
    try {
      end.Consume();
      // Reached only if Consume returns normally, which would mean that the failure was swallowed.
      ADD_FAILURE();
    } catch (HRESULT result) {
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST_F(SinkEndTest, PullsRunUnderTheCoreLockAndWritesOutsideIt) {
  Sentence({u"a"});
  std::vector<bool> lockedDuringPull;
  upstream_.onPull = [&] { lockedDuringPull.push_back(!CoreLockIsFree()); };
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  auto end = MakeSink(sink.Get());
  end->Consume();
  // Three pulls: the word, its sentence end and the end of input.
  EXPECT_EQ(lockedDuringPull, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(CoreLockIsFree());
}

TEST_F(SinkEndTest, WritesAndNotesSetAsideTheCoreLockOfACallerThatHoldsIt) {
  Sentence({u"a"});
  upstream_.tokens.push_back(Word(u"b"));  // written at the end of the input
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  // A frequency of 0 asks for a note after every write, so notes are checked along with writes.
  const ComPtr<FakeProgress> progress = ComPtr<FakeProgress>::Adopt(new FakeProgress(0.0f));
  std::vector<bool> freeAtCall;
  sink->onWrite = [&] { freeAtCall.push_back(CoreLockIsFree()); };
  progress->onNote = [&] { freeAtCall.push_back(CoreLockIsFree()); };
  auto end = MakeSink(sink.Get(), progress.Get());
  {
    // As a side request holds it for its whole run.
    const CriticalSectionHolder run(TranslationCoreLock());
    end->Consume();
    // Checked inside the block, while the holder is still alive. Without the lock given back, the
    // holder's destructor would release a lock that this thread does not own.
    EXPECT_TRUE(TranslationCoreLock().HeldByThisThread()) << "the caller's hold is given back";
  }
  // The first sentence's write and note, then the remainder's write and note.
  EXPECT_EQ(freeAtCall, (std::vector<bool>{true, true, true, true}));
}

// The pulls hand out "a", its sentence end and "b". The cancel arrives during the third, so the
// first sentence is already written, the second never is, and no fourth pull takes place. The
// exception must also leave the core lock free.
TEST_F(SinkEndTest, CancelEndsTheRunAtTheNextToken) {
  Sentence({u"a"});
  Sentence({u"b"});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  auto end = MakeSink(sink.Get());
  int pulls = 0;
  upstream_.onPull = [&] {
    if (++pulls == 3) end->Cancel();  // while the first sentence's end is pulled
  };
  EXPECT_THROW(end->Consume(), UserCanceledException);
  EXPECT_EQ(sink->plainTexts.size(), 1u) << "the sentence pulled before the cancel is written";
  EXPECT_EQ(pulls, 3);
  EXPECT_TRUE(CoreLockIsFree());
}

TEST_F(SinkEndTest, ProgressFollowsTheClientsFrequency) {
  struct Case {
    const char* what;
    float frequency;
    HRESULT frequencyAnswer;
    bool answersInterface;
    std::vector<HRESULT> noteAnswers;
    std::size_t notes;
    bool kept;  // whether the sink still holds the object at the end
  };
  // A negative frequency asks for no notes, and the object is let go at once. A failing note, a
  // failing frequency call or a missing interface also drops it, but none of these ends the job:
  // Consume still returns false and all three sentences are written.
  const Case cases[] = {
      {"never", -1.0f, S_OK, true, {}, 0, false},
      {"every sentence", 0.0f, S_OK, true, {}, 3, true},
      {"at most every two seconds: once, at the first sentence", 2.0f, S_OK, true, {}, 1, true},
      {"a failing report stops the reports", 0.0f, S_OK, true, {E_FAIL}, 1, false},
      {"a failing frequency drops the object", 0.0f, E_FAIL, true, {}, 0, false},
      {"an object without the interface", 0.0f, S_OK, false, {}, 0, false},
  };
  // The clock stands still during the loop, so the two-second interval never passes and that case
  // gets its single note however slowly the test runs.
  SetTickCountForTesting(100000);
  for (const Case& c : cases) {
    upstream_.tokens.clear();
    Sentence({u"a"});
    Sentence({u"b"});
    Sentence({u"c"});
    ScriptedUpstream fresh(ids_);
    fresh.tokens = upstream_.tokens;
    const ComPtr<FakeClientSink> sink = NewSink(true, false);
    const ComPtr<FakeProgress> progress = ComPtr<FakeProgress>::Adopt(new FakeProgress(c.frequency));
    progress->frequencyAnswer = c.frequencyAnswer;
    progress->answersInterface = c.answersInterface;
    progress->noteAnswers = c.noteAnswers;
    TerminalConsumerFromITranslationSink end(nullptr, sink->AsUnknown(), &fresh, &texts_, nullptr,
                                             static_cast<ISimpleTranslationProgress*>(progress.Get()),
                                             nullptr);
    EXPECT_FALSE(end.Consume()) << c.what;
    EXPECT_EQ(sink->plainTexts.size(), 3u) << c.what;
    EXPECT_EQ(progress->notes.size(), c.notes) << c.what;
    // The test's own ComPtr accounts for one reference, so anything above 1 is held by the
    // consumer, which is still alive here.
    EXPECT_EQ(progress->References() > 1, c.kept) << c.what;
  }
  // The fixed clock is not tied to the fixture, so it is taken back by hand for the tests that
  // follow.
  ResetTickCountForTesting();
}

class FancySinkTest : public SinkEndTest {
protected:
  FancySinkTest() { engine_.Put(u"Dictionary_0", u"x.sdes"); }

  // Records a sentence's source tokens under its end token.
  void Source(TokenId end, const std::vector<TokenId>& inputs) {
    sentences_.SetComponents(end, inputs);
  }

  static AlternateRecord Record(uint16_t dictionary, uint16_t targetPOS, uint32_t wordLength,
                                uint32_t sourcePOS, std::vector<TokenId> source,
                                std::vector<TokenId> target) {
    AlternateRecord record;
    // The low half is the dictionary and the high half the target part of speech: 1 and 28 give
    // 0x1C0001. The cast comes before the shift because a uint16_t would be promoted to int, where
    // a value of 0x8000 or more no longer fits. A dictionary of -5 is 0xFFFB as a uint16_t and
    // leaves the high half untouched.
    record.word0 = dictionary | static_cast<uint32_t>(targetPOS) << 16;
    record.word1 = wordLength;
    record.word2 = sourcePOS;
    record.sourceTokens = std::move(source);
    record.targetTokens = std::move(target);
    return record;
  }

  DictionarySetFiles files_;
  FakeEngineContext engine_;
};

TEST_F(FancySinkTest, WordsCarryRangesWithNativeLineEndsAndClientDictionaryIds) {
  // Source "a", LF, "bc"; translation "x", LF, "yz".
  const TokenId a = Word(u"a"), lf = Word(u"\n"), bc = Word(u"bc");
  const TokenId x = Word(u"x"), lf2 = Word(u"\n"), yz = Word(u"yz");
  const TokenId end = Make(TokenKind::EndOfSentence);
  upstream_.tokens = {x, lf2, yz, end};
  // The end token is listed among its own source tokens; it has no text and adds nothing to the
  // source length.
  Source(end, {a, lf, bc, end});
  // The third record names no tokens on either side, and the word length 0x10003 of the first has
  // bits above the low 16. The expected entries show the outcome: an empty range at 0, and a
  // length of 3.
  alternates_.Add(GetTokenSerial(end),
                  {Record(1, 28, 0x10003, 27, {a}, {x}),
                   Record(2001, 29, 2, 33, {lf, bc}, {yz}),
                   Record(uint16_t(-5), 30, 0, 34, {}, {})});

  LocalPreferences preferences(engine_.preferences.Get(), nullptr, false);
  const ComPtr<FakeClientSink> sink = NewSink(true, true);
  auto consumer = MakeSink(sink.Get(), nullptr, &preferences);
  consumer->Consume();

  EXPECT_TRUE(sink->plainTexts.empty()) << "a sink with both interfaces gets only the rich call";
  ASSERT_EQ(sink->fancy.size(), 1u);
  const FakeClientSink::FancySentence& sentence = sink->fancy[0];
  EXPECT_EQ(sentence.translation, u"x\r\nyz");
  EXPECT_EQ(sentence.sourceLength, 5u) << "a, CR, LF, b, c";
  EXPECT_EQ(sentence.lists.sharedEntries,
            (std::vector<SharedWordEntry>{{0, 3}, {kUnknownDictID, 2}, {kUnknownDictID, 0}}))
      << "the system dictionary is the client's dictionary 0; numbers the set lacks are unknown";
  // Each span is start, length, part of speech and index into the shared entries. Offsets count
  // the text after its line ends became CR LF: "a" is at 0, CR LF at 1 and 2, "bc" at 3 and 4, so
  // the record over the line end and "bc" starts at 1 with length 4.
  EXPECT_EQ(sentence.lists.sourceWords,
            (std::vector<WordSpan>{{0, 1, 27, 0},
                                   {1, 4, 65001, 1},  // the LF became CR LF inside the word
                                   {0, 0, 34, 2}}));
  // In "x\r\nyz" the word "yz" starts at 3, one place later than in the tokens' own texts.
  EXPECT_EQ(sentence.lists.targetWords,
            (std::vector<WordSpan>{{0, 1, 28, 0}, {3, 2, 29, 1}, {0, 0, 30, 2}}));
}

// The source length is taken from the recorded source tokens, not from the output: "hello" has 5
// characters, "hola" 4. No preferences are passed either, and the rich call is still made.
TEST_F(FancySinkTest, ASentenceWithoutRecordsGivesEmptyArrays) {
  const TokenId end = Sentence({u"hola"});
  Source(end, {Word(u"hello"), end});
  const ComPtr<FakeClientSink> sink = NewSink(false, true);
  auto consumer = MakeSink(sink.Get());
  consumer->Consume();
  ASSERT_EQ(sink->fancy.size(), 1u);
  EXPECT_EQ(sink->fancy[0].translation, u"hola");
  EXPECT_EQ(sink->fancy[0].sourceLength, 5u);
  EXPECT_TRUE(sink->fancy[0].records.empty());
}

TEST_F(FancySinkTest, MarkupTokensShowTheirReferencesAndNoTranslateParts) {
  // Source "a&amp;b": the "&" token was made from the reference "&amp;".
  const TokenId a = Word(u"a"), amp = Word(u"&"), b = Word(u"b");
  const TokenId ref = Word(u"&amp;");
  CompoundTokenDatabase references;
  // From here on the token "&" counts with the text of its reference, 5 characters instead of 1.
  references.SetComponents(amp, {ref});
  // Output: "x", then a NoTranslate token standing for "<B>" and "c".
  const TokenId x = Word(u"x");
  const TokenId keep = Make(TokenKind::NoTranslate);
  const TokenId tag = Word(u"<B>"), c = Word(u"c");
  const TokenId dropped = Make(TokenKind::NoTranslate);  // records no parts
  CompoundTokenDatabase noTranslate;
  noTranslate.SetComponents(keep, {tag, c});
  const TokenId end = Make(TokenKind::EndOfSentence);
  upstream_.tokens = {x, keep, dropped, end};
  Source(end, {a, amp, b, end});
  // The record names c, a part of the NoTranslate token, and not the token itself, so the range
  // can only be found if parts are placed one by one.
  alternates_.Add(GetTokenSerial(end), {Record(1, 0, 0, 0, {amp, b}, {c})});

  const ComPtr<FakeClientSink> sink = NewSink(false, true);
  auto consumer = MakeSink(sink.Get());
  consumer->SetReferenceTokens(&references);
  consumer->SetNoTranslateTokens(&noTranslate);
  consumer->Consume();
  ASSERT_EQ(sink->fancy.size(), 1u);
  EXPECT_EQ(sink->fancy[0].translation, u"x<B>c");
  EXPECT_EQ(sink->fancy[0].sourceLength, 7u) << "a&amp;b";
  // The range starts after "a" and covers "&amp;" and "b": 5 + 1 = 6.
  EXPECT_EQ(sink->fancy[0].lists.sourceWords, (std::vector<WordSpan>{{1, 6, 0, 0}}));
  // "x" takes place 0 and "<B>" places 1 to 3, which puts "c" at 4. The token without parts adds
  // nothing.
  EXPECT_EQ(sink->fancy[0].lists.targetWords, (std::vector<WordSpan>{{4, 1, 0, 0}}));
}

}  // namespace
