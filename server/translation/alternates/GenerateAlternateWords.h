// The engine's alternate-word requests: the alternatives of one English source word, handed to
// the client as a new result object.
#pragma once

#include <cstdint>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "server/translation/EngineRequestContext.h"

// The word is given as text. srcPOS is the public part-of-speech id of the word, trgWord the
// Spanish word the client shows for it with its target part of speech trgPOS (only the low 16
// bits count); dictWordLen is not used. S_OK with a new object in *alternateWordsInfo, which
// may hold no alternatives at all. A missing code page 1252 is reported to the engine's error
// object and gives E_FAIL; any other failure gives the result ladder's HRESULT, and the out
// parameter is then not written.
platform::HRESULT GenerateAlternateWords(EngineRequestContext& engine, platform::BSTR srcWord,
                                         uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
                                         uint32_t dictWordLen,
                                         platform::IDispatch** alternateWordsInfo);

// The word is units srcWordStart up to srcWordEnd (or the sentence's end) of origSrcSentence;
// E_INVALIDARG when srcWordStart does not fall inside that cut.
platform::HRESULT GenerateAlternateWords(EngineRequestContext& engine,
                                         platform::BSTR origSrcSentence, uint32_t srcWordStart,
                                         uint32_t srcWordEnd, uint32_t srcPOS,
                                         platform::BSTR trgWord, uint32_t trgPOS,
                                         uint32_t dictWordLen,
                                         platform::IDispatch** alternateWordsInfo);
