// The engine's requests: each method hands the engine (as the request's EngineRequestContext)
// and its own arguments to the code that does the work. Requests whose code is not part of the
// server yet answer E_NOTIMPL. The older interface versions reach these through the adapters in
// TranslationEngine.cpp, so this file is the one place where a request is connected.
#include "server/translation/engine/TranslationEngine.h"

#include "server/translation/alternates/GenerateAlternateWords.h"
#include "server/translation/jobs/POSSettingRequests.h"

using namespace platform;

// Translation.

HRESULT TranslationEngine::Translate1(BSTR, IUnknown*, BSTR*) { return E_NOTIMPL; }

HRESULT TranslationEngine::StartTranslation(IUnknown*, IUnknown*, IUnknown*, IUnknown*,
                                            IDispatch**) {
  return E_NOTIMPL;
}

HRESULT TranslationEngine::StartTranslation(IDispatch*, IDispatch*, IDispatch*, IDispatch*,
                                            IDispatch**) {
  return E_NOTIMPL;
}

// Alternate words and alternate translations.

HRESULT TranslationEngine::GenerateAlternateWords(BSTR origSrcSentence, uint32_t srcWordStart,
                                                  uint32_t srcWordEnd, uint32_t srcPOS,
                                                  BSTR trgWord, uint32_t trgPOS,
                                                  uint32_t dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
  return ::GenerateAlternateWords(*this, origSrcSentence, srcWordStart, srcWordEnd, srcPOS,
                                  trgWord, trgPOS, dictWordLen, alternateWordsInfo);
}

HRESULT TranslationEngine::GenerateAlternateWords(BSTR srcWord, uint32_t srcPOS, BSTR trgWord,
                                                  uint32_t trgPOS, uint32_t dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
  return ::GenerateAlternateWords(*this, srcWord, srcPOS, trgWord, trgPOS, dictWordLen,
                                  alternateWordsInfo);
}

HRESULT TranslationEngine::GenerateAlternates(IDispatch*, IDispatch*, IDispatch*, uint32_t,
                                              uint32_t, uint32_t, IDispatch*) {
  return E_NOTIMPL;
}

// Sentence ends and undefined words.

HRESULT TranslationEngine::FindNextEnd(IDispatch*, uint32_t, IDispatch*, uint32_t*) {
  return E_NOTIMPL;
}

HRESULT TranslationEngine::FindNextEndsTimed(IDispatch*, uint32_t, IDispatch*, uint32_t,
                                             VARIANT*) {
  return E_NOTIMPL;
}

HRESULT TranslationEngine::GetNextUndefinedWord(IUnknown*, uint32_t*, uint32_t*, IUnknown*) {
  return E_NOTIMPL;
}

HRESULT TranslationEngine::GuessPossibleMisspellings(BSTR, VARIANT*) { return E_NOTIMPL; }

// Part-of-speech settings.

HRESULT TranslationEngine::GetSettablePOSNames(VARIANT* posNames) {
  return ::GetSettablePOSNames(*this, posNames);
}

HRESULT TranslationEngine::AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                       VARIANT* posSettingsArray_Length,
                                       VARIANT* posSettingsArray_POS) {
  return ::AdjustPOSes(*this, sentenceText, posSettingsArray_Start, posSettingsArray_Length,
                       posSettingsArray_POS);
}

HRESULT TranslationEngine::GetHighLevelPOSName(uint32_t fineSrcPosID, BSTR* name) {
  return ::GetHighLevelPOSName(*this, fineSrcPosID, name);
}

// Features, translation context and file analysis.

HRESULT TranslationEngine::FeatureSupported(BSTR, int32_t*) { return E_NOTIMPL; }

HRESULT TranslationEngine::HasContext(int32_t*) { return E_NOTIMPL; }

HRESULT TranslationEngine::BuildContext(IDispatch*, IDispatch*, IDispatch**) { return E_NOTIMPL; }

HRESULT TranslationEngine::AnalyzeFile(BSTR, IDispatch*, IDispatch**) { return E_NOTIMPL; }
