/*
 * Runs the producer at the head of a translation chain against a fake client source and compares
 * the tokens it makes from the client's text. A rig holds the client, the stores and the producer,
 * and turns pulled tokens into short strings, so that a whole run can be checked as one literal.
 * The client answers with chunks of characters or with sentences that carry named settings. Client
 * failures come out of NextToken as thrown HRESULTs.
 */
#include "server/translation/jobs/ProducerFromITranslationSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeClientSource.h"
#include "JobTestSupport.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"
#include "server/TranslationCoreLock.h"

using namespace platform;

namespace {

using Chunk = FakeClientSource::Chunk;
using Answers = FakeClientSource::Answers;

// A source end over a fake client object, with the stores a chain would give it.
class SourceRig {
public:
  SourceRig(Answers answers, std::vector<Chunk> chunks, bool sentenceMode = false)
      : client_(ComPtr<FakeClientSource>::Adopt(new FakeClientSource(answers, std::move(chunks)))),
        source(client_->AsUnknown(), &ids_, sentenceMode) {
    source.SetTokenTextStore(&texts_);
  }

  // The tokens up to the end of input, one string each: a text as itself ("\n" as "^"), a marker
  // as "<kind>".
  std::vector<std::string> PullTokens(int limit = 200) {
    // The limit keeps a source that never ends from hanging the test. A small limit also stops a
    // run midway, with the producer's remaining state intact for further pulls.
    std::vector<std::string> dumps;
    for (int i = 0; i < limit; ++i) {
      TokenId token = 0;
      source.NextToken(&token);
      const int kind = GetTokenKind(token);
      std::string dump;
      if (kind == TokenKind::Word) {
        const char16_t* text = nullptr;
        int length = 0;
        texts_.GetTextAndLength(token, &text, &length);
        // Each character is narrowed to char, so the texts of these tests must stay within ASCII.
        for (int k = 0; k < length; ++k) dump += text[k] == u'\n' ? '^' : static_cast<char>(text[k]);
      } else {
        dump = "<" + std::to_string(kind) + ">";
      }
      dumps.push_back(dump);
      if (kind == TokenKind::EndOfInput) break;
    }
    return dumps;
  }

  // PullTokens, joined.
  std::string Pull(int limit = 200) {
    std::string joined;
    for (const std::string& dump : PullTokens(limit)) joined += dump;
    return joined;
  }

