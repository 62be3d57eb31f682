// Locator prefixes.
#include "dictionary/configuration/DictionaryLocator.h"

#include <string_view>

namespace {

constexpr std::string_view kFileUrlPrefix = "file:///";
constexpr std::string_view kBuiltinUrlPrefix = "builtin://";

}  // namespace

bool HasFileUrlPrefix(const std::string& text) { return text.starts_with(kFileUrlPrefix); }

bool HasBuiltinUrlPrefix(const std::string& text) { return text.starts_with(kBuiltinUrlPrefix); }

std::string StripBuiltinUrlPrefix(const std::string& locator) {
  return HasBuiltinUrlPrefix(locator) ? locator.substr(kBuiltinUrlPrefix.size()) : locator;
}
