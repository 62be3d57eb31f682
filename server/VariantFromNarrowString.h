// Report arguments made from narrow text (file names, directories).
#pragma once

#include "platform/Variant.h"

// Clears the variant, then makes it VT_BSTR holding the text widened with the system code page
// (a null text gives a null string). When the string cannot be allocated the variant becomes
// VT_ERROR holding E_OUTOFMEMORY.
void VariantFromNarrowString(platform::VARIANT* variant, const char* text);
