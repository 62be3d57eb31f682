// Fuzz target: a source text either compiles into a dictionary that reads back, or is refused with a message.
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "fuzz/CompiledDictionaryWalk.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  CompiledDictionaryDescription description;
  try {
    description = ParseDictionarySource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.src");
  } catch (const DictionarySourceError&) {
    return 0;
  }
  // Whatever the parser accepts, the writer lays out and the reader reads without complaint;
  // any exception from here on escapes and counts as a finding.
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
  const CompiledDictionaryImage image(bytes);
  CompiledDictionaryWalk(image, 100'000).Run();
  return 0;
}
