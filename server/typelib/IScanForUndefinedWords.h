// Scanning a client's text for words that no dictionary of the engine defines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

inline constexpr platform::IID IID_IScanForUndefinedWords =
    platform::MakeGuid("D415E75A-7AFF-474B-B1AE-6E385B40B1F3");

struct IScanForUndefinedWords : platform::IDispatch {
  // Reads from translationSrc up to its end or the first undefined word (perhaps a little
  // further, to see the whole word); a wordLen of 0 means there are no more.
  virtual platform::HRESULT GetNextUndefinedWord(platform::IUnknown* translationSrc,
                                                 uint32_t* wordOffset, uint32_t* wordLen,
                                                 platform::IUnknown* errorInterface) = 0;
  virtual platform::HRESULT GuessPossibleMisspellings(platform::BSTR srcWord,
                                                      platform::VARIANT* suggestions) = 0;

 protected:
  ~IScanForUndefinedWords() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IScanForUndefinedWords>) {
  return IID_IScanForUndefinedWords;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IScanForUndefinedWords>);
