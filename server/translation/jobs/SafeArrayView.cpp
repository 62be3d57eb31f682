// Reading and building the one-dimensional arrays of the client interfaces.
#include "server/translation/jobs/SafeArrayView.h"

#include <cstring>
#include <new>

#include "platform/Bstr.h"
#include "platform/HResult.h"

using namespace platform;

namespace {

// Opens a client's array from a VARIANT and copies its values out, and builds new arrays for the
// way back. The view checks the array, works out its byte size and locks its data; the read
// methods copy from that locked memory, so they have to be called before Release. The two build
// functions fill a NewArray, which owns its array until MoveInto passes it to the VARIANT. Failing
// array calls leave as thrown HRESULT values.
void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw result;
}

// Takes over a new array until it is handed to a VARIANT.
class NewArray {
public:
  NewArray(VARTYPE type, std::size_t count) {
    if (count > UINT32_MAX) throw E_OUTOFMEMORY;
    array_ = SafeArrayCreateVector(type, 0, static_cast<uint32_t>(count));
    if (array_ == nullptr) throw E_OUTOFMEMORY;
  }
  // After MoveInto the pointer is null, so the array that the VARIANT now owns is not destroyed
  // here.
  ~NewArray() { SafeArrayDestroy(array_); }
  NewArray(const NewArray&) = delete;
  NewArray& operator=(const NewArray&) = delete;

  SAFEARRAY* Get() const { return array_; }

  // Clears *out and gives it the array.
  void MoveInto(VARTYPE type, VARIANT* out) {
    // Clearing comes first because it can fail: the throw then leaves array_ set, and the
    // destructor still frees the new array.
    ThrowIfFailed(VariantClear(out));
    out->vt = static_cast<VARTYPE>(VT_ARRAY | type);
    out->parray = array_;
    array_ = nullptr;
  }

private:
  SAFEARRAY* array_ = nullptr;
};

}  // namespace

SafeArrayView::SafeArrayView(const VARIANT& value) {
  VARIANT view;
  if (FAILED(VariantReferencedValue(value, &view))) throw E_INVALIDARG;
  if ((view.vt & VT_ARRAY) == 0 || view.parray == nullptr) throw E_INVALIDARG;
  SAFEARRAY* array = view.parray;
  if (SafeArrayGetDim(array) != 1) throw E_INVALIDARG;

  int32_t lower = 0;
  int32_t upper = 0;
  ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
  ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
  // Widened to 64 bits since the full 32-bit bounds span 4294967296 elements. Bounds 2 and 5 give
  // 4 elements, 16 bytes at element size 4; an upper bound just below the lower one gives 0.
  const int64_t count = static_cast<int64_t>(upper) - lower + 1;
  byteSize_ = count > 0 ? static_cast<uint64_t>(count) * SafeArrayGetElemsize(array) : 0;

  ThrowIfFailed(SafeArrayGetVartype(array, &elementType_));
  // Locked last: a constructor that throws runs no destructor to unlock it.
  void* data = nullptr;
  ThrowIfFailed(SafeArrayAccessData(array, &data));
  array_ = array;
  data_ = data;
  locked_ = true;
}

SafeArrayView::~SafeArrayView() { Release(); }

void SafeArrayView::Release() {
  // The flag makes a second call harmless, as when the destructor runs after an early Release.
  if (locked_) SafeArrayUnaccessData(array_);
  locked_ = false;
  data_ = nullptr;
}

uint32_t SafeArrayView::ValueCount() const {
  // Bytes that do not fill a last word are dropped: five 16-bit elements are 10 bytes and count as
  // 2 words.
  const uint64_t count = elementType_ == VT_BSTR ? byteSize_ / sizeof(BSTR) : byteSize_ / 4;
  return static_cast<uint32_t>(count);
}

std::vector<uint32_t> SafeArrayView::ReadWords() const {
  std::vector<uint32_t> words(byteSize_ / 4);
  if (!words.empty()) std::memcpy(words.data(), data_, words.size() * 4);
  return words;
}

std::vector<std::u16string> SafeArrayView::ReadStrings() const {
  if (elementType_ != VT_BSTR) throw E_INVALIDARG;
  std::vector<std::u16string> texts;
  const auto* elements = static_cast<const BSTR*>(data_);
  const uint64_t count = byteSize_ / sizeof(BSTR);
  texts.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const BSTR text = elements[i];
    texts.emplace_back(text == nullptr ? std::u16string() : std::u16string(text));
  }
  return texts;
}

void BuildSafeArrayOfUI4(const std::vector<uint32_t>& values, VARIANT* out) {
  NewArray array(VT_UI4, values.size());
  if (!values.empty()) {
    void* data = nullptr;
    ThrowIfFailed(SafeArrayAccessData(array.Get(), &data));
    std::memcpy(data, values.data(), values.size() * sizeof(uint32_t));
    ThrowIfFailed(SafeArrayUnaccessData(array.Get()));
  }
  array.MoveInto(VT_UI4, out);
}

void BuildSafeArrayOfBSTR(const std::vector<std::u16string>& texts, VARIANT* out) {
  NewArray array(VT_BSTR, texts.size());
  if (!texts.empty()) {
    void* data = nullptr;
    ThrowIfFailed(SafeArrayAccessData(array.Get(), &data));
    auto* elements = static_cast<BSTR*>(data);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Stored at once, so that destroying the array frees what was made so far.
      elements[i] = SysAllocStringLen(texts[i].data(), static_cast<uint32_t>(texts[i].size()));
      if (elements[i] == nullptr) {
        // Unlocked before the throw, because SafeArrayDestroy refuses a locked array and the
        // strings made so far would leak.
        SafeArrayUnaccessData(array.Get());
        throw E_OUTOFMEMORY;
      }
    }
    ThrowIfFailed(SafeArrayUnaccessData(array.Get()));
  }
  array.MoveInto(VT_BSTR, out);
}
