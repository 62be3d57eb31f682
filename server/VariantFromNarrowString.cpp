// Narrow text into a string argument, with the allocation failure standing in its place.
#include "server/VariantFromNarrowString.h"

#include <new>
#include <string>

#include "platform/Bstr.h"
#include "platform/CodePage.h"

using namespace platform;

// Turns narrow text into a string variant, or an error variant when memory runs out, so a
// bad_alloc while widening never reaches the caller.
void VariantFromNarrowString(VARIANT* variant, const char* text) {
  VariantClear(variant);
  variant->vt = VT_BSTR;
  variant->bstrVal = nullptr;
  if (text == nullptr) return;
  try {
    const std::u16string wide = MultiByteToWide(CP_ACP, text).value_or(std::u16string());
    variant->bstrVal = SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
  } catch (const std::bad_alloc&) {
    variant->bstrVal = nullptr;
  }
  // Null text returned earlier, so a null string here means a failed allocation.
  if (variant->bstrVal == nullptr) {
    variant->vt = VT_ERROR;
    variant->scode = E_OUTOFMEMORY;
  }
}
