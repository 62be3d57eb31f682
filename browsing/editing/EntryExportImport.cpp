// The manager's export of entries to the exchange text and import of such text.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/WideStringACP.h"
#include "platform/Bstr.h"
#include "platform/HResult.h"

using namespace platform;

HRESULT DictionaryBrowsingManager::Export(VARIANT, IDispatch*, BSTR*) { return E_NOTIMPL; }
HRESULT DictionaryBrowsingManager::Import(BSTR, BSTR, IDispatch*, IDispatch*) { return E_NOTIMPL; }

HRESULT DictionaryBrowsingManager::get_FileSuffix(BSTR* fileSuffix) {
  if (fileSuffix == nullptr) return E_POINTER;
  const std::u16string suffix = MakeWideStringACP(".xml");
  *fileSuffix = SysAllocStringLen(suffix.data(), static_cast<uint32_t>(suffix.size()));
  return *fileSuffix == nullptr ? E_OUTOFMEMORY : S_OK;
}
