// Fuzz target: any text parses into a key=value map that formats and parses back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/KeyValueText.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "key_value_text_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  // The first byte picks the separator; the rest is the text.
  const char separator = static_cast<char>(data[0]);
  // With "=" as the separator every piece is a key alone, and an empty key formats as "=", which
  // is two empty pieces: a separator no caller uses and the format cannot carry.
  if (separator == '=') return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const KeyValueMap map = ParseKeyValueText(text, separator);
  for (const auto& [key, value] : map) {
    Check(key.find(separator) == std::string::npos && value.find(separator) == std::string::npos,
          "a parsed key or value holds the separator");
    Check(key.find('=') == std::string::npos, "a parsed key holds \"=\"");
    Check(key == TrimWhiteSpace(key) && value == TrimWhiteSpace(value),
          "a parsed key or value has white space at an end");
  }
  // Keys and values taken from a parse meet the format's terms (no "=" in a key, no separator,
  // no white space at either end), so they survive.
  const KeyValueMap again = ParseKeyValueText(FormatKeyValueText(map, separator), separator);
  Check(again == map, "a formatted map parses differently");
  return 0;
}
