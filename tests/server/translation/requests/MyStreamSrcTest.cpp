// The producers over a client's source: one token per character, the end of the text, line ends
// across chunks, and the resettable buffer of the timed search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestFakes.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/HResult.h"
#include "server/translation/requests/MyStreamSrc.h"

using namespace platform;

namespace {

// Feeds chunks of text through three producers and joins their tokens back into a string to
// compare. Drain lends a producer the fixture's id allocator and text store, then pulls tokens
// until the end of input; a failing source leaves that loop as a thrown HRESULT. MyStreamSrc
// passes characters on unchanged, the other two turn CR LF and a lone CR into LF, and the
// resettable one can also go back over text it has kept.
class StreamSourceTest : public ::testing::Test {
 protected:
  // Wires the producer and reads it to its end; each token must be one character of kind
  // "Word", or the "EOF" that ends the reading.
  std::u16string Drain(Producer& producer) {
    // Both are set before the first NextToken, as the loop looks up each token's text in this same
    // store.
    producer.SetTokenIdAllocator(&ids);
    producer.SetTokenTextStore(&texts);
    std::u16string read;
    // Bounded, so that a producer without an end shows as a failure, not a hang.
    for (int guard = 0; guard < 10000; ++guard) {
      TokenId token = 0;
      producer.NextToken(&token);
      if (GetTokenKind(token) == TokenKind::EndOfInput) return read;
      EXPECT_EQ(GetTokenKind(token), TokenKind::Word);
      const char16_t* text = nullptr;
      int length = -1;
      EXPECT_TRUE(texts.GetTextAndLength(token, &text, &length));
      EXPECT_EQ(length, 1);
      if (text != nullptr) read += text[0];
    }
    ADD_FAILURE() << "no end of input";
    return read;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
};

TEST_F(StreamSourceTest, CharactersAsTheyComeUpToTheEndOfTheText) {
  struct Case {
    const char* what;
    std::vector<std::u16string> chunks;
    std::u16string plain;      // MyStreamSrc
    std::u16string converted;  // MyStreamSrcWithNativeToNL
  };
  // A CR at a chunk's end affects how the next chunk begins: after "a\r", the LF of "\nb" belongs
  // to the same line end, while "\r\nb" starts a second one.
  const Case cases[] = {
      {"an empty source", {}, u"", u""},
      {"chunks joined", {u"Ab", u"c", u"de"}, u"Abcde", u"Abcde"},
      {"line ends of every kind", {u"a\r\nb\rc\nd"}, u"a\r\nb\rc\nd", u"a\nb\nc\nd"},
      {"a CR LF split across chunks", {u"a\r", u"\nb"}, u"a\r\nb", u"a\nb"},
      {"a chunk of only the split LF", {u"a\r", u"\n", u"b"}, u"a\r\nb", u"a\nb"},
      {"two line ends across chunks", {u"a\r", u"\r\nb"}, u"a\r\r\nb", u"a\n\nb"},
      {"a LF without CR before it", {u"a", u"\nb"}, u"a\nb", u"a\nb"},
      {"a NUL ends the text", {u"ab", std::u16string(u"c\0d", 3), u"ef"}, u"abc", u"abc"},
      {"a NUL at a chunk's start", {u"ab", std::u16string(u"\0d", 2), u"ef"}, u"ab", u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each producer needs its own source, since a source hands out its chunks only once.
    const auto plainSource = MakeSource(c.chunks);
    MyStreamSrc plain(plainSource.Get());
    EXPECT_EQ(Drain(plain), c.plain);
    const auto convertedSource = MakeSource(c.chunks);
    MyStreamSrcWithNativeToNL converted(convertedSource.Get());
    EXPECT_EQ(Drain(converted), c.converted);
    const auto resettableSource = MakeSource(c.chunks);
    ResettableStreamSrcWithNativeToNL resettable(resettableSource.Get());
    EXPECT_EQ(Drain(resettable), c.converted);
  }
}

TEST_F(StreamSourceTest, TheClientIsNotAskedAgainAfterItsTextEnded) {
  // The explicit length 3 keeps the NUL and the "d" behind it; a plain literal would stop at "c".
  const auto source = MakeSource({u"ab", std::u16string(u"c\0d", 3), u"ef"});
  MyStreamSrc producer(source.Get());
  EXPECT_EQ(Drain(producer), u"abc");
  EXPECT_EQ(Drain(producer), u"");
  // One read for "ab" and one for the chunk with the NUL; "ef" is never fetched.
  EXPECT_EQ(source->reads, 2);
  // Each token of the end is a new one.
  TokenId first = 0;
  TokenId second = 0;
  producer.NextToken(&first);
  producer.NextToken(&second);
  EXPECT_NE(GetTokenSerial(first), GetTokenSerial(second));
}

TEST_F(StreamSourceTest, FailuresOfTheSourceAreThrownAsTheirResult) {
  // EXPECT_THROW checks only the type, so the inner catch checks the value and throws it on.
  EXPECT_THROW(
      {
        try {
          MyStreamSrc producer(nullptr);
        } catch (HRESULT thrown) {
          EXPECT_EQ(thrown, E_FAIL);
          throw;
        }
      },
      HRESULT);

  const auto source = MakeSource({u"ab", u"cd"});
  // The first read gives "ab", the second fails.
  source->failAfter = 1;
  source->failure = E_ACCESSDENIED;
  MyStreamSrcWithNativeToNL producer(source.Get());
  try {
    Drain(producer);
    ADD_FAILURE() << "the failing read was not thrown";
  } catch (HRESULT thrown) {
    EXPECT_EQ(thrown, E_ACCESSDENIED);
  }
}

TEST_F(StreamSourceTest, TheResettableSourceDeliversAgainFromAnyKeptPosition) {
  const auto source = MakeSource({u"One\r", u"\nTwo", u" three"});
  ResettableStreamSrcWithNativeToNL producer(source.Get());
  EXPECT_EQ(Drain(producer), u"One\nTwo three");
  // Positions count converted characters: the source's 14 characters make 13, as CR LF becomes
  // one.
  EXPECT_EQ(producer.Position(), 13u);
  producer.SetPosition(4);
  EXPECT_EQ(Drain(producer), u"Two three");
  producer.SetPosition(8);
  // Dropping "One\n" moves the position from 8 to 4, still at the "t" of "three"; position 0 now
  // means the "T" of "Two".
  producer.DropFront(4);
  EXPECT_EQ(producer.Position(), 4u);
  EXPECT_EQ(Drain(producer), u"three");
  producer.SetPosition(0);
  EXPECT_EQ(Drain(producer), u"Two three");
  // Three chunks and the empty read that ended the text; every later pass came from the buffer.
  EXPECT_EQ(source->reads, 4);
}

}  // namespace
