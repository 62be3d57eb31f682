// Fuzz target: any UTF-16 text, cut into upstream words of any size, goes through the markup
// scanner, reference substitution, no-translate spans and markup sentence ends with the built-in
// HTML scheme, and the tokens that come out give the text back unit for unit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/TokenKind.h"
#include "tests/support/MarkupInputHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  // The first byte is the size of the upstream words (0: one word); the rest is UTF-16LE.
  const std::size_t piece = data[0] == 0 ? size : data[0];
  std::u16string text;
  for (std::size_t at = 1; at + 1 < size; at += 2) {
    const char16_t unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    // The text store ends a text at U+0000.
    text.push_back(unit == 0 ? u' ' : unit);
  }
  std::vector<std::pair<int, std::u16string>> words;
  for (std::size_t at = 0; at < text.size(); at += piece)
    words.emplace_back(TokenKind::Word, text.substr(at, piece));

  MarkupInputRun run(words, MarkupStage::SentenceEnder);
  if (run.Tags().TagRecords().empty()) {
    std::fprintf(stderr, "markup_input_fuzzer: the built-in scheme did not load\n");
    std::abort();
  }
  if (run.Rebuilt() != text) {
    std::fprintf(stderr, "markup_input_fuzzer: the tokens do not give the text back\n");
    std::abort();
  }
  return 0;
}
