// The validation details object's properties.
#include "userdict/MySimpleUDValidationErrorDetails.h"

using namespace platform;

namespace {

// Keeps the details of one failed check, a field code, two texts and an entry pointer, behind
// pairs of getters and setters. Getters refuse a null out pointer with E_POINTER. Both text
// getters go through GiveText, which allocates a new BSTR on each call for the caller to free, so
// a null text result means E_OUTOFMEMORY and not an empty text.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace

std::span<const InterfaceMapEntry<MySimpleUDValidationErrorDetails>>
MySimpleUDValidationErrorDetails::InterfaceMap() {
  using Self = MySimpleUDValidationErrorDetails;
  // Static, because the returned span only points at the array. A request for IDispatch is
  // answered with the IUDValidationErrorDetails interface.
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDValidationErrorDetails>(IID_IUDValidationErrorDetails),
      MapInterface<Self, IUDValidationErrorDetails>(IID_IDispatch),
  };
  return map;
}

HRESULT MySimpleUDValidationErrorDetails::get_FieldCode(int32_t* fieldCode) {
  if (fieldCode == nullptr) return E_POINTER;
  *fieldCode = fieldCode_;
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_FieldCode(int32_t value) {
  fieldCode_ = value;
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_WhichInflection(BSTR* inflectionName) {
  return GiveText(whichInflection_, inflectionName);
}

HRESULT MySimpleUDValidationErrorDetails::put_WhichInflection(BSTR value) {
  whichInflection_ = BstrToString(value);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_MiscData(BSTR* miscData) {
  return GiveText(miscData_, miscData);
}

HRESULT MySimpleUDValidationErrorDetails::put_MiscData(BSTR value) {
  miscData_ = BstrToString(value);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_WhichEntry(IDispatch** theUDEntry) {
  if (theUDEntry == nullptr) return E_POINTER;
  *theUDEntry = whichEntry_.Get();
  // The caller gets a reference of its own to release. With no entry set, the result is null and
  // still S_OK.
  if (*theUDEntry != nullptr) (*theUDEntry)->AddRef();
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_WhichEntry(IDispatch* value) {
  whichEntry_ = ComPtr<IDispatch>(value);
  return S_OK;
}
