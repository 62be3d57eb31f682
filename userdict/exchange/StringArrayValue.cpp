// Lists of strings as VARIANTs.
#include "userdict/exchange/StringArrayValue.h"

#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "platform/SafeArray.h"

namespace {

// What a list of another element type is refused with (the value browsing clients know).
constexpr platform::HRESULT kWrongElementType = platform::DISP_E_BADVARTYPE;

void ThrowIfFailed(platform::HRESULT result) {
  if (platform::FAILED(result)) throw static_cast<int32_t>(result);
}

// Keeps the array's data accessed until the scope ends, whichever way it ends.
class DataAccess {
public:
  // If the access fails, the constructor throws and the destructor does not run, so data that was
  // not accessed is not released.
  explicit DataAccess(platform::SAFEARRAY* array) : array_(array) {
    ThrowIfFailed(platform::SafeArrayAccessData(array_, &data_));
  }
  ~DataAccess() { platform::SafeArrayUnaccessData(array_); }
  // A copy would release the same access twice.
  DataAccess(const DataAccess&) = delete;
  DataAccess& operator=(const DataAccess&) = delete;
  void* Data() const { return data_; }

private:
  platform::SAFEARRAY* array_;
  void* data_ = nullptr;
};

// A null BSTR is a valid way to write the empty string.
std::u16string TextOf(platform::BSTR text) {
  return text == nullptr ? std::u16string() : platform::BstrToString(text);
}

}  // namespace

// Builds the whole array before touching out, so a throw leaves out as it was. On success the
// array belongs to out.
void MakeBSTRArrayVariant(std::span<const std::u16string> strings, platform::VARIANT* out) {
  platform::SAFEARRAY* array = platform::SafeArrayCreateVector(
      platform::VT_BSTR, 0, static_cast<uint32_t>(strings.size()));
  if (array == nullptr) throw static_cast<int32_t>(platform::E_OUTOFMEMORY);
  try {
    // Declared inside the try block so that the access ends before the handler runs:
    // SafeArrayDestroy refuses an array that is still locked.
    const DataAccess access(array);
    auto* elements = static_cast<platform::BSTR*>(access.Data());
    for (std::size_t i = 0; i < strings.size(); ++i) {
      // The length is passed, so embedded null characters survive. If an allocation fails, the
      // remaining elements are still null and destroying the array frees the strings already made.
      elements[i] = platform::SysAllocStringLen(strings[i].data(),
                                                static_cast<uint32_t>(strings[i].size()));
      if (elements[i] == nullptr) throw static_cast<int32_t>(platform::E_OUTOFMEMORY);
    }
  } catch (...) {
    platform::SafeArrayDestroy(array);
    throw;
  }
  platform::VariantInit(out);
  out->vt = platform::VT_ARRAY | platform::VT_BSTR;
  out->parray = array;
}

std::vector<std::u16string> SafeArrayOfBSTRToWStrings(const platform::VARIANT& value) {
  if ((value.vt & platform::VT_ARRAY) == 0 || (value.vt & platform::VT_BYREF) != 0) {
    throw static_cast<int32_t>(platform::E_INVALIDARG);
  }
  platform::SAFEARRAY* array = value.parray;
  if (array == nullptr) throw static_cast<int32_t>(platform::E_INVALIDARG);
  if (platform::SafeArrayGetDim(array) != 1) throw static_cast<int32_t>(platform::E_INVALIDARG);

  int32_t lower = 0;
  int32_t upper = 0;
  ThrowIfFailed(platform::SafeArrayGetLBound(array, 1, &lower));
  ThrowIfFailed(platform::SafeArrayGetUBound(array, 1, &upper));
  // Computed in 64 bits so that extreme bounds cannot overflow. Bounds 1 to 3 give 3; an empty
  // array with bounds 0 to -1 gives 0.
  const int64_t count = int64_t{upper} - lower + 1;

  const DataAccess access(array);
  platform::VARTYPE type = platform::VT_EMPTY;
  ThrowIfFailed(platform::SafeArrayGetVartype(array, &type));

  std::vector<std::u16string> strings;
  if (type == platform::VT_BSTR) {
    const auto* elements = static_cast<const platform::BSTR*>(access.Data());
    // The data pointer addresses the first stored element, so the index starts at 0 whatever the
    // lower bound is.
    for (int64_t i = 0; i < count; ++i) strings.push_back(TextOf(elements[i]));
  } else if (type == platform::VT_VARIANT) {
    const auto* elements = static_cast<const platform::VARIANT*>(access.Data());
    for (int64_t i = 0; i < count; ++i) {
      // One element of another type refuses the whole list; the strings gathered so far are
      // discarded.
      if (elements[i].vt != platform::VT_BSTR) {
        throw static_cast<int32_t>(kWrongElementType);
      }
      strings.push_back(TextOf(elements[i].bstrVal));
    }
  } else {
    throw static_cast<int32_t>(kWrongElementType);
  }
  return strings;
}
