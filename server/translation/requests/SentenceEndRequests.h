// Where the sentences of a client's text end, found without translating: the requests of the
// engine's sentence-end finder interfaces. The engine object forwards each method here.
#pragma once

#include <cstdint>

#include "platform/Com.h"
#include "platform/Variant.h"
#include "platform/threads/TickCount.h"
#include "server/translation/EngineRequestContext.h"

namespace SentenceEndRequests {

// ISentenceEndFinder3::FindNextEnd: the position just after the end of the sentence that
// starts at startFrom (startFrom itself when the text ends first). startFrom counts the
// characters of the text with each CR LF as one; the result counts each line end of the found
// sentence as CR LF. Searches HTML, SGML or plain text as the engine's preferences say.
// E_INVALIDARG for a null source or result; otherwise the engine's result ladder, with every
// failure reported to errorInterface first.
platform::HRESULT FindNextEnd(EngineRequestContext& engine, platform::IDispatch* translationSource,
                              uint32_t startFrom, platform::IDispatch* errorInterface,
                              uint32_t* sentenceEnd);

// ISentenceEndFinder2::FindNextEnd: both objects are asked for IDispatch (an object without it
// is passed as null), then as FindNextEnd.
platform::HRESULT FindNextEnd2(EngineRequestContext& engine,
                               platform::IUnknown* translationSource, uint32_t startFrom,
                               platform::IUnknown* errorInterface, uint32_t* sentenceEnd);

// ISentenceEndFinder::FindNextEnd: FindNextEnd without an error interface.
platform::HRESULT FindNextEnd1(EngineRequestContext& engine,
                               platform::IDispatch* translationSource, uint32_t startFrom,
                               uint32_t* sentenceEnd);

// Where the timed search reads the time, in milliseconds (a wrapping 32-bit count).
using TickSource = uint32_t (*)();

// ISentenceEndFinder3::FindNextEndsTimed: the ends of successive sentences from startFrom, as
// FindNextEnd would give them one after the other, for as long as more than millisec
// milliseconds have not passed (checked after each sentence, so the last search may overrun).
// sentenceEnds receives a VT_ARRAY | VT_UI4 vector from 0, empty when the text has no sentence
// after startFrom. The core lock is taken for each sentence, so translations interleave.
platform::HRESULT FindNextEndsTimed(EngineRequestContext& engine,
                                    platform::IDispatch* translationSource, uint32_t startFrom,
                                    platform::IDispatch* errorInterface, uint32_t millisec,
                                    platform::VARIANT* sentenceEnds,
                                    TickSource clock = &platform::GetTickCount);

}  // namespace SentenceEndRequests
