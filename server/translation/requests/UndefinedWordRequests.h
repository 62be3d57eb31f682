// Scanning a client's text for words that no dictionary of the engine's preferences defines:
// the requests of the engine's undefined-word interface. The engine object forwards each method
// here.
#pragma once

#include <cstdint>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/Variant.h"
#include "server/translation/EngineRequestContext.h"

namespace UndefinedWordRequests {

// IScanForUndefinedWords::GetNextUndefinedWord: offset and length, in the client's characters
// as read (line ends not converted), of the first word of the text that no dictionary knows;
// both 0 when there is none. E_INVALIDARG for a null source or result; otherwise the engine's
// result ladder (failures of the preferences reach errorInterface when they are decoded).
platform::HRESULT GetNextUndefinedWord(EngineRequestContext& engine,
                                       platform::IUnknown* translationSrc, uint32_t* wordOffset,
                                       uint32_t* wordLen, platform::IUnknown* errorInterface);

// IScanForUndefinedWords::GuessPossibleMisspellings: the engine makes no suggestions, and
// leaves suggestions as the caller passed it.
platform::HRESULT GuessPossibleMisspellings(EngineRequestContext& engine, platform::BSTR srcWord,
                                            platform::VARIANT* suggestions);

}  // namespace UndefinedWordRequests
