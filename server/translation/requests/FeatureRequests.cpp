/*
 * Answers whether a feature is offered by converting the client's name to the ANSI code page and
 * comparing it, ignoring ASCII case, with fixed lists of names. The engine context is passed along
 * but does not affect the answer. An unknown name is a successful call with the result 0; only a
 * null result pointer fails.
 */
#include "server/translation/requests/FeatureRequests.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/HResult.h"

using namespace platform;

namespace FeatureRequests {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

HRESULT FeatureSupported(EngineRequestContext& engine, BSTR featureName, int32_t* supported) {
  if (supported == nullptr) return E_INVALIDARG;
  *supported = 0;
  const std::u16string wide = BstrToString(featureName);
  if (wide.empty()) return S_OK;
  // A name that cannot be converted is treated like an unknown one.
  const std::optional<std::string> name = WideToMultiByte(CP_ACP, wide);
  if (!name) return S_OK;
  for (const char* always : {"TMAs", "UDs", "AddWordToUDCommand"}) {
    if (EqualIgnoringCase(*name, always)) {
      *supported = 1;
      return S_OK;
    }
  }
  // Adding sentences is offered wherever translation memories are.
  if (EqualIgnoringCase(*name, "AddSentencesToTMA")) {
    // The nested call finds "TMAs" in the first list and sets the result to 1, so the recursion is
    // one level deep.
    const ScopedBstr memories(u"TMAs");
    return FeatureSupported(engine, memories.Get(), supported);
  }
  for (const char* always :
       {"DisableSpecificWordFromAlternateWord", "InflectOtherWordFromAlternateWord"}) {
    if (EqualIgnoringCase(*name, always)) {
      *supported = 1;
      return S_OK;
    }
  }
  return S_OK;
}

}  // namespace FeatureRequests
