// The alternate-word requests.
#include "server/translation/alternates/GenerateAlternateWords.h"

#include <string>

#include "core/text/WideNarrow.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "server/CheckCodePage.h"
#include "server/EngineHResults.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/alternates/AlternateWordsInfoObject.h"

using namespace platform;

namespace {

// Serves both public requests: a non-null sentence means the word is cut out of it and srcWord is
// not read, while a null sentence means srcWord is the word and the range is ignored.
HRESULT GenerateForWord(EngineRequestContext& engine, const std::u16string* sentence,
                        uint32_t wordStart, uint32_t wordEnd, BSTR srcWord, uint32_t srcPOS,
                        BSTR trgWord, uint32_t trgPOS, IDispatch** alternateWordsInfo) {
  return RunForResult([&]() -> HRESULT {
    const ComPtr<IDispatch> errorInterface = engine.ErrorInterface();
    // Comes first because the words are narrowed to code page 1252 further down. The code thrown
    // here marks a failure the client has already been told about.
    if (!CheckCodePage(errorInterface.Get(), CP_WINDOWS_1252)) throw E_ERROR_ALREADY_REPORTED;
    engine.EnsurePreferences(errorInterface.Get());

    std::u16string word;
    if (sentence != nullptr) {
      std::u16string cut = *sentence;
      // The end is cut before the start, so both count from the start of the sentence: "the red
      // car" with 4 and 7 becomes "the red", then "red". An end beyond the sentence changes
      // nothing.
      if (wordEnd < cut.size()) cut.resize(wordEnd);
      // Also catches an empty sentence and a start at or after the end, so a cut word has at least
      // one unit.
      if (wordStart >= cut.size()) return E_INVALIDARG;
      word = cut.substr(wordStart);
    } else {
      word = BstrToString(srcWord);
    }
    // Tested only after the cut, so a bad start gives E_INVALIDARG even when this pointer is null.
    if (alternateWordsInfo == nullptr) return E_POINTER;

    const ComPtr<IDispatch> preferences = engine.Preferences();
    if (!preferences) throw E_UNEXPECTED;
    LocalPreferences local(preferences.Get(), errorInterface.Get(),
                           /*allowNoSystemDictionary=*/false);
    const DecorePrefs decoded = local.CopyDecorePrefs();
    // Narrow text is code page 1252, as the dictionaries hold it.
    const std::string narrowWord = WideToNarrowString(word.c_str());
    const std::string narrowTarget = WideToNarrowString(BstrToString(trgWord).c_str());
    AlternateWords words = AlternateWords::Generate(
        narrowWord, srcPOS, narrowTarget, static_cast<uint16_t>(trgPOS & 0xFFFF), decoded);

    const ComPtr<AlternateWordsInfoObject> object =
        MakeComObject<AlternateWordsInfoObject>(preferences, std::move(words));
    // QueryInterface adds the client's own reference. The local one is released on return, which
    // destroys the object if the query failed.
    return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(alternateWordsInfo));
  });
}

}  // namespace

HRESULT GenerateAlternateWords(EngineRequestContext& engine, BSTR srcWord, uint32_t srcPOS,
                               BSTR trgWord, uint32_t trgPOS, uint32_t /*dictWordLen*/,
                               IDispatch** alternateWordsInfo) {
  return GenerateForWord(engine, nullptr, 0, 0, srcWord, srcPOS, trgWord, trgPOS,
                         alternateWordsInfo);
}

HRESULT GenerateAlternateWords(EngineRequestContext& engine, BSTR origSrcSentence,
                               uint32_t srcWordStart, uint32_t srcWordEnd, uint32_t srcPOS,
                               BSTR trgWord, uint32_t trgPOS, uint32_t /*dictWordLen*/,
                               IDispatch** alternateWordsInfo) {
  const std::u16string sentence = BstrToString(origSrcSentence);
  // The pointer to the local sentence is enough, since the request is finished before this
  // function returns.
  return GenerateForWord(engine, &sentence, srcWordStart, srcWordEnd, nullptr, srcPOS, trgWord,
                         trgPOS, alternateWordsInfo);
}
