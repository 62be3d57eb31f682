// The order in which a compiled dictionary sorts and matches its keys.
#include "dictionary/compiled/CompiledKeyOrder.h"

#include <cstring>

#include "core/text/CaseFolding.h"

namespace {

// Keys are C strings in the file; a view that holds a NUL ends there.
std::string_view UpToNul(std::string_view text) {
  if (text.empty()) return text;  // its data may be null, which memchr must not get
  const void* nul = std::memchr(text.data(), 0, text.size());
  return nul == nullptr ? text : text.substr(0, static_cast<const char*>(nul) - text.data());
}

}  // namespace

int CompareCompiledKeys(std::string_view a, std::string_view b) {
  a = UpToNul(a);
  b = UpToNul(b);
  return CompareRangesNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

int CompareCompiledKeysOver(std::string_view a, std::string_view b, std::size_t n) {
  a = UpToNul(a);
  b = UpToNul(b);
  if (a.size() > n) a = a.substr(0, n);
  if (b.size() > n) b = b.substr(0, n);
  return CompareRangesNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

bool CompiledKeyBeginsWith(std::string_view text, std::string_view prefix) {
  return CompareCompiledKeysOver(text, prefix, prefix.size()) == 0;
}
