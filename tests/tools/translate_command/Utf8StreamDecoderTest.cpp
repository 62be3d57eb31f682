/*
 * Feeds byte strings to the decoder in pieces of several sizes and compares the UTF-16 text, the
 * reported faults and the final state. A helper runs one decoder from its first piece to Finish
 * and collects what the fault handler was told as short strings, which makes whole fault lists
 * easy to compare. The handler's answer decides whether decoding goes on after an invalid
 * sequence.
 */
#include "tools/translate_command/Utf8StreamDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Decoded {
  std::u16string text;
  std::vector<std::string> faults;  // "line:offset:kind:bytes in hex"
  bool stopped = false;
  bool crLf = false;
};

std::string Describe(const InputFault& fault) {
  std::string bytes;
  for (const char byte : fault.bytes) {
    static const char* hex = "0123456789ABCDEF";
    // Plain char may be signed, and a byte such as E9 would then give a negative index. As
    // unsigned it gives 14 and 9, hence "E9".
    const auto value = static_cast<unsigned char>(byte);
    bytes += hex[value >> 4];
    bytes += hex[value & 15];
  }
  return std::to_string(fault.line) + ":" + std::to_string(fault.byteOffset) + ":" +
         (fault.kind == InputFault::Kind::Nul ? "nul" : "bad") + ":" + bytes;
}

// Decodes the bytes in pieces of pieceSize (0: all at once); goOn answers every fault.
Decoded Decode(const std::string& bytes, std::size_t pieceSize, bool goOn = true) {
  Decoded result;
  Utf8StreamDecoder decoder([&](const InputFault& fault) {
    result.faults.push_back(Describe(fault));
    return goOn;
  });
  // The extra one keeps the step above zero even for empty input.
  if (pieceSize == 0) pieceSize = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    decoder.Decode(std::string_view(bytes).substr(at, pieceSize), result.text);
  }
  // Needed after the last piece: F0 9F 98 at the end is known to be cut only once no more bytes
  // can come.
  decoder.Finish(result.text);
  result.stopped = decoder.Stopped();
  result.crLf = decoder.CrLfSeen();
  return result;
}

struct Case {
  const char* what;
  std::string bytes;
  std::u16string text;
  std::vector<std::string> faults;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"ascii", "Hello.\n", u"Hello.\n", {}},
      {"two, three and four bytes", "\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00F1\u20AC\U0001F600", {}},
      {"a stray continuation byte", "a\x80z", u"a\uFFFDz", {"1:1:bad:80"}},
      {"a cut sequence keeps the next character", "a\xE2\x82z", u"a\uFFFDz", {"1:1:bad:E282"}},
      {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD", {"1:0:bad:C0", "1:1:bad:AF"}},
      {"a surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD",
       {"1:0:bad:ED", "1:1:bad:A0", "1:2:bad:80"}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
       {"1:0:bad:F4", "1:1:bad:90", "1:2:bad:80", "1:3:bad:80"}},
      {"cut by the end", "ok\n\xF0\x9F\x98", u"ok\n\uFFFD", {"2:3:bad:F09F98"}},
      {"Latin-1 on the third line", "a\nb\ncaf\xE9\n", u"a\nb\ncaf\uFFFD\n", {"3:7:bad:E9"}},
      {"CR LF and a lone CR fold to LF", "a\r\nb\rc\r", u"a\nb\nc\n", {}},
  };
  return cases;
}

TEST(Utf8StreamDecoder, DecodesAndNamesEveryFaultWhateverThePieces) {
  for (const Case& c : Cases()) {
    // Pieces of one byte split every multibyte sequence and every CR LF pair, so state must
    // survive between calls.
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      const Decoded decoded = Decode(c.bytes, piece);
      EXPECT_EQ(decoded.text, c.text) << c.what << ", pieces of " << piece;
      EXPECT_EQ(decoded.faults, c.faults) << c.what << ", pieces of " << piece;
      EXPECT_FALSE(decoded.stopped) << c.what;
    }
  }
}

TEST(Utf8StreamDecoder, ANulByteStopsBeforeItWithItsPlace) {
  // The explicit length 14 keeps the bytes after the NUL, where a plain C string would end. The
  // handler agrees to go on, yet decoding stops, and the later pieces add no text.
  const Decoded decoded = Decode(std::string("one\ntwo\0three\n", 14), 1);
  EXPECT_EQ(decoded.text, u"one\ntwo");
  EXPECT_EQ(decoded.faults, (std::vector<std::string>{"2:7:nul:00"}));
  EXPECT_TRUE(decoded.stopped);
}

TEST(Utf8StreamDecoder, AnInvalidSequenceStopsWhenTheHandlerRefusesIt) {
  // A refused fault is still reported, but no U+FFFD is written for it.
  const Decoded decoded = Decode("good \xFF bad", 0, /*goOn=*/false);
  EXPECT_EQ(decoded.text, u"good ");
  EXPECT_EQ(decoded.faults, (std::vector<std::string>{"1:5:bad:FF"}));
  EXPECT_TRUE(decoded.stopped);
}

TEST(Utf8StreamDecoder, TellsWhetherTheFirstLineEndWasCrLf) {
  // Only the first line end counts. In the third case that is a lone CR, so the later CR LF
  // changes nothing.
  EXPECT_TRUE(Decode("a\r\nb\n", 1).crLf);
  EXPECT_FALSE(Decode("a\nb\r\n", 1).crLf);
  EXPECT_FALSE(Decode("a\rb\r\n", 0).crLf);
}

}  // namespace