  FakeClientSource& Client() { return *client_.Get(); }

private:
  TokenIdAllocator ids_;
  TokenTextStore texts_;
  ComPtr<FakeClientSource> client_;

public:
  // Members are built in the order of their declaration, and this one takes client_ and ids_ in
  // its constructor. It therefore has to stand after the private members, and it is destroyed
  // before them.
  EJProducerFromITranslationSource source;
};

TEST(SourceEndTest, TextArrivesWithLineEndsFolded) {
  struct Case {
    std::vector<std::u16string> chunks;
    std::string tokens;
    uint32_t delivered;
  };
  // The delivered count is taken after folding: "A\r\nB" has four characters and counts 3. The
  // chunk with a NUL is built with an explicit length, as a plain literal would already end at the
  // NUL.
  const Case cases[] = {
      {{}, "<1>", 0},
      {{u"ab", u"c"}, "abc<1>", 3},
      {{u"A\r\nB"}, "A^B<1>", 3},
      {{u"A\rB"}, "A^B<1>", 3},
      {{u"A\r", u"\nB"}, "A^^B<1>", 4},  // a CR LF split between chunks is two line ends
      {{std::u16string(u"a\0b", 3)}, "a<1>", 1},  // a chunk ends at its first NUL
  };
  for (const Case& c : cases) {
    std::vector<Chunk> chunks;
    for (const std::u16string& text : c.chunks) chunks.push_back({.text = text});
    SourceRig rig(Answers::Characters, chunks);
    EXPECT_EQ(rig.Pull(), c.tokens);
    EXPECT_EQ(rig.source.CharactersDelivered(), c.delivered);
  }
}

TEST(SourceEndTest, EachWordArrivesWithItsBlanksCutWhereMarkersStand) {
  // Blanks after a word belong to its token, while leading blanks form one of their own. "three"
  // starts at offset 10, so the selection from 10 to 13 cuts its token into "thr" and "ee, ^^".
  SourceRig rig(Answers::Characters, {{.text = u"  one\ntwo\tthree, \n\nfour"}});
  rig.source.SetSelections({{10, 13}});
  EXPECT_EQ(rig.PullTokens(), (std::vector<std::string>{"  ", "one^", "two\t", "<41>", "thr",
                                                        "<42>", "ee, ^^", "four", "<1>"}));
  EXPECT_EQ(rig.source.CharactersDelivered(), 23u);
}

// Each prefix character is replaced by one blank, never removed, so later offsets stay valid: "->
// x" becomes three blanks and "x". Only the start of a line counts, which is why the ">" before
// "z" stays.
TEST(SourceEndTest, EMailPrefixesAreBlankedOnlyWhenAsked) {
  const std::u16string text = u"> > hi\n-> x\n\n>y >z";
  for (bool handle : {false, true}) {
    SourceRig rig(Answers::Characters, {{.text = text}});
    rig.source.SetHandleEMailPrefixes(handle);
    EXPECT_EQ(rig.Pull(), handle ? "    hi^   x^^ y >z<1>" : "> > hi^-> x^^>y >z<1>");
  }
  // Blanks before a prefix do not hide it, a hyphen alone is one too, and so is a ">" that ends
  // the chunk.
  std::u16string chunk = u" -a\n>";
  BlankEMailPrefixes(chunk);
  EXPECT_EQ(chunk, u"  a\n ");
}

TEST(SourceEndTest, SentenceModeBracketsEachChunkWithItsSettings) {
  // Noun Phrase is 57/58, Noun 43/44, Untranslated 63/64, Group 55/56. Each sentence ends with
  // a token break (40), so that its last word never runs into the next sentence's first, and
  // its end (2).
  struct Case {
    const char* what;
    Chunk chunk;
    std::string tokens;
  };
  // Settings use the client's offsets, taken before line ends are folded: in "A\r\nB" the start 3
  // becomes 2, and the length 4 becomes 3. In the nested case both start at 0 and the shorter is
  // listed first, yet the longer opens first. Names are matched by case, so "noun" is not "Noun".
  // The final empty read adds only the end of input, without a break or a sentence end.
  const Case cases[] = {
      {"a setting over the whole sentence",
       {.text = u"dog", .starts = {0}, .lengths = {3}, .names = {u"Noun"}},
       "<43>dog<44><40><2><1>"},
      {"nested settings open outer-first and close inner-first",
       {.text = u"the dog ok",
        .starts = {0, 0},
        .lengths = {4, 10},
        .names = {u"Noun", u"Noun Phrase"}},
       "<57><43>the <44>dog ok<58><40><2><1>"},
      {"a name the table lacks marks a group",
       {.text = u"ab", .starts = {1}, .lengths = {1}, .names = {u"noun"}},
       "a<55>b<56><40><2><1>"},
      {"a setting after a CR LF moves back one place",
       {.text = u"A\r\nB", .starts = {3}, .lengths = {1}, .names = {u"Untranslated"}},
       "A^<63>B<64><40><2><1>"},
      {"a setting over a CR LF shrinks with it",
       {.text = u"A\r\nB", .starts = {0}, .lengths = {4}, .names = {u"Noun"}},
       "<43>A^B<44><40><2><1>"},
  };
  for (const Case& c : cases) {
    SourceRig rig(Answers::Sentences, {c.chunk}, /*sentenceMode=*/true);
    EXPECT_EQ(rig.Pull(), c.tokens) << c.what;
  }
}

TEST(SourceEndTest, SelectionsOpenAndCloseAtTheirOffsetsInEveryChunk) {
  struct Case {
    std::vector<EJProducerFromITranslationSource::Selection> selections;
    std::string tokens;
  };
  // The nested case lists the inner range first, so the order of the markers must come from the
  // ranges and not from the list.
  const Case cases[] = {
      // The final empty chunk starts at offset 0 again.
      {{{0, 5}}, "<41>abcde<42>fghij<41><1>"},
      // Offset 10 is the end of the chunk, which is not reached without sentence mode.
      {{{2, 10}}, "ab<41>cdefghij<1>"},
      // Nested: the wider opens first and closes last.
      {{{3, 4}, {2, 6}}, "ab<41>c<41>d<42>ef<42>ghij<1>"},
  };
  for (const Case& c : cases) {
    SourceRig rig(Answers::Characters, {{.text = u"abcdefghij"}});
    rig.source.SetSelections(c.selections);
    EXPECT_EQ(rig.Pull(), c.tokens);
  }

  SourceRig shifted(Answers::Characters, {{.text = u"a\r\nbcd"}});
  // In the client's text "c" is at 4, after CR at 1, LF at 2 and "b" at 3. Folding moves it to 3,
  // and the markers must move with it.
  shifted.source.SetSelections({{4, 5}});
  EXPECT_EQ(shifted.Pull(), "a^b<41>c<42>d<1>") << "selections follow the line-end folding";
}

TEST(SourceEndTest, ClientFailuresSurfaceAsTheirHResults) {
  struct Case {
    const char* what;
    Answers answers;
    Chunk chunk;
    HRESULT expected;
  };
  // Starts, lengths and names must be equal in number. A mismatch is refused on the first pull,
  // before any token of the chunk is handed out.
  const Case cases[] = {
      {"a failing ReadCharacters", Answers::Characters, {.failure = E_ACCESSDENIED}, E_ACCESSDENIED},
      {"a failing ReadSentence", Answers::Sentences, {.failure = E_OUTOFMEMORY}, E_OUTOFMEMORY},
      {"three starts against two lengths",
       Answers::Sentences,
       {.text = u"abc", .starts = {0, 1, 2}, .lengths = {1, 1}, .names = {u"Noun", u"Noun", u"Noun"}},
       E_INVALIDARG},
      {"names against starts",
       Answers::Sentences,
       {.text = u"abc", .starts = {0}, .lengths = {1}, .names = {u"Noun", u"Verb"}},
       E_INVALIDARG},
      {"neither interface", Answers::Neither, {}, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // Building the producer does not throw, even for a client with neither interface; the error
    // waits for the first NextToken.
    SourceRig rig(c.answers, {c.chunk});
    TokenId token = 0;
    try {
      rig.source.NextToken(&token);
      ADD_FAILURE() << c.what;
    } catch (HRESULT result) {
      EXPECT_EQ(result, c.expected) << c.what;
    }
  }

  TokenIdAllocator ids;
  EJProducerFromITranslationSource none(nullptr, &ids, false);
  TokenId token = 0;
  EXPECT_THROW(none.NextToken(&token), HRESULT) << "no client object";
}

TEST(SourceEndTest, QueuedTokensSurviveALaterFailure) {
  SourceRig rig(Answers::Sentences,
                {{.text = u"ab", .starts = {0}, .lengths = {2}, .names = {u"Noun"}},
                 {.failure = E_FAIL}},
                /*sentenceMode=*/true);
  // The first sentence gives exactly these five tokens, so the limit stops just before the pull
  // that has to read the failing chunk.
  EXPECT_EQ(rig.Pull(5), "<43>ab<44><40><2>");
  TokenId token = 0;
  EXPECT_THROW(rig.source.NextToken(&token), HRESULT);
}

TEST(SourceEndTest, CancelStopsBeforeAnyFurtherRead) {
  SourceRig rig(Answers::Characters, {{.text = u"ab"}, {.text = u"cd"}});
  EXPECT_EQ(rig.Pull(1), "ab");
  rig.source.Cancel();
  TokenId token = 0;
  EXPECT_THROW(rig.source.NextToken(&token), UserCanceledException);
  // One pull uses up the first chunk, so the next would have to read "cd". The count staying at 1
  // shows that the cancel is noticed before the client is asked.
  EXPECT_EQ(rig.Client().reads, 1);
}

}  // namespace

// The pull runs under the core lock; the client is asked with the lock set aside, and the pull
// has it back afterwards, also when the client fails.
TEST(SourceEndTest, TheClientIsAskedWithoutTheCoreLock) {
  for (const Answers answers : {Answers::Characters, Answers::Sentences}) {
    SourceRig rig(answers, {{.text = u"ab"}, {.failure = E_ACCESSDENIED}});
    std::vector<bool> freeAtRead;
    rig.Client().onRead = [&] { freeAtRead.push_back(CoreLockIsFree()); };
    // Declared after the rig, so the lock is released before the rig is destroyed, and anew for
    // each round.
    const CriticalSectionHolder pull(TranslationCoreLock());
    TokenId token = 0;
    rig.source.NextToken(&token);
    // Without sentence mode "ab" is a single token, so this second pull has to read again and
    // meets the failure. That makes two reads, both of which must find the lock free.
    EXPECT_THROW(rig.source.NextToken(&token), HRESULT);
    EXPECT_TRUE(TranslationCoreLock().HeldByThisThread());
    EXPECT_EQ(freeAtRead, (std::vector<bool>{true, true}));
  }
}
