// The engine's alternate-translation requests: other translations of one sentence of the
// client's source, or of a selected stretch of it, written one after another to the client's
// sink.
#pragma once

#include <cstdint>

#include "platform/Com.h"
#include "server/translation/EngineRequestContext.h"

// Reads one sentence from translationSrc, translates it with the alternate-translation chain on
// the calling thread and writes its alternates to translationSink. selStart and selEnd are
// UTF-16 offsets into the sentence marking the region of interest; either one 0xFFFFFFFF means
// no region. maxAlternates is accepted and not used: the core decides how many there are. A job
// whose preferences ask for HTML or SGML runs the markup chain, which starts inside the markup
// strings of translationContext (an IStringArrayTranslationContext; null or any other object:
// none).
//
// S_OK when everything was written; E_INVALIDARG for a null source or sink (no report). A missing
// code page 1252 is reported and gives E_FAIL; any other failure is reported to errorInterface
// (may be null) and gives the result ladder's HRESULT. Runs under the shared usage gate, the
// shared locks of the job's user dictionaries and, for the whole run, the translation core lock;
// all are given back on every exit path.
platform::HRESULT GenerateAlternates(EngineRequestContext& engine,
                                     platform::IDispatch* translationSrc,
                                     platform::IDispatch* translationSink,
                                     platform::IDispatch* translationContext,
                                     uint32_t maxAlternates, uint32_t selStart, uint32_t selEnd,
                                     platform::IDispatch* errorInterface);
