// Fuzz target: any UTF-16 text, cut into upstream tokens of any size, comes out of the tokenizer
// stage as tokens of the scanner's kinds whose texts joined give back the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/LexTokenizer.h"
#include "tests/support/PipelineSpies.h"
#include "tests/support/TokenStreamDump.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "english_tokenizer_fuzzer: %s\n", what);
  std::abort();
}

bool IsScannedKind(int kind) {
  return (kind >= TokenKind::EndOfSentence && kind <= TokenKind::Word &&
          kind != TokenKind::NonClosingHyphen) ||
         (kind >= TokenKind::SingleOpenQuote && kind <= TokenKind::Colon) ||
         kind == TokenKind::Plus;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  // The first byte is the size of the upstream pieces (0: one piece); the rest is UTF-16LE.
  const std::size_t piece = data[0] == 0 ? size : data[0];
  std::u16string text;
  for (std::size_t at = 1; at + 1 < size; at += 2) {
    const char16_t unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    // The text store ends a text at U+0000, and a break character inside a text is a blank.
    text.push_back(unit == 0 || unit == 1 ? u' ' : unit);
  }
  std::vector<std::pair<int, std::u16string>> items;
  for (std::size_t at = 0; at < text.size(); at += piece)
    items.emplace_back(TokenKind::Word, text.substr(at, piece));

  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  ListSource source("source", &log, std::move(items));
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  LexTokenizer tokenizer(&source, &allocator, &store);
  const std::vector<TokenId> tokens = PullUntilEnd(tokenizer, text.size() + 1);
  for (TokenId token : tokens)
    Check(IsScannedKind(GetTokenKind(token)), "a kind the scanner never yields");
  Check(JoinTokenTexts(tokens, store) == text, "the token texts do not give back the input");
  return 0;
}
