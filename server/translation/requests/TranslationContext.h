// The translation context that a client carries from one piece of a markup document to the
// next: the start tags open at the end of the piece, outermost first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "server/typelib/ITranslationContext.h"

// Never changes after construction. Answers IUnknown, IDispatch and ITranslationContext with
// its first interface and IStringArrayTranslationContext with its second; keeps the server
// running while it lives.
class TranslationContext final
    : public platform::ComObject<TranslationContext, My_IDispatchImpl<ITranslationContext>,
                                 My_IDispatchImpl<IStringArrayTranslationContext>> {
 public:
  static std::span<const platform::InterfaceMapEntry<TranslationContext>> InterfaceMap();

  // A new object holding strings, as its IDispatch (one reference).
  static platform::ComPtr<platform::IDispatch> Create(std::vector<std::u16string> strings);

  explicit TranslationContext(std::vector<std::u16string> strings);

  platform::HRESULT GetStringCount(uint32_t* count) override;
  // String idx up to its first NUL, as a new string (empty for an empty entry). E_INVALIDARG
  // for an index at or past the count, or a null result.
  platform::HRESULT GetString(uint32_t idx, platform::BSTR* value) override;

 private:
  ~TranslationContext() override;

  ServerLockHolder serverLock_;
  const std::vector<std::u16string> strings_;
};
