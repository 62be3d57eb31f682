/*
 * Hands a fixed list of strings to clients through two dispatch interfaces. Create moves the list
 * into the object, and the getters read it without a lock because it cannot change afterwards.
 */
#include "server/translation/requests/TranslationContext.h"

#include <utility>

#include "platform/HResult.h"

using namespace platform;

std::span<const InterfaceMapEntry<TranslationContext>> TranslationContext::InterfaceMap() {
  using Self = TranslationContext;
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, ITranslationContext>(IID_ITranslationContext),
      MapInterface<Self, ITranslationContext>(IID_IDispatch),
      MapInterface<Self, IStringArrayTranslationContext>(IID_IStringArrayTranslationContext),
  };
  return map;
}

ComPtr<IDispatch> TranslationContext::Create(std::vector<std::u16string> strings) {
  const ComPtr<TranslationContext> context = MakeComObject<TranslationContext>(std::move(strings));
  // The object has an IDispatch base under each of its two interfaces, so the cast has to name
  // one; it is the one InterfaceMap gives for IID_IDispatch.
  return ComPtr<IDispatch>(static_cast<ITranslationContext*>(context.Get()));
}

TranslationContext::TranslationContext(std::vector<std::u16string> strings)
    : strings_(std::move(strings)) {}

TranslationContext::~TranslationContext() = default;

HRESULT TranslationContext::GetStringCount(uint32_t* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = static_cast<uint32_t>(strings_.size());
  return S_OK;
}

HRESULT TranslationContext::GetString(uint32_t idx, BSTR* value) {
  if (value == nullptr) return E_INVALIDARG;
  *value = nullptr;
  if (idx >= strings_.size()) return E_INVALIDARG;
  *value = SysAllocString(strings_[idx].c_str());
  // The input is never null, so a null result can only mean that memory ran out.
  return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}
