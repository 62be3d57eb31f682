// Arrays of automation values with any number of dimensions and lower bounds, which know the type
// of their elements and refuse to be read as anything else.
#pragma once

#include "platform/HResult.h"
#include "platform/Variant.h"

#include <cstdint>
#include <vector>

namespace platform {

struct SAFEARRAYBOUND {
  uint32_t cElements = 0;
  int32_t lLbound = 0;
};

// Made only by SafeArrayCreate and SafeArrayCopy and freed only by SafeArrayDestroy. The elements
// lie with the first dimension varying fastest. cLocks counts the accesses that are open; an
// accessed array cannot be destroyed.
struct SAFEARRAY {
  VARTYPE vt = VT_EMPTY;
  uint32_t cbElements = 0;
  uint32_t cLocks = 0;
  void* pvData = nullptr;
  // Dimension 1 first.
  std::vector<SAFEARRAYBOUND> bounds;
};

// The element types an array may hold: VT_I4, VT_UI4, VT_R4, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_VARIANT, VT_DISPATCH and VT_UNKNOWN.
bool IsSafeArrayElementType(VARTYPE type);

// An array of zeroed elements (null strings and interfaces, empty VARIANTs); bounds[0] describes
// dimension 1. Null for another element type, no dimensions, more than 65535 dimensions, a size
// past 2^31 bytes, or when memory runs out.
SAFEARRAY* SafeArrayCreate(VARTYPE type, uint32_t dimensions, const SAFEARRAYBOUND* bounds);
// A one-dimensional array.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t count);
// Frees the array and what its elements own (strings, VARIANT contents, interface references).
// S_OK for null; DISP_E_ARRAYISLOCKED, with nothing freed, while the data are accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy into *copy (null on failure).
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

uint32_t SafeArrayGetDim(const SAFEARRAY* array);
uint32_t SafeArrayGetElemsize(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* type);
// Dimensions count from 1; DISP_E_BADINDEX for one the array does not have.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound);

// Counted access to the element storage; every successful access is balanced by one unaccess.
// E_UNEXPECTED for an unaccess without an access.
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// One element, found by one index per dimension (indices[0] for dimension 1), given and taken as
// a value of the named element type. DISP_E_TYPEMISMATCH when the type is not the array's element
// type, DISP_E_BADINDEX for an index outside the bounds. Get gives a copy the caller owns (a new
// BSTR, a copied VARIANT, an added reference); Put stores a copy and frees the old element.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, VARTYPE type,
                            void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, VARTYPE type,
                            const void* value);

// The element type that stands for a C++ type in typed access.
template <typename T> struct SafeArrayElementType;
template <> struct SafeArrayElementType<int32_t> { static constexpr VARTYPE value = VT_I4; };
template <> struct SafeArrayElementType<uint32_t> { static constexpr VARTYPE value = VT_UI4; };
template <> struct SafeArrayElementType<float> { static constexpr VARTYPE value = VT_R4; };
template <> struct SafeArrayElementType<BSTR> { static constexpr VARTYPE value = VT_BSTR; };
template <> struct SafeArrayElementType<VARIANT> { static constexpr VARTYPE value = VT_VARIANT; };
template <> struct SafeArrayElementType<IDispatch*> {
  static constexpr VARTYPE value = VT_DISPATCH;
};
template <> struct SafeArrayElementType<IUnknown*> {
  static constexpr VARTYPE value = VT_UNKNOWN;
};

// Typed access to the storage of an array whose element type is T, held for the accessor's
// lifetime. Result() is DISP_E_TYPEMISMATCH (and no access is taken) for another element type,
// E_INVALIDARG for a null array.
template <typename T>
class SafeArrayAccessor {
public:
  explicit SafeArrayAccessor(SAFEARRAY* array) : array_(array) {
    if (array_ == nullptr) {
      result_ = E_INVALIDARG;
    } else if (array_->vt != SafeArrayElementType<T>::value) {
      result_ = DISP_E_TYPEMISMATCH;
    } else {
      void* data = nullptr;
      result_ = SafeArrayAccessData(array_, &data);
      accessed_ = SUCCEEDED(result_);
      if (accessed_) data_ = static_cast<T*>(data);
    }
  }
  SafeArrayAccessor(const SafeArrayAccessor&) = delete;
  SafeArrayAccessor& operator=(const SafeArrayAccessor&) = delete;
  ~SafeArrayAccessor() {
    if (accessed_) SafeArrayUnaccessData(array_);
  }

  HRESULT Result() const { return result_; }
  // Null unless Result() succeeded (and for an array without elements).
  T* Data() const { return data_; }

private:
  SAFEARRAY* array_;
  T* data_ = nullptr;
  bool accessed_ = false;
  HRESULT result_ = E_UNEXPECTED;
};

}  // namespace platform
