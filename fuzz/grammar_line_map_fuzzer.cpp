// Fuzz target: any bytes read as a grammar line map are read whole or refused with
// GrammarLoadError; a map that is read is written back to text that reads as the same map, and
// describes every rule it names without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "grammar/GrammarLineMap.h"
#include "grammar/GrammarLoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A map lists one short line per tree rule: a megabyte covers any grammar.
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const GrammarLineMap map = ReadGrammarLineMap(text);
    if (ReadGrammarLineMap(WriteGrammarLineMap(map)) != map) std::abort();
    for (size_t rule = 0; rule <= map.mainRules.size(); ++rule) map.Describe(false, rule);
  } catch (const GrammarLoadError&) {
  }
  return 0;
}
