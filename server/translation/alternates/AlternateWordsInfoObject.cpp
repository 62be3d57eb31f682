// The alternate-words result object: the list and switching alternatives off and on.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include <array>
#include <optional>
#include <string>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/Entry_EX.h"
#include "dictionary/model/DictionaryRep_.h"
#include "platform/Bstr.h"
#include "core/text/WideNarrow.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/DictionaryIdentities.h"

using namespace platform;

namespace {

// Widened from code page 1252, the dictionaries' narrow text; null when memory runs out.
BSTR NarrowTextBstr(const std::string& text) {
  const std::u16string wide = NarrowToWideString(text.c_str());
  // The caller owns the string and frees it with SysFreeString.
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

}  // namespace

// The methods that read the dictionaries or the learning stores end in the result ladder, so
// that a damaged dictionary or a locked store never throws through the interface.

AlternateWordsInfoObject::AlternateWordsInfoObject(ComPtr<IDispatch> preferences,
                                                   AlternateWords words)
    : preferences_(std::move(preferences)), words_(std::move(words)) {}

std::span<const InterfaceMapEntry<AlternateWordsInfoObject>>
AlternateWordsInfoObject::InterfaceMap() {
  using Self = AlternateWordsInfoObject;
  // The map must be static, because the returned span only points to it. IDispatch is answered
  // through IAlternateWordsInfo2.
  static constexpr std::array<InterfaceMapEntry<Self>, 3> map = {{
      MapInterface<Self, IAlternateWordsInfo2>(IID_IDispatch),
      MapInterface<Self, IAlternateWordsInfo2>(IID_IAlternateWordsInfo2),
      MapInterface<Self, IAlternateWordsInfo>(IID_IAlternateWordsInfo),
  }};
  return map;
}

// One unsigned comparison covers both ends of the range: -1 becomes 4294967295 and fails like any
// index past the end. The pointer leads into the candidate vector and holds as long as the vector
// is not changed.
const AlternateWordCandidate* AlternateWordsInfoObject::CandidateAt(int32_t idx) const {
  const auto index = static_cast<uint32_t>(idx);
  return index < words_.candidates.size() ? &words_.candidates[index] : nullptr;
}

// Looks the identities up through the preferences at each call instead of storing them with the
// candidate. Its callers run it inside the result ladder, so a failure here becomes a result code.
uint32_t AlternateWordsInfoObject::DictionaryIDOf(const AlternateWordCandidate& candidate) const {
  LocalPreferences local(preferences_.Get(), nullptr, /*allowNoSystemDictionary=*/false);
  return GetDictionaryIdentities(local).DictionaryIdOf(DictionaryNumberOfSense(candidate.finePOS));
}

// Reads only the size of a list already in memory, so it needs no result ladder.
HRESULT AlternateWordsInfoObject::get_count(uint32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<uint32_t>(words_.candidates.size());
  return S_OK;
}

// The index is checked before the pointer, so a call with both wrong returns E_INVALIDARG. The
// other indexed getters keep the same order.
HRESULT AlternateWordsInfoObject::GetSrcText(int32_t idx, BSTR* text) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (text == nullptr) return E_POINTER;
    *text = NarrowTextBstr(candidate->sourceText);
    // A failed allocation leaves null in the output, and the caller gets E_OUTOFMEMORY.
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

// Gives the first listed form of the translation, not the one inflected for the target POS;
// GenerateChosenInflection produces that.
HRESULT AlternateWordsInfoObject::GetTrgText(int32_t idx, BSTR* text) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (text == nullptr) return E_POINTER;
    *text = NarrowTextBstr(TranslationTextOf(candidate->paraphrase));
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

// Reports the category of the candidate's own sense, which can differ from the id the client asked
// with, since Collect compares only the high-level part of speech.
HRESULT AlternateWordsInfoObject::GetSrcPOS(int32_t idx, uint32_t* pos) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (pos == nullptr) return E_POINTER;
    *pos = PublicSourcePOSOf(candidate->finePOS);
    return S_OK;
  });
}

