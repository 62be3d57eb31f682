// The opening steps that the requests working on a client's text share: the code page check,
// the engine's preferences made sure of and opened, and the client's source object.
#pragma once

#include <memory>

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/translation/EngineRequestContext.h"
#include "server/typelib/ITranslationSource.h"

// The code page of the core's word records.
inline constexpr uint32_t kRequestCodePage = 1252;

// Checks the code page (a missing one is reported to errorInterface and thrown as
// E_ERROR_ALREADY_REPORTED), makes sure the engine has preferences and opens them with
// errorInterface for this request. An engine still without preferences throws E_FAIL.
std::unique_ptr<LocalPreferences> OpenRequestPreferences(EngineRequestContext& engine,
                                                         platform::IUnknown* errorInterface);

// The client's object as an ITranslationSource; E_FAIL (thrown) when it is not one.
platform::ComPtr<ITranslationSource> QueryTranslationSource(platform::IUnknown* object);
