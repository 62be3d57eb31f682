// Fuzz target: any token stream goes through the quote closer and the sentence-end finder, comes
// out whole and ends with "EOF".
//
// Input: one flag byte (bit 0: markup tags, bit 1: paragraph rules off), then tokens, each a kind
// byte, a length byte and that many bytes, each read as one UTF-16 unit (a zero byte as a space:
// token texts never hold U+0000); a quotation token's length picks one of the scanner's quote
// texts instead.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "english/EnglishSentenceEndFinder.h"
#include "tests/support/FakeMarkupTags.h"
#include "tests/support/PipelineSpies.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "sentence_segmentation_fuzzer: %s\n", what);
  std::abort();
}

// Quotation tokens carry the texts the scanner gives them.
const char16_t* const kSingleQuoteTexts[] = {u"'", u"\u02BC", u"\u2018", u"`", u"\u2019"};
const char16_t* const kDoubleQuoteTexts[] = {u"''", u"``", u"\"", u"\u201C", u"\u201D"};

bool IsQuoteKind(int kind) {
  return kind == TokenKind::OpenQuote || kind == TokenKind::CloseQuote ||
         kind == TokenKind::SingleOpenQuote || kind == TokenKind::SingleCloseQuote;
}

// Apostrophes and single quotation marks may come out written as "'".
std::u16string PlainApostrophes(std::u16string text) {
  for (char16_t& unit : text)
    if (unit == u'`' || unit == u'\u02BC' || unit == u'\u2018' || unit == u'\u2019') unit = u'\'';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t flags = data[0];
  std::vector<std::pair<int, std::u16string>> tokens;
  std::u16string joined;
  for (size_t at = 1; at + 1 < size;) {
    const int kind = data[at];
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    std::u16string text;
    if (IsQuoteKind(kind)) {
      const bool single = kind == TokenKind::SingleOpenQuote || kind == TokenKind::SingleCloseQuote;
      text = (single ? kSingleQuoteTexts : kDoubleQuoteTexts)[length % 5];
    } else {
      for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = data[at + 2 + i];
        text.push_back(byte == 0 ? u' ' : static_cast<char16_t>(byte));
      }
    }
    at += 2 + length;
    // The end of input is the source's to give.
    if (kind == TokenKind::EndOfInput) continue;
    joined += text;
    tokens.emplace_back(kind, std::move(text));
  }

  CallLog log;
  ListSource source("source", &log, tokens);
  EnglishSentenceEndFinder finder;
  EnglishSentenceEnder::MarkedTokenSet marked;
  finder.SetMarkedTokenSet(&marked);
  FakeMarkupTags tags;
  if ((flags & 1) != 0) finder.SetMarkupTags(&tags);
  if ((flags & 2) != 0) finder.SetParagraphRules(false);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;
  WireAndPump(source, {&finder}, terminal, allocator, store);

  Check(!terminal.tokens.empty() && GetTokenKind(terminal.tokens.back()) == TokenKind::EndOfInput,
        "the stream does not end with EOF");
  std::u16string out;
  for (const std::u16string& text : terminal.texts) out += text;
  Check(PlainApostrophes(out) == PlainApostrophes(joined), "texts were lost, added or reordered");
  return 0;
}
