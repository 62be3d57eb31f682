// The alternate-words result object: acting on the user's choice.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include <algorithm>
#include <optional>
#include <string>

#include "browsing/EntryDisplayNames.h"
#include "core/text/StringUtilities.h"
#include "core/text/WideNarrow.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/alternates/LearningStrength.h"
#include "server/translation/alternates/OneWordSynthesis.h"

using namespace platform;

namespace {

// Narrow text is code page 1252, as the dictionaries hold it.
std::string Narrow(BSTR text) { return WideToNarrowString(BstrToString(text).c_str()); }

bool SameWord(const std::string& a, const std::string& b, bool matchCaseExactly) {
  return matchCaseExactly ? a == b : EqualsNoCaseAscii(a, b);
}

}  // namespace

// The outputs are written only after every step that can fail, so a failed call leaves them as
// they were. The source POS is handed back unchanged, and the target POS is cut to 16 bits:
// 0x12345 returns as 0x2345.
HRESULT AlternateWordsInfoObject::SimpleGenerateChosenInflection(
    BSTR /*srcWord*/, uint32_t srcPOS, BSTR trgWord, uint32_t trgPOS, uint32_t /*dictWordLen*/,
    int32_t idx, BSTR* resultTrgText, uint32_t* resultSrcPOS, uint32_t* resultTrgPOS,
    uint32_t* resultDictWordLen, uint32_t* resultDictID) {
  return RunForResult([&]() -> HRESULT {
    if (idx < 0) return E_INVALIDARG;
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    if (resultTrgText == nullptr || resultSrcPOS == nullptr || resultTrgPOS == nullptr ||
        resultDictWordLen == nullptr || resultDictID == nullptr) {
      return E_POINTER;
    }
    // Only the first byte of the shown word is used: it decides whether the chosen translation is
    // to begin in upper case.
    const std::string shown = Narrow(trgWord);
    const bool upper = IsSpanishUpper(shown.empty() ? '\0' : shown.front());
    const auto targetPOS = static_cast<uint16_t>(trgPOS & 0xFFFF);
    const std::string text = InflectLikeOriginal(candidate->paraphrase, targetPOS, upper,
                                                 words_.politeness, words_.imperativePlurality);
    // Read before the string is allocated, because an exception after the allocation would leak
    // the BSTR.
    const uint32_t dictID = DictionaryIDOf(*candidate);
    BSTR result = NarrowToBSTR1252(text.c_str());
    if (result == nullptr) throw std::bad_alloc();
    *resultTrgText = result;
    *resultSrcPOS = srcPOS;
    *resultTrgPOS = targetPOS;
    *resultDictWordLen = 0;
    *resultDictID = dictID;
    return S_OK;
  });
}

// Tests the source POS, then the source word, then the translation. A mismatch is not an error:
// the call returns S_OK with a result of 0.
HRESULT AlternateWordsInfoObject::CheckWordMatches(BSTR srcWord, uint32_t srcPOS, BSTR trgWord,
                                                   uint32_t trgPOS, uint32_t /*dictWordLen*/,
                                                   int32_t matchAnyTranslation,
                                                   int32_t matchCaseExactly, int32_t* result) {
  // Failures (a dictionary that cannot be read while inflecting) end in the result ladder, as in
  // the other methods of the object.
  return RunForResult([&]() -> HRESULT {
    if (result == nullptr) return E_POINTER;
    *result = 0;
    if (srcPOS != words_.requestedSourcePOS) return S_OK;
    const std::string word = Narrow(srcWord);
    const bool exact = matchCaseExactly != 0;
    // The client's word may be any inflected form of the shown translation's group, not just the
    // word the list was generated for.
    if (!std::any_of(words_.sourceForms.begin(), words_.sourceForms.end(),
                     [&](const std::string& form) { return SameWord(form, word, exact); })) {
      return S_OK;
    }
    // Without a current sense there is no translation to compare, so the match of the source word
    // decides alone.
    if (matchAnyTranslation != 0 || !words_.currentPair) {
      *result = 1;
      return S_OK;
    }
    // The current sense is inflected for the caller's target POS, not for the one stored at
    // generation, so the same list can be checked against another form of the word.
    const std::string text =
        InflectLikeOriginal(words_.currentPair->translation, static_cast<uint16_t>(trgPOS & 0xFFFF),
                            /*upper=*/false, words_.politeness, words_.imperativePlurality);
    *result = SameWord(text, Narrow(trgWord), exact) ? 1 : 0;
    return S_OK;
  });
}

// The choice is recorded on the stored sense and not on the rebuilt one the candidate may hold.
// The list itself is not reordered.
HRESULT AlternateWordsInfoObject::LearnChoice(int32_t idx) {
  return RunForResult([&]() -> HRESULT {
    const AlternateWordCandidate* candidate = CandidateAt(idx);
    if (candidate == nullptr) return E_INVALIDARG;
    // The preferences are read at each call, so a changed setting applies to the next choice.
    const uint32_t steps = LearningStepsOfPreferences(preferences_.Get());
    // Only the candidate's own sense learns, not the senses merged into it.
    const std::optional<HandlePair> sense = words_.UnderlyingPair(candidate->Pair());
    // A sense with no stored counterpart learns nothing, and the call still succeeds.
    if (sense) LearnSense(*sense, steps);
    return S_OK;
  });
}
