// VARIANT clearing, copying and conversion to text.
#include "platform/Variant.h"

#include "platform/NumberFormat.h"
#include "platform/SafeArray.h"

#include <charconv>
#include <string>

namespace platform {

namespace {

// Clears, copies and converts tagged values, where the tag in vt decides which union member is
// read and whether it is owned. IsKnownType guards the public calls that read a tag, so an unknown
// one is refused before its payload is touched. VariantChangeType first gets a borrowed view from
// VariantReferencedValue, turns that into text with ScalarToBstr, and only then clears the
// destination. Arrays are handed to SafeArrayCopy and SafeArrayDestroy, which in turn call back
// here for VARIANT elements.
bool IsKnownScalar(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I4:
    case VT_R4:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_UI4:
      return true;
    default:
      return false;
  }
}

// Types a value may hold: the scalars, arrays of array element types, and references to either
// (a reference to a VARIANT included).
bool IsKnownType(VARTYPE type) {
  const VARTYPE base = type & VT_TYPEMASK;
  const VARTYPE flags = type & ~VT_TYPEMASK;
  // Any flag bit other than VT_ARRAY and VT_BYREF makes the type unknown.
  if ((flags & ~(VT_ARRAY | VT_BYREF)) != 0) return false;
  // Tested before VT_BYREF, so a reference to an array is judged by its element type too: 0x6003
  // splits into base 3 and both flags, and is known because VT_I4 can be an element.
  if ((flags & VT_ARRAY) != 0) return IsSafeArrayElementType(base);
  if ((flags & VT_BYREF) != 0) {
    return base == VT_VARIANT || (IsKnownScalar(base) && base != VT_EMPTY && base != VT_NULL);
  }
  return IsKnownScalar(base);
}

HRESULT TextToBstr(const std::string& ascii, BSTR* out) {
  // Widens byte by byte, which is right only for ASCII text.
  std::u16string wide(ascii.begin(), ascii.end());
  *out = SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

std::string FloatText(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the C locale: 0.1f gives "0.1", and 1e20f gives "1e+20", which becomes "1E+20" below.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

// The text of a value that is not a reference, as VariantChangeType to VT_BSTR gives it.
HRESULT ScalarToBstr(VARTYPE type, const VARIANT& value, uint16_t flags, BSTR* out) {
  switch (type) {
    case VT_EMPTY:
      return TextToBstr("", out);
    case VT_I4:
      return TextToBstr(FormatInt(value.lVal), out);
    case VT_UI4:
      return TextToBstr(FormatInt(value.ulVal), out);
    case VT_R4:
      return TextToBstr(FloatText(value.fltVal), out);
    case VT_BOOL:
      if ((flags & VARIANT_ALPHABOOL) != 0) {
        return TextToBstr(value.boolVal != VARIANT_FALSE ? "True" : "False", out);
      }
      // Any value other than 0 counts as true, so a boolVal of 1 also gives "-1".
      return TextToBstr(value.boolVal != VARIANT_FALSE ? "-1" : "0", out);
    case VT_BSTR:
      *out = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
      return *out == nullptr ? E_OUTOFMEMORY : S_OK;
    // Also catches an unknown tag found behind a reference to a VARIANT, since VariantChangeType
    // checks only the outer tag.
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace

void VariantInit(VARIANT* value) {
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->zeroFill = 0;
}

HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (!IsKnownType(value->vt)) return DISP_E_BADVARTYPE;
  if ((value->vt & VT_BYREF) == 0) {
    if ((value->vt & VT_ARRAY) != 0) {
      // A locked array stops the call here, before the tag is reset, so the value still owns its
      // array.
      const HRESULT destroyed = SafeArrayDestroy(value->parray);
      if (FAILED(destroyed)) return destroyed;
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if (value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) {
      // Serves VT_DISPATCH as well, because punkVal and pdispVal share the same bytes.
      if (value->punkVal != nullptr) value->punkVal->Release();
    }
  }
  // Resetting the tag means a second clear finds nothing to free.
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  // Clearing the destination would otherwise free the very value about to be copied.
  if (destination == source) return S_OK;
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
  // The source must not lie in storage the destination owns, because that storage is given up here
  // before the source is read.
  const HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) return cleared;

  // Starts as a plain copy that shares the source's pointers; the branches below replace or add a
  // reference to what must be owned. The destination is written last, so a failure on the way
  // leaves it VT_EMPTY.
  VARIANT copy = *source;
  if ((source->vt & VT_BYREF) == 0) {
    if ((source->vt & VT_ARRAY) != 0) {
      copy.parray = nullptr;
      // SafeArrayCopy refuses null, so a null array is carried over as null here.
      if (source->parray != nullptr) {
        const HRESULT copied = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(copied)) return copied;
      }
    } else if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
      // A string of zero units stays a string, not null.
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) &&
               source->punkVal != nullptr) {
      source->punkVal->AddRef();
    }
  }
  *destination = copy;
  return S_OK;
}

// The view borrows its strings, arrays and interfaces from the value, so it must not be cleared.
// It is meaningful only when the call succeeds.
HRESULT VariantReferencedValue(const VARIANT& value, VARIANT* view) {
  if (!IsKnownType(value.vt)) return DISP_E_BADVARTYPE;
  *view = value;
  if ((value.vt & VT_BYREF) == 0) return S_OK;
  if (value.byref == nullptr) return E_INVALIDARG;
  const VARTYPE base = value.vt & VT_TYPEMASK;
  if ((value.vt & VT_ARRAY) != 0) {
    // Drops only the reference flag: 0x6003 becomes 0x2003, with the array pointer read through
    // pparray.
    view->vt = static_cast<VARTYPE>(VT_ARRAY | base);
    view->parray = *value.pparray;
    return S_OK;
  }
  view->vt = base;
  switch (base) {
    case VT_I4: view->lVal = *value.plVal; break;
    case VT_UI4: view->ulVal = *value.pulVal; break;
    case VT_R4: view->fltVal = *value.pfltVal; break;
    case VT_BOOL: view->boolVal = *value.pboolVal; break;
    case VT_ERROR: view->scode = *value.pscode; break;
    case VT_BSTR: view->bstrVal = *value.pbstrVal; break;
    case VT_DISPATCH: view->pdispVal = *value.ppdispVal; break;
    case VT_UNKNOWN: view->punkVal = *value.ppunkVal; break;
    // Replaces the whole view, tag included, and so overrides the tag set above.
    case VT_VARIANT: *view = *value.pvarVal; break;
    default: return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags,
                          VARTYPE type) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (type != VT_BSTR) return DISP_E_BADVARTYPE;
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;

  // VARIANT has no destructor, so this borrowed view can go out of scope without freeing the
  // source's contents.
  VARIANT value;
  const HRESULT followed = VariantReferencedValue(*source, &value);
  if (FAILED(followed)) return followed;
  // A reference to a reference is not followed further.
  if ((value.vt & (VT_BYREF | VT_ARRAY)) != 0) return DISP_E_TYPEMISMATCH;

  BSTR text = nullptr;
  const HRESULT converted = ScalarToBstr(value.vt, value, flags, &text);
  if (FAILED(converted)) return converted;
  // The source may be the destination; it is read completely before it is cleared.
  const HRESULT cleared = VariantClear(destination);
  // The clear fails, for example, when the destination holds a locked array; the new text has no
  // owner yet and must be freed here.
  if (FAILED(cleared)) {
    SysFreeString(text);
    return cleared;
  }
  destination->vt = VT_BSTR;
  // The destination takes ownership of the text, and a later VariantClear frees it.
  destination->bstrVal = text;
  return S_OK;
}

}  // namespace platform
