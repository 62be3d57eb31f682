// The engine's translation requests: the synchronous translation of a string and the start of a
// background translation between a client's own objects. Each returns the HRESULT of the
// engine's method.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "server/translation/EngineRequestContext.h"

namespace TranslationRequests {

// Translates sourceText (up to its first NUL; null is empty) through a background translation
// between in-memory objects and waits for it to be done. errorInterface (may be null) receives
// the job's reports. A job that fails while it runs still gives S_OK, with whatever Spanish text
// was written (often none). E_POINTER for a null translatedText; E_ERROR_ALREADY_REPORTED when
// code page 1252 is missing; a thrown HRESULT as itself, any other failure E_FAIL.
platform::HRESULT Translate1(EngineRequestContext& engine, platform::BSTR sourceText,
                             platform::IUnknown* errorInterface, platform::BSTR* translatedText);

// Translate1 without an error interface (Translate and TranslateOneSentence of every version).
platform::HRESULT Translate(EngineRequestContext& engine, platform::BSTR sourceText,
                            platform::BSTR* translatedText);

// Starts a background translation over the engine's preferences with the given objects (each
// used through its IDispatch, null when it has none) and no start context;
// *backgroundTranslation receives the running object. E_POINTER for a null
// backgroundTranslation; E_FAIL when code page 1252 is missing; E_INVALIDARG for a missing
// source or sink; otherwise what Start answers, through the result ladder.
platform::HRESULT StartTranslation(EngineRequestContext& engine,
                                   platform::IUnknown* translationSource,
                                   platform::IUnknown* translationSink,
                                   platform::IUnknown* translationProgress,
                                   platform::IUnknown* errorInterface,
                                   platform::IDispatch** backgroundTranslation);

// The newest version: the objects are passed on as they are, the engine's own error interface
// receives the reports, and startContext opens the document (markup jobs).
platform::HRESULT StartTranslation(EngineRequestContext& engine,
                                   platform::IDispatch* translationSource,
                                   platform::IDispatch* translationSink,
                                   platform::IDispatch* translationProgress,
                                   platform::IDispatch* startContext,
                                   platform::IDispatch** backgroundTranslation);

}  // namespace TranslationRequests
