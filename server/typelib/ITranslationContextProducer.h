// Building the translation context at the end of a text, so that the next piece can start
// inside it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_ITranslationContextProducer =
    platform::MakeGuid("D415E769-7AFF-474B-B1AE-6E385B40B1F3");

struct ITranslationContextProducer : platform::IDispatch {
  virtual platform::HRESULT HasContext(int32_t* result) = 0;
  virtual platform::HRESULT BuildContext(platform::IDispatch* initialContext,
                                         platform::IDispatch* translationSource,
                                         platform::IDispatch** resultContext) = 0;

 protected:
  ~ITranslationContextProducer() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationContextProducer>) {
  return IID_ITranslationContextProducer;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationContextProducer>);
