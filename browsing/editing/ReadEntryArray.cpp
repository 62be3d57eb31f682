// Entry objects out of a client's array.
#include "browsing/editing/ReadEntryArray.h"

#include "platform/HResult.h"
#include "platform/SafeArray.h"

using namespace platform;

namespace {

// Browsing clients know this value for a list of the wrong element type.
constexpr HRESULT kWrongElementType = DISP_E_BADVARTYPE;

void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

// The tag must match exactly. A by-reference element (VT_BYREF | VT_DISPATCH) falls to the default
// and is refused.
ComPtr<IUnknown> PointerOf(const VARIANT& element) {
  switch (element.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return nullptr;
    case VT_DISPATCH:
      return ComPtr<IUnknown>(element.pdispVal);
    case VT_UNKNOWN:
      return ComPtr<IUnknown>(element.punkVal);
    default:
      throw static_cast<int32_t>(kWrongElementType);
  }
}

}  // namespace

std::vector<ComPtr<IUnknown>> ReadEntryArray(const VARIANT& value) {
  // The order matters: parray is read once the flags show it is the live member of the union. With
  // VT_BYREF set, the VARIANT would hold a SAFEARRAY** instead.
  if ((value.vt & VT_ARRAY) == 0 || (value.vt & VT_BYREF) != 0 || value.parray == nullptr ||
      SafeArrayGetDim(value.parray) != 1) {
    throw static_cast<int32_t>(E_INVALIDARG);
  }
  SAFEARRAY* array = value.parray;
  int32_t lower = 0;
  int32_t upper = 0;
  VARTYPE type = VT_EMPTY;
  ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
  ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
  ThrowIfFailed(SafeArrayGetVartype(array, &type));
  // For VT_VARIANT this settles nothing about the elements yet; PointerOf checks each one.
  if (type != VT_DISPATCH && type != VT_UNKNOWN && type != VT_VARIANT) {
    throw static_cast<int32_t>(kWrongElementType);
  }
  void* data = nullptr;
  // Access locks the array until SafeArrayUnaccessData, so the steps that can throw (PointerOf,
  // vector growth) run inside the try.
  ThrowIfFailed(SafeArrayAccessData(array, &data));
  std::vector<ComPtr<IUnknown>> entries;
  try {
    // Both bounds are inclusive, so 0 to -1 is an empty array. Widening to 64 bits keeps extreme
    // bounds from overflowing the subtraction.
    const int64_t count = int64_t{upper} - lower + 1;
    for (int64_t i = 0; i < count; ++i) {
      if (type == VT_VARIANT) {
        entries.push_back(PointerOf(static_cast<const VARIANT*>(data)[i]));
      } else {
        entries.emplace_back(static_cast<IUnknown* const*>(data)[i]);
      }
    }
  } catch (...) {
    SafeArrayUnaccessData(array);
    throw;
  }
  SafeArrayUnaccessData(array);
  return entries;
}
