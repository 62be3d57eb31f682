// The engine's part-of-speech requests: the settable names, the adjustment of a client's
// settings to a sentence, and the coarse name of a fine part of speech. Each returns the HRESULT
// of the engine's method.
#pragma once

#include <cstdint>

#include "platform/Bstr.h"
#include "platform/Variant.h"
#include "server/translation/EngineRequestContext.h"

// The 13 setting names as a one-dimensional string array with lower bound 0.
platform::HRESULT GetSettablePOSNames(EngineRequestContext& engine, platform::VARIANT* posNames);

// Expands and revises the settings {start[i], length[i], name[i]} for the sentence (up to its
// first NUL) and returns the result in the same three VARIANTs, in order. E_FAIL, after a
// report, when code page 1252 is missing; E_INVALIDARG, with the VARIANTs unchanged, for
// arguments that are no one-dimensional arrays or whose counts differ.
platform::HRESULT AdjustPOSes(EngineRequestContext& engine, platform::BSTR sentenceText,
                              platform::VARIANT* posSettingsArray_Start,
                              platform::VARIANT* posSettingsArray_Length,
                              platform::VARIANT* posSettingsArray_POS);

// "Noun", "Verb", "Adjective", "PrepositionalPhrase", "Adverb", "Preposition", "Conjunction" or
// "MiscOther" for a public part-of-speech id; E_INVALIDARG for an id whose symbol is out of range.
platform::HRESULT GetHighLevelPOSName(EngineRequestContext& engine, uint32_t fineSrcPosID,
                                      platform::BSTR* name);
