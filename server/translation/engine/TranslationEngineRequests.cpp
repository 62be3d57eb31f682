// The engine's requests: each method hands the engine (as the request's EngineRequestContext)
// and its own arguments to the code that does the work, so this file is the one place where a
// request is connected. The older alternate-translation method is an adapter over the newer one
// in TranslationEngine.cpp.
#include "server/translation/engine/TranslationEngine.h"

#include "server/translation/alternates/AlternateTranslationRequest.h"
#include "server/translation/alternates/GenerateAlternateWords.h"
#include "server/translation/background/SynchronousTranslation.h"
#include "server/translation/jobs/POSSettingRequests.h"
#include "server/translation/requests/FeatureRequests.h"
#include "server/translation/requests/FileAnalysisRequests.h"
#include "server/translation/requests/SentenceEndRequests.h"
#include "server/translation/requests/TranslationContextRequests.h"
#include "server/translation/requests/UndefinedWordRequests.h"

using namespace platform;

// Translation.

HRESULT TranslationEngine::Translate(BSTR sourceText, BSTR* translatedText) {
  // This one body fills the Translate slot of all three engine interfaces, because the signatures
  // agree. The call blocks until the background translation is done, and the text ends at its
  // first NUL: "one", NUL, "two" translates only "one".
  return TranslationRequests::Translate(*this, sourceText, translatedText);
}

HRESULT TranslationEngine::TranslateOneSentence(BSTR sourceText, BSTR* translatedText) {
  // Not limited to one sentence: the whole text is translated.
  return TranslationRequests::Translate(*this, sourceText, translatedText);
}

// S_OK does not prove that the text was translated, since a job that fails while running also ends
// that way. The reports sent to errorInterface are how a caller finds out. The argument goes on as
// given: a null one is not replaced here by the engine's stored error interface.
HRESULT TranslationEngine::Translate1(BSTR sourceText, IUnknown* errorInterface,
                                      BSTR* translatedText) {
  return TranslationRequests::Translate1(*this, sourceText, errorInterface, translatedText);
}

HRESULT TranslationEngine::StartTranslation(IUnknown* translationSource, IUnknown* translationSink,
                                            IUnknown* translationProgress,
                                            IUnknown* errorInterface,
                                            IDispatch** backgroundTranslation) {
  // The source and the sink must both answer for IDispatch. One that does not counts as missing
  // and gives E_INVALIDARG, just as a null would. Progress and error interface may be left out.
  return TranslationRequests::StartTranslation(*this, translationSource, translationSink,
                                               translationProgress, errorInterface,
                                               backgroundTranslation);
}

HRESULT TranslationEngine::StartTranslation(IDispatch* translationSource,
                                            IDispatch* translationSink,
                                            IDispatch* translationProgress,
                                            IDispatch* startContext,
                                            IDispatch** backgroundTranslation) {
  // Both StartTranslation overloads take five arguments and differ only in pointer type, and the
  // fourth means something else in each: a start context here, an error interface in the older
  // one. An IDispatch* converts silently to an IUnknown*, so changing the declared types could
  // send a start context to the wrong overload and still compile. Reports go to the engine's own
  // error interface, as this version has no parameter for one.
  return TranslationRequests::StartTranslation(*this, translationSource, translationSink,
                                               translationProgress, startContext,
                                               backgroundTranslation);
}

// Alternate words and alternate translations.

HRESULT TranslationEngine::GenerateAlternateWords(BSTR origSrcSentence, uint32_t srcWordStart,
                                                  uint32_t srcWordEnd, uint32_t srcPOS,
                                                  BSTR trgWord, uint32_t trgPOS,
                                                  uint32_t dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
  // The leading :: is needed. Inside a member function the plain name finds the class's own
  // overloads first and hides the free functions, so the call would not reach the code that does
  // the work. The same holds for the other calls below that begin with ::.
  return ::GenerateAlternateWords(*this, origSrcSentence, srcWordStart, srcWordEnd, srcPOS,
                                  trgWord, trgPOS, dictWordLen, alternateWordsInfo);
}

HRESULT TranslationEngine::GenerateAlternateWords(BSTR srcWord, uint32_t srcPOS, BSTR trgWord,
                                                  uint32_t trgPOS, uint32_t dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
  // The number of arguments tells the two free functions apart: seven with the engine here, nine
  // in the version that takes a sentence and a word range.
  return ::GenerateAlternateWords(*this, srcWord, srcPOS, trgWord, trgPOS, dictWordLen,
                                  alternateWordsInfo);
}

HRESULT TranslationEngine::GenerateAlternates(IDispatch* translationSrc,
                                              IDispatch* translationSink,
                                              IDispatch* translationContext,
                                              uint32_t maxAlternates, uint32_t selStart,
                                              uint32_t selEnd, IDispatch* errorInterface) {
  // Both alternate-translation interfaces end up here. When the older one called,
  // translationContext is null, and any of the objects is null if it did not answer for IDispatch.
  return ::GenerateAlternates(*this, translationSrc, translationSink, translationContext,
                              maxAlternates, selStart, selEnd, errorInterface);
}