// The target POS belongs to the request and is the same for each candidate; the index is checked
// all the same.
HRESULT AlternateWordsInfoObject::GetTrgPOS(int32_t idx, uint32_t* pos) {
  if (CandidateAt(idx) == nullptr) return E_INVALIDARG;
  if (pos == nullptr) return E_POINTER;
  *pos = words_.targetPOS;
  return S_OK;
}

// The id comes from the 16-bit dictionary number of the candidate's own sense; merged senses play
// no part.
HRESULT AlternateWordsInfoObject::GetDictID(int32_t idx, uint32_t* dictID) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (dictID == nullptr) return E_POINTER;
    *dictID = DictionaryIDOf(*candidate);
    return S_OK;
  });
}

// The length is 0 for each valid index, which agrees with what SimpleGenerateChosenInflection
// returns.
HRESULT AlternateWordsInfoObject::GetDictWordLen(int32_t idx, uint32_t* dictWordLen) {
  if (CandidateAt(idx) == nullptr) return E_INVALIDARG;
  if (dictWordLen == nullptr) return E_POINTER;
  *dictWordLen = 0;
  return S_OK;
}

// Asks the learning store anew at each call, so a change made by EnableAlternate shows at once.
// Merged senses are not asked.
HRESULT AlternateWordsInfoObject::GetEnabled(int32_t idx, int32_t* enabled) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (enabled == nullptr) return E_POINTER;
    *enabled = words_.IsEnabled(*candidate) ? 1 : 0;
    return S_OK;
  });
}

// Changes the learning stores but not the list, whose order and merging stay as Generate left
// them. The senses are written one after another, so if one write throws, the earlier ones keep
// their change.
HRESULT AlternateWordsInfoObject::EnableAlternate(int32_t idx, int32_t enabled) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    std::vector<HandlePair> pairs = {candidate->Pair()};
    // The merged senses must follow the candidate, because the client sees them as one
    // alternative. Otherwise a later Generate would find duplicates with different states and list
    // them separately.
    pairs.insert(pairs.end(), candidate->mergedPairs.begin(), candidate->mergedPairs.end());
    for (const HandlePair& pair : pairs) {
      const std::optional<HandlePair> underlying = words_.UnderlyingPair(pair);
      // A sense that has no stored counterpart, or whose dictionary offers no learning store, is
      // passed over. The call returns S_OK even if nothing was written.
      if (!underlying) continue;
      const Dictionary_EX dictionary = Entry_EX(underlying->reading.GetRep()).GetDictionary();
      DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning =
          dictionary.GetLearningInterface(/*requireAvailable=*/true);
      if (learning == nullptr) continue;
      if (enabled == 0) {
        learning->SetWeight(underlying->reading, underlying->translation, kBlockedTranslationWeight);
      } else {
        // Switching on removes the stored weight instead of writing another value, so the blocking
        // weight leaves nothing behind.
        learning->RemoveWeight(underlying->reading, underlying->translation);
      }
    }
    return S_OK;
  });
}

// Passes everything on unchanged. It needs no result ladder of its own, since the method it calls
// does its work inside one.
HRESULT AlternateWordsInfoObject::GenerateChosenInflection(
    BSTR srcWord, uint32_t srcPOS, BSTR trgWord, uint32_t trgPOS, uint32_t dictWordLen,
    int32_t idx, BSTR* resultTrgText, uint32_t* resultSrcPOS, uint32_t* resultTrgPOS,
    uint32_t* resultDictWordLen, uint32_t* resultDictID) {
  return SimpleGenerateChosenInflection(srcWord, srcPOS, trgWord, trgPOS, dictWordLen, idx,
                                        resultTrgText, resultSrcPOS, resultTrgPOS,
                                        resultDictWordLen, resultDictID);
}
