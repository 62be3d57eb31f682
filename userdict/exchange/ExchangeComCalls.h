// The COM calls that the exchange exporter and importer make on entries and on the schema: each
// failing HRESULT is thrown as int32_t, a missing required interface as E_NOINTERFACE.
#pragma once

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "platform/Variant.h"
#include "userdict/exchange/StringArrayValue.h"

#include <string>
#include <vector>

namespace exchange {

inline void ThrowIfFailed(platform::HRESULT result) {
  if (platform::FAILED(result)) throw static_cast<int32_t>(result);
}

// The object's interface, or null when it does not answer it.
template <class Interface>
platform::ComPtr<Interface> Optional(platform::IUnknown* object, const platform::IID& iid) {
  platform::ComPtr<Interface> result;
  if (object != nullptr) platform::QueryInterfaceInto(object, iid, result);
  return result;
}

template <class Interface>
platform::ComPtr<Interface> Required(platform::IUnknown* object, const platform::IID& iid) {
  platform::ComPtr<Interface> result = Optional<Interface>(object, iid);
  if (!result) throw static_cast<int32_t>(platform::E_NOINTERFACE);
  return result;
}

// A text property; a null BSTR reads as the empty string.
template <class Object>
std::u16string ReadText(Object* object, platform::HRESULT (Object::*get)(platform::BSTR*)) {
  platform::ScopedBstr text;
  ThrowIfFailed((object->*get)(text.Receive()));
  return platform::BstrToString(text.Get());
}

// A string-list property read with a name argument.
template <class Object>
std::vector<std::u16string> ReadList(Object* object,
                                     platform::HRESULT (Object::*get)(platform::BSTR,
                                                                       platform::VARIANT*),
                                     const std::u16string& name) {
  const platform::ScopedBstr nameText(name);
  platform::ScopedVariant list;
  ThrowIfFailed((object->*get)(nameText.Get(), list.Get()));
  return SafeArrayOfBSTRToWStrings(*list.Get());
}

}  // namespace exchange
