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

#include "core/pipeline/TokenKind.h"
#include "tests/support/MarkupInputHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  std::u16string text;
  const std::vector<std::pair<int, std::u16string>> words = MarkupFuzzWords(data, size, text);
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
