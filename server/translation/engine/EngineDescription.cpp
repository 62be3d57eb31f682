// The engine's descriptive strings.
#include "server/translation/engine/EngineDescription.h"

#include "platform/CodePage.h"

#include <new>
#include <optional>

using namespace platform;

namespace EngineDescription {

// The compiler fixes __DATE__ when it compiles this source, so the day moves only when this file
// is built again. A single-digit day is padded with a space, as in "Jul  6 2003".
std::string_view BuildDate() { return __DATE__; }

std::string LongVersionString() {
  // With the constants as they stand this gives "Quenbrook E to S Translation Engine [4.2]".
  std::string text(kVersionIndependentFullName);
  text += " [";
  text += kVersion;
  text += "]";
  return text;
}

std::string DetailedVersionInfo() {
  std::string text = LongVersionString();
  text += " [";
  text += BuildDate();
  text += "]";
  return text;
}

HRESULT ReturnString(std::string_view text, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  try {
    const std::optional<std::u16string> wide = MultiByteToWide(CP_ACP, text);
    if (wide) *result = SysAllocStringLen(wide->data(), static_cast<uint32_t>(wide->size()));
  } catch (const std::bad_alloc&) {
    // A string that cannot be made comes back null, and the call still succeeds.
  }
  return S_OK;
}

HRESULT ReturnString(std::string (*compose)(), BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  try {
    // The composed temporary lives until the inner call returns, so the view taken of it stays
    // valid.
    return ReturnString(compose(), result);
  } catch (const std::bad_alloc&) {
    return S_OK;
  }
}

}  // namespace EngineDescription
