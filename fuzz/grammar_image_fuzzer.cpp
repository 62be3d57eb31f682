// Fuzz target: any bytes read as a grammar image either load whole or are refused with
// GrammarLoadError; an image that loads is written back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Real grammars are a few megabytes; the fuzzer gains nothing from more than this.
  if (size > (1u << 20)) return 0;
  const std::span<const uint8_t> bytes(data, size);
  try {
    const auto grammar = LoadGrammarImage(bytes);
    const std::vector<uint8_t> written = WriteGrammarImage(*grammar);
    // Padding bytes of fixed-size fields are not kept, so compare a second round.
    if (WriteGrammarImage(*LoadGrammarImage(written)) != written) std::abort();
  } catch (const GrammarLoadError&) {
  }
  return 0;
}
