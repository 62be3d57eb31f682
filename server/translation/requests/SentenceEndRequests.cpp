/*
 * Finds sentence ends by feeding the client's text, one character per token, to a detector and
 * measuring the text it collects. A request copies its settings from the preferences, wraps the
 * client's source in a stream and calls SearchSentence, which takes the core lock for that one
 * search. Two units are in play: stream positions count a line end as one character, the lengths
 * added up for the client count it as two.
 */
#include "server/translation/requests/SentenceEndRequests.h"

#include <memory>
#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/pipeline/TextOffsetAdjuster.h"
#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"
#include "platform/HResult.h"
#include "platform/SafeArray.h"
#include "server/TranslationCoreLock.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/NewlineConversion.h"
#include "server/translation/requests/MyStreamSrc.h"
#include "server/translation/requests/RequestPreferences.h"
#include "translator/EOSDetector.h"
#include "translator/EOSDetectorSGML.h"
#include "translator/SGMLMarkupStageFactory.h"

using namespace platform;

namespace SentenceEndRequests {
namespace {

// What one request's searches need of the preferences, read once before the first search.
struct SearchSettings {
  DecorePrefs prefs;
  bool html = false;
  bool sgml = false;
  std::string schemeURL;
};

SearchSettings ReadSearchSettings(EngineRequestContext& engine, IDispatch* errorInterface) {
  // local is released on return, before the client's source is read; the settings keep copies, so
  // no search needs the preferences object.
  const std::unique_ptr<LocalPreferences> local = OpenRequestPreferences(engine, errorInterface);
  SearchSettings settings;
  settings.prefs = local->CopyDecorePrefs();
  settings.html = local->IsHTML();
  // HTML wins when both flags are set, so html and sgml are never both true.
  settings.sgml = !settings.html && local->IsSGML();
  if (settings.html || settings.sgml) settings.schemeURL = local->SGMLSchemeURL();
  return settings;
}

// The text of the sentence after the first skip characters of source (pipeline form); empty
// when the text ends first. Runs under the core lock.
std::u16string SearchSentence(Producer& source, const SearchSettings& settings, uint32_t skip,
                              IDispatch* errorInterface) {
  // The source sets this lock aside while it calls the client, so other jobs may run in the middle
  // of a search.
  const CriticalSectionHolder hold(TranslationCoreLock());
  std::u16string text;
  if (settings.html || settings.sgml) {
    SGMLMarkupStageFactory markup(errorInterface);
    if (settings.html) {
      FindNextSentenceEndHTML(text, &source, settings.prefs, settings.schemeURL, skip, markup);
    } else {
      FindNextSentenceEndSGML(text, &source, settings.prefs, settings.schemeURL, skip, markup);
    }
  } else {
    FindNextSentenceEnd(text, &source, skip, settings.prefs);
  }
  return text;
}

// Length once each LF has become CR LF: "Hi.", an LF and "Yo" are 6 characters in the pipeline and
// 7 here.
uint32_t NativeLength(const std::u16string& text) {
  TextOffsetAdjuster noOffsets;
  return static_cast<uint32_t>(NLToNative(text, noOffsets).size());
}

ComPtr<IDispatch> AsDispatch(IUnknown* object) {
  ComPtr<IDispatch> dispatch;
  if (object != nullptr) QueryInterfaceInto(object, IID_IDispatch, dispatch);
  return dispatch;
}

}  // namespace

HRESULT FindNextEnd(EngineRequestContext& engine, IDispatch* translationSource, uint32_t startFrom,
                    IDispatch* errorInterface, uint32_t* sentenceEnd) {
  if (translationSource == nullptr || sentenceEnd == nullptr) return E_INVALIDARG;
  uint32_t end = 0;
  const HRESULT result = RunForResult([&] {
    RunReported(errorInterface, [&] {
      const SearchSettings settings = ReadSearchSettings(engine, errorInterface);
      MyStreamSrcWithNativeToNL source(QueryTranslationSource(translationSource).Get());
      // For startFrom 10 and the found text "Hi." with one LF after it, the end is 10 + 5 = 15.
      end = startFrom + NativeLength(SearchSentence(source, settings, startFrom, errorInterface));
    });
  });
  if (SUCCEEDED(result)) *sentenceEnd = end;
  return result;
}

HRESULT FindNextEnd2(EngineRequestContext& engine, IUnknown* translationSource, uint32_t startFrom,
                     IUnknown* errorInterface, uint32_t* sentenceEnd) {
  // A source without IDispatch becomes null here, and FindNextEnd then answers E_INVALIDARG.
  const ComPtr<IDispatch> source = AsDispatch(translationSource);
  const ComPtr<IDispatch> errors = AsDispatch(errorInterface);
  return FindNextEnd(engine, source.Get(), startFrom, errors.Get(), sentenceEnd);
}

HRESULT FindNextEnd1(EngineRequestContext& engine, IDispatch* translationSource, uint32_t startFrom,
                     uint32_t* sentenceEnd) {
  return FindNextEnd(engine, translationSource, startFrom, nullptr, sentenceEnd);
}

HRESULT FindNextEndsTimed(EngineRequestContext& engine, IDispatch* translationSource,
                          uint32_t startFrom, IDispatch* errorInterface, uint32_t millisec,
                          VARIANT* sentenceEnds, TickSource clock) {
  if (translationSource == nullptr || sentenceEnds == nullptr) return E_INVALIDARG;
  std::vector<uint32_t> ends;
  const HRESULT result = RunForResult([&] {
    RunReported(errorInterface, [&] {
      const SearchSettings settings = ReadSearchSettings(engine, errorInterface);
      ResettableStreamSrcWithNativeToNL source(QueryTranslationSource(translationSource).Get());
      const uint32_t startTick = clock();
      uint32_t end = startFrom;
      uint32_t skip = startFrom;
      size_t consumed = 0;  // buffered characters that belong to sentences already found
      for (;;) {
        // Keeps the buffer bounded; every search starts at consumed, so the dropped characters
        // are never read again.
        if (source.Position() > 4000 && consumed >= 2000) {
          // After the first pass the position equals consumed here, so 4500 for both becomes 2500.
          // The test of consumed keeps the subtraction from wrapping below zero. end is a running
          // sum of its own and is not affected.
          source.DropFront(2000);
          consumed -= 2000;
        }
        // The skipped characters stay in the buffer in front of the first sentence.
        const size_t sentenceStart = consumed + skip;
        // With startFrom 3 the first search passes over 3 characters; if it then finds 4, consumed
        // becomes 7 and the next search starts there with nothing to skip.
        std::u16string text = SearchSentence(source, settings, skip, errorInterface);
        // Characters that form no sentence text are stepped over one at a time.
        if (text.empty() && source.Position() > sentenceStart) text = u" ";
        // Still empty means that the search read nothing past sentenceStart: the text has ended.
        if (text.empty()) break;
        consumed = sentenceStart + text.size();
        // What the search read beyond the sentence is delivered again to the next search.
        source.SetPosition(consumed);
        end += NativeLength(text);
        ends.push_back(end);
        skip = 0;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32. The end just found is already stored, so a limit of 0 still yields one
        // sentence if there is one.
        if (static_cast<uint32_t>(clock() - startTick) > millisec) break;
      }
    });
  });
  if (FAILED(result)) return result;
  // Built outside the ladder, so a failure from here on is returned without being reported.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI4, 0, static_cast<uint32_t>(ends.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  if (!ends.empty()) {
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
      SafeArrayDestroy(array);
      return E_OUTOFMEMORY;
    }
    std::copy(ends.begin(), ends.end(), static_cast<uint32_t*>(data));
    SafeArrayUnaccessData(array);
  }
  // VariantInit frees nothing, so a value the caller left in the variant is not released. The
  // array now belongs to the caller.
  VariantInit(sentenceEnds);
  sentenceEnds->vt = VT_ARRAY | VT_UI4;
  sentenceEnds->parray = array;
  return S_OK;
}

}  // namespace SentenceEndRequests
