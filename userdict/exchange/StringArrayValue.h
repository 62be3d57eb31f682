// Lists of strings as they cross the COM boundary: a VARIANT of type VT_ARRAY | VT_BSTR holding
// a one-dimensional array with lower bound 0.
#pragma once

#include "platform/Variant.h"

#include <span>
#include <string>
#include <vector>

// Fills out (which is overwritten, not cleared) with a new array of new BSTRs, one per string.
// Throws E_OUTOFMEMORY (int32_t) when the array cannot be made, and the HRESULT of a failing
// access to its data.
void MakeBSTRArrayVariant(std::span<const std::u16string> strings, platform::VARIANT* out);

// The strings of a by-value one-dimensional array of BSTRs, or of VARIANTs holding BSTRs, in
// storage order (any lower bound); a null string reads as empty. Throws (int32_t) E_INVALIDARG
// for a value that is no by-value array, a null array or one of another dimension count,
// 0x80020008 for another element type or a VARIANT element that is no string, and the
// HRESULT of a failing array call. The value stays the caller's.
std::vector<std::u16string> SafeArrayOfBSTRToWStrings(const platform::VARIANT& value);
