// The error-information object and the per-thread slot that holds it.
#include "platform/ErrorInfo.h"

#include "platform/ComObject.h"
#include "platform/ComPtr.h"

#include <new>
#include <string>

namespace platform {

namespace {

// Holds the details of a failure and passes them from the code that fails to the code that reports
// it. One object serves both sides: it is filled through ICreateErrorInfo and read through
// IErrorInfo, with its lock taken around each field access. CreateErrorInfo makes the object,
// SetErrorInfo places it in the calling thread's slot, and GetErrorInfo takes it out again,
// leaving the slot empty. Setting and getting must therefore happen on the same thread.
class ErrorInfoObject final : public ComObject<ErrorInfoObject, IErrorInfo, ICreateErrorInfo> {
public:
  static std::span<const InterfaceMapEntry<ErrorInfoObject>> InterfaceMap() {
    // The array is static so that the returned span stays valid after the call.
    static constexpr InterfaceMapEntry<ErrorInfoObject> map[] = {
        MapInterface<ErrorInfoObject, IErrorInfo>(IID_IErrorInfo),
        MapInterface<ErrorInfoObject, ICreateErrorInfo>(IID_ICreateErrorInfo),
    };
    return map;
  }

  HRESULT GetGUID(GUID* guid) override {
    if (guid == nullptr) return E_INVALIDARG;
    CriticalSectionHolder hold(ObjectLock());
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return Read(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return Read(description_, description); }
  HRESULT GetHelpFile(BSTR* helpFile) override { return Read(helpFile_, helpFile); }
  HRESULT GetHelpContext(uint32_t* helpContext) override {
    if (helpContext == nullptr) return E_INVALIDARG;
    CriticalSectionHolder hold(ObjectLock());
    *helpContext = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(const GUID& guid) override {
    CriticalSectionHolder hold(ObjectLock());
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(const char16_t* source) override { return Write(source_, source); }
  HRESULT SetDescription(const char16_t* description) override {
    return Write(description_, description);
  }
  HRESULT SetHelpFile(const char16_t* helpFile) override { return Write(helpFile_, helpFile); }
  HRESULT SetHelpContext(uint32_t helpContext) override {
    CriticalSectionHolder hold(ObjectLock());
    helpContext_ = helpContext;
    return S_OK;
  }

private:
  // Gives the caller its own copy, which it must free. The lock is held while copying, so a
  // concurrent Write cannot change the text midway. A text that was not set comes back as an empty
  // string.
  HRESULT Read(const std::u16string& from, BSTR* to) {
    if (to == nullptr) return E_INVALIDARG;
    CriticalSectionHolder hold(ObjectLock());
    *to = SysAllocStringLen(from.data(), static_cast<uint32_t>(from.size()));
    return *to == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  HRESULT Write(std::u16string& to, const char16_t* from) {
    try {
      // The copy is made before taking the lock and touching the field, so if allocation fails the
      // old text remains. Null is stored as empty text.
      std::u16string text = from == nullptr ? std::u16string() : std::u16string(from);
      CriticalSectionHolder hold(ObjectLock());
      to = std::move(text);
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  GUID guid_;
  std::u16string source_;
  std::u16string description_;
  std::u16string helpFile_;
  uint32_t helpContext_ = 0;
};

// Released when the thread ends.
thread_local ComPtr<IErrorInfo> threadErrorInfo;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** creator) {
  if (creator == nullptr) return E_INVALIDARG;
  *creator = nullptr;
  auto* object = new (std::nothrow) ErrorInfoObject();
  if (object == nullptr) return E_OUTOFMEMORY;
  // This reference belongs to the caller, who must release it.
  object->AddRef();
  *creator = object;
  return S_OK;
}

HRESULT SetErrorInfo(uint32_t reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  // Replaces whatever the thread held before; a null info just empties the slot.
  threadErrorInfo = ComPtr<IErrorInfo>(info);
  return S_OK;
}

HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info) {
  if (info == nullptr) return E_INVALIDARG;
  *info = nullptr;
  // Checked before the slot is touched, so a refused call loses no error information, and *info is
  // already null.
  if (reserved != 0) return E_INVALIDARG;
  *info = threadErrorInfo.Detach();
  // Detach moved the slot's reference to the caller, so a second call in a row gives S_FALSE and
  // null.
  return *info == nullptr ? S_FALSE : S_OK;
}

}  // namespace platform
