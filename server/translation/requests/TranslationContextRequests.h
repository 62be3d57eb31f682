// Whether translations carry markup context from one piece of a document to the next, and the
// context at the end of a piece: the requests of the engine's translation-context producer
// interface. The engine object forwards each method here.
#pragma once

#include <cstdint>

#include "platform/Com.h"
#include "server/translation/EngineRequestContext.h"

namespace TranslationContextRequests {

// ITranslationContextProducer::HasContext: TRUE when the engine's preferences ask for HTML or
// SGML input ("HTML" or "SGML" read as a number other than 0), else FALSE; FALSE when the
// engine has no preferences yet (none are made). E_INVALIDARG for a null result.
platform::HRESULT HasContext(EngineRequestContext& engine, int32_t* result);

// ITranslationContextProducer::BuildContext: a new translation context holding the start tags
// open at the end of the source's text, read as markup from the strings of initialContext (may
// be null, or not a string-array context: no strings). For plain-text preferences the context
// is empty. E_INVALIDARG for a null source or result; otherwise the engine's result ladder,
// with every failure reported to the engine's error interface first.
platform::HRESULT BuildContext(EngineRequestContext& engine, platform::IDispatch* initialContext,
                               platform::IDispatch* translationSource,
                               platform::IDispatch** resultContext);

}  // namespace TranslationContextRequests
