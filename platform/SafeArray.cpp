// SAFEARRAY storage: one zeroed block of elements, freed element by element on destruction.
#include "platform/SafeArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace platform {

namespace {

// Builds, reads and frees typed arrays whose elements sit in one heap block. SafeArrayCreate
// checks type and size, fills the descriptor and allocates the block; the element calls find a
// slot through CheckedElement, then CopyElement and FreeElement deal with what it owns. A null
// pvData means an array with no elements, so code that walks the block tests for it. The lock,
// access and destroy calls share cLocks, and a count above zero stops SafeArrayDestroy. A new
// element type needs a size in ElementSize and, if it owns something, a case in ReleaseElements,
// CopyElement and FreeElement.
uint32_t ElementSize(VARTYPE type) {
  switch (type) {
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
      return sizeof(int32_t);
    case VT_R4:
      return sizeof(float);
    case VT_BOOL:
      return sizeof(VARIANT_BOOL);
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_VARIANT:
      return sizeof(VARIANT);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    default:
      return 0;
  }
}

// Multiplies the dimensions: 3 and 4 elements give 12, and one empty dimension gives 0. The
// product cannot overflow for an array SafeArrayCreate accepted, since its byte size was capped
// first.
uint64_t ElementCount(const SAFEARRAY& array) {
  uint64_t count = 1;
  for (const SAFEARRAYBOUND& bound : array.bounds) count *= bound.cElements;
  return count;
}

// The largest data block an array may have.
constexpr uint64_t kMaxDataBytes = uint64_t{1} << 31;

// Allocates the zeroed element block; VARIANT elements are made empty.
bool AllocateData(SAFEARRAY& array) {
  const uint64_t count = ElementCount(array);
  const uint64_t bytes = count * array.cbElements;
  // An empty dimension leaves nothing to allocate: the call succeeds and pvData stays null.
  if (bytes == 0) return true;
  array.pvData = std::calloc(static_cast<std::size_t>(count), array.cbElements);
  if (array.pvData == nullptr) return false;
  if (array.vt == VT_VARIANT) {
    auto* elements = static_cast<VARIANT*>(array.pvData);
    // calloc gives only zero bytes; constructing each VARIANT makes it a real object tagged
    // VT_EMPTY.
    for (uint64_t i = 0; i < count; ++i) new (&elements[i]) VARIANT();
  }
  return true;
}

// Leaves the freed pointers in the block, so the block must be freed next and not read again.
// Elements may still be zero or empty, as in a copy that SafeArrayCopy gives up halfway.
void ReleaseElements(SAFEARRAY& array) {
  const uint64_t count = array.pvData == nullptr ? 0 : ElementCount(array);
  for (uint64_t i = 0; i < count; ++i) {
    switch (array.vt) {
      case VT_BSTR:
        SysFreeString(static_cast<BSTR*>(array.pvData)[i]);
        break;
      case VT_VARIANT:
        VariantClear(&static_cast<VARIANT*>(array.pvData)[i]);
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        if (IUnknown* object = static_cast<IUnknown**>(array.pvData)[i]) object->Release();
        break;
      default:
        break;
    }
  }
}

// Copies one element of the given type from source into destination, which holds nothing that
// needs freeing.
HRESULT CopyElement(VARTYPE type, const void* source, void* destination, uint32_t size) {
  switch (type) {
    case VT_BSTR: {
      const BSTR text = *static_cast<const BSTR*>(source);
      BSTR copy = nullptr;
      if (text != nullptr) {
        // The length comes from the BSTR itself, so text with zero units inside it is copied
        // whole.
        copy = SysAllocStringLen(text, SysStringLen(text));
        if (copy == nullptr) return E_OUTOFMEMORY;
      }
      *static_cast<BSTR*>(destination) = copy;
      return S_OK;
    }
    case VT_VARIANT: {
      auto* target = static_cast<VARIANT*>(destination);
      // VariantCopy clears its target first. Without this, raw bytes such as the buffer in
      // SafeArrayPutElement would be taken for a type tag and a pointer to free.
      VariantInit(target);
      return VariantCopy(target, static_cast<const VARIANT*>(source));
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* object = *static_cast<IUnknown* const*>(source);
      // Source and copy point at the same object, so the copy needs a reference of its own.
      if (object != nullptr) object->AddRef();
      *static_cast<IUnknown**>(destination) = object;
      return S_OK;
    }
    default:
      std::memcpy(destination, source, size);
      return S_OK;
  }
}

// Frees what one element owns but leaves its bytes as they were, so the caller must overwrite the
// slot.
void FreeElement(VARTYPE type, void* element) {
  switch (type) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(element));
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(element));
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (IUnknown* object = *static_cast<IUnknown**>(element)) object->Release();
      break;
    default:
      break;
  }
}

// The address of the element at the indices, or null when one is out of bounds.
void* ElementAt(const SAFEARRAY& array, const int32_t* indices) {
  uint64_t offset = 0;
  uint64_t stride = 1;
  for (std::size_t d = 0; d < array.bounds.size(); ++d) {
    // Subtracted in 64 bits, because the distance may not fit in 32: index 2147483647 with lower
    // bound -5 is position 2147483652.
    const int64_t position = int64_t{indices[d]} - array.bounds[d].lLbound;
    if (position < 0 || position >= int64_t{array.bounds[d].cElements}) return nullptr;
    // With dimensions of 3 elements from 1 and 2 elements from 0, indices {2, 1} give positions 1
    // and 1, strides 1 and 3, and so offset 1 + 3 = 4.
    offset += static_cast<uint64_t>(position) * stride;
    stride *= array.bounds[d].cElements;
  }
  // Getting here with a dimension present means that none is empty, so pvData is not null.
  return static_cast<unsigned char*>(array.pvData) + offset * array.cbElements;
}