// Sentence ends and undefined words.

HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, uint32_t startFrom,
                                       IDispatch* errorInterface, uint32_t* sentenceEnd) {
  // The three FindNextEnd methods go to functions with different names, so the target does not
  // hang on pointer conversions. This one takes IDispatch pointers and an error interface.
  return SentenceEndRequests::FindNextEnd(*this, translationSource, startFrom, errorInterface,
                                          sentenceEnd);
}

HRESULT TranslationEngine::FindNextEnd(IUnknown* translationSource, uint32_t startFrom,
                                       IUnknown* errorInterface, uint32_t* sentenceEnd) {
  // The IUnknown pointers go on unconverted. This differs from the older GenerateAlternates, which
  // asks its objects for IDispatch before it forwards them.
  return SentenceEndRequests::FindNextEnd2(*this, translationSource, startFrom, errorInterface,
                                           sentenceEnd);
}

HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, uint32_t startFrom,
                                       uint32_t* sentenceEnd) {
  // This version has no error interface parameter, so the function called can reach only the
  // engine's own, through the context it is given.
  return SentenceEndRequests::FindNextEnd1(*this, translationSource, startFrom, sentenceEnd);
}

HRESULT TranslationEngine::FindNextEndsTimed(IDispatch* translationSource, uint32_t startFrom,
                                             IDispatch* errorInterface, uint32_t millisec,
                                             VARIANT* sentenceEnds) {
  // Here the results come back in one VARIANT instead of a single uint32_t. The time limit is
  // passed on as it is, so a zero arrives as zero.
  return SentenceEndRequests::FindNextEndsTimed(*this, translationSource, startFrom,
                                                errorInterface, millisec, sentenceEnds);
}

HRESULT TranslationEngine::GetNextUndefinedWord(IUnknown* translationSrc, uint32_t* wordOffset,
                                                uint32_t* wordLen, IUnknown* errorInterface) {
  // Offset and length are two separate out pointers of the same type. Keep their order, because a
  // swap would still compile.
  return UndefinedWordRequests::GetNextUndefinedWord(*this, translationSrc, wordOffset, wordLen,
                                                     errorInterface);
}

HRESULT TranslationEngine::GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) {
  // Only the word is passed, with no error interface; the engine's own is within reach through the
  // context.
  return UndefinedWordRequests::GuessPossibleMisspellings(*this, srcWord, suggestions);
}

// Part-of-speech settings.

HRESULT TranslationEngine::GetSettablePOSNames(VARIANT* posNames) {
  // The request still receives the engine although the client gives no input, so it can use the
  // engine's preferences and error interface.
  return ::GetSettablePOSNames(*this, posNames);
}

HRESULT TranslationEngine::AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                       VARIANT* posSettingsArray_Length,
                                       VARIANT* posSettingsArray_POS) {
  // The three arrays share the type VARIANT*, so the compiler cannot catch a mix-up. They must
  // stay in the order start, length, part of speech.
  return ::AdjustPOSes(*this, sentenceText, posSettingsArray_Start, posSettingsArray_Length,
                       posSettingsArray_POS);
}

HRESULT TranslationEngine::GetHighLevelPOSName(uint32_t fineSrcPosID, BSTR* name) {
  // Without the :: this would look for a member taking three arguments and fail to compile, since
  // the member takes two.
  return ::GetHighLevelPOSName(*this, fineSrcPosID, name);
}

// Features, translation context and file analysis.

HRESULT TranslationEngine::FeatureSupported(BSTR featureName, int32_t* supported) {
  // The yes or no comes back in *supported and the HRESULT tells how the call went, so a caller
  // has to look at both.
  return FeatureRequests::FeatureSupported(*this, featureName, supported);
}

HRESULT TranslationEngine::HasContext(int32_t* result) {
  // As with every request here, passing *this narrows the engine to its EngineRequestContext.
  // Nothing is prepared beforehand: defaults are made only if the code called asks for them
  // through EnsurePreferences.
  return TranslationContextRequests::HasContext(*this, result);
}

HRESULT TranslationEngine::BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                        IDispatch** resultContext) {
  // The initial context comes before the source. Both are IDispatch pointers, so exchanging them
  // would go unnoticed by the compiler.
  return TranslationContextRequests::BuildContext(*this, initialContext, translationSource,
                                                  resultContext);
}

HRESULT TranslationEngine::AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                                       IDispatch** docTypeObject) {
  // The file name and the source object are handed on together; no choice between them is made at
  // this level.
  return FileAnalysisRequests::AnalyzeFile(*this, fileName, translationSrc, docTypeObject);
}
