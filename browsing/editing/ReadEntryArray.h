// The entry objects of a client's array VARIANT.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Variant.h"

#include <vector>

// The elements, in array order, each with a reference (null elements stay null). The VARIANT
// must hold a by-value one-dimensional array; its elements must be VT_DISPATCH or VT_UNKNOWN
// pointers, or VARIANTs holding one (VT_EMPTY and VT_NULL read as null). Throws (int32_t)
// E_INVALIDARG for anything but such an array, 0x80020008 for elements of another type, and the
// failure of an array call.
std::vector<platform::ComPtr<platform::IUnknown>> ReadEntryArray(const platform::VARIANT& value);