// The shared gate of get and put. The type must equal the array's exactly, so VT_UNKNOWN does not
// open a VT_DISPATCH array. The indices carry no length: the caller must supply one for each
// dimension.
HRESULT CheckedElement(const SAFEARRAY* array, const int32_t* indices, VARTYPE type,
                       const void* value, void** element) {
  if (array == nullptr || indices == nullptr || value == nullptr) return E_INVALIDARG;
  if (type != array->vt) return DISP_E_TYPEMISMATCH;
  *element = ElementAt(*array, indices);
  return *element == nullptr ? DISP_E_BADINDEX : S_OK;
}

}  // namespace

bool IsSafeArrayElementType(VARTYPE type) { return ElementSize(type) != 0; }

SAFEARRAY* SafeArrayCreate(VARTYPE type, uint32_t dimensions, const SAFEARRAYBOUND* bounds) {
  if (!IsSafeArrayElementType(type) || dimensions == 0 || dimensions > 0xFFFF ||
      bounds == nullptr) {
    return nullptr;
  }
  auto* array = new (std::nothrow) SAFEARRAY();
  if (array == nullptr) return nullptr;
  array->vt = type;
  array->cbElements = ElementSize(type);
  uint64_t bytes = array->cbElements;
  try {
    array->bounds.assign(bounds, bounds + dimensions);
  } catch (const std::bad_alloc&) {
    delete array;
    return nullptr;
  }
  for (const SAFEARRAYBOUND& bound : array->bounds) {
    bytes *= bound.cElements;
    // Testing after each factor keeps the product within 64 bits, as it is at most 2^31 before the
    // next 32-bit factor. For VT_I4 with two dimensions of 65536, 4 grows to 262144 and then to
    // 17179869184, which is refused.
    if (bytes > kMaxDataBytes) {
      delete array;
      return nullptr;
    }
  }
  if (!AllocateData(*array)) {
    // pvData is still null when the allocation fails, so deleting the descriptor is enough.
    delete array;
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t count) {
  const SAFEARRAYBOUND bound{count, lowerBound};
  return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  // Tested before anything is freed, so a refused call leaves the array whole for whoever holds
  // the data pointer.
  if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  ReleaseElements(*array);
  std::free(array->pvData);
  delete array;
  return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  if (array == nullptr) return E_INVALIDARG;
  // The copy takes over type, sizes and lower bounds but not the lock count; it starts unlocked
  // even when the source is being accessed.
  SAFEARRAY* result = SafeArrayCreate(array->vt, static_cast<uint32_t>(array->bounds.size()),
                                      array->bounds.data());
  if (result == nullptr) return E_OUTOFMEMORY;
  const uint64_t count = array->pvData == nullptr ? 0 : ElementCount(*array);
  for (uint64_t i = 0; i < count; ++i) {
    const auto* from = static_cast<const unsigned char*>(array->pvData) + i * array->cbElements;
    auto* to = static_cast<unsigned char*>(result->pvData) + i * array->cbElements;
    const HRESULT copied = CopyElement(array->vt, from, to, array->cbElements);
    if (FAILED(copied)) {
      SafeArrayDestroy(result);  // the elements not yet copied are still zero
      return copied;
    }
  }
  *copy = result;
  return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* array) {
  return array == nullptr ? 0 : static_cast<uint32_t>(array->bounds.size());
}

uint32_t SafeArrayGetElemsize(const SAFEARRAY* array) {
  return array == nullptr ? 0 : array->cbElements;
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* type) {
  if (array == nullptr || type == nullptr) return E_INVALIDARG;
  *type = array->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  // Zero has to be refused here, since dimension - 1 would wrap round to a huge index.
  if (dimension == 0 || dimension > array->bounds.size()) return DISP_E_BADINDEX;
  *bound = array->bounds[dimension - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dimension == 0 || dimension > array->bounds.size()) return DISP_E_BADINDEX;
  // Lower bound 5 with 3 elements gives 7; with none it gives 4.
  const SAFEARRAYBOUND& of = array->bounds[dimension - 1];
  // An empty dimension's upper bound lies one below its lower bound.
  *bound = static_cast<int32_t>(int64_t{of.lLbound} + of.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // Wrapping to 0 would let SafeArrayDestroy free an array that is still in use.
  if (array->cLocks == std::numeric_limits<uint32_t>::max()) return E_UNEXPECTED;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // Going below 0 would wrap to the largest count and leave the array locked.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

// For an array without elements this succeeds with null data, and the lock it took must still be
// given back.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  const HRESULT locked = SafeArrayLock(array);
  if (FAILED(locked)) return locked;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

// Writes over value without freeing what was there, so the caller passes storage that owns
// nothing. For strings and interfaces, value points at the variable that receives the pointer.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, VARTYPE type,
                            void* value) {
  void* element = nullptr;
  const HRESULT found = CheckedElement(array, indices, type, value, &element);
  if (FAILED(found)) return found;
  return CopyElement(type, element, value, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, VARTYPE type,
                            const void* value) {
  void* element = nullptr;
  const HRESULT found = CheckedElement(array, indices, type, value, &element);
  if (FAILED(found)) return found;
  // Copy first, so a failed copy leaves the old element in place.
  alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)];
  const HRESULT copied = CopyElement(type, value, fresh, array->cbElements);
  if (FAILED(copied)) return copied;
  // The new copy already holds its own string or reference, so value may even point at the element
  // being replaced.
  FreeElement(type, element);
  // Moves ownership from the buffer into the slot; the buffer must not be freed afterwards.
  std::memcpy(element, fresh, array->cbElements);
  return S_OK;
}

}  // namespace platform
