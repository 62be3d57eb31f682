// Self-describing automation values: the VARIANT type tags the engine's interfaces pass, and the
// operations that initialise, clear, copy and convert them.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"

#include <cstdint>

namespace platform {

struct SAFEARRAY;

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_UI4 = 19;
// Flags combined with one of the types above.
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BYREF = 0x4000;
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

// A tagged value. A VARIANT owns what it holds by value (a BSTR, a reference of an interface, an
// array); by-reference values (VT_BYREF) point at storage the VARIANT does not own.
struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  uint16_t wReserved1 = 0;
  uint16_t wReserved2 = 0;
  uint16_t wReserved3 = 0;
  union {
    int32_t lVal;
    uint32_t ulVal;
    float fltVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    int32_t* plVal;
    uint32_t* pulVal;
    float* pfltVal;
    VARIANT_BOOL* pboolVal;
    HRESULT* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    uint64_t zeroFill = 0;
  };
};

// Makes the value VT_EMPTY without freeing anything it held.
void VariantInit(VARIANT* value);
// Frees what the value owns and makes it VT_EMPTY. DISP_E_ARRAYISLOCKED (value unchanged) for an
// array whose data are accessed; DISP_E_BADVARTYPE (value unchanged) for a type this layer does
// not know; E_INVALIDARG for null.
HRESULT VariantClear(VARIANT* value);
// Clears *destination, then gives it a copy of *source that owns its own BSTR, array and interface
// reference; by-reference values copy the pointer. On failure *destination is left VT_EMPTY.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);

// The value itself for a by-value VARIANT; for a reference (VT_BYREF), what it points at, as a
// by-value VARIANT that owns nothing (a reference to a VARIANT gives that VARIANT as it is, which
// may itself be a reference). E_INVALIDARG for a null reference, DISP_E_BADVARTYPE for a type this
// layer does not know.
HRESULT VariantReferencedValue(const VARIANT& value, VARIANT* view);

// Flags of VariantChangeType.
inline constexpr uint16_t VARIANT_NOVALUEPROP = 0x1;
inline constexpr uint16_t VARIANT_ALPHABOOL = 0x2;

// Converts *source into *destination (which may be the same VARIANT). The only target type is
// VT_BSTR (any other type: DISP_E_BADVARTYPE): numbers as decimal text, VT_BOOL as "-1" or "0"
// ("True" or "False" with VARIANT_ALPHABOOL), VT_EMPTY as "", by-reference values through what
// they point at. VT_NULL, VT_ERROR, arrays and interfaces give DISP_E_TYPEMISMATCH. On failure
// *destination is unchanged.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags,
                          VARTYPE type);

// Owns one VARIANT and clears it on every exit path.
class ScopedVariant {
public:
  ScopedVariant() = default;
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { VariantClear(&value_); }

  VARIANT* Get() { return &value_; }
  const VARIANT* Get() const { return &value_; }
  VARIANT* operator->() { return &value_; }
  const VARIANT* operator->() const { return &value_; }

private:
  VARIANT value_;
};

}  // namespace platform
