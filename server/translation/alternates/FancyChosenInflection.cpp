// The alternate-words result object: a translated sentence and its word arrays rewritten around
// a chosen alternative.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/Variant.h"
#include "server/translation/jobs/DictSourceArrays.h"
#include "server/translation/jobs/DictSourceRecord.h"

using namespace platform;

namespace {

// The units of text in range, cut at the text's end.
std::u16string TextOfRange(const std::u16string& text, uint32_t start, uint32_t length) {
  // A start at or past the end gives an empty string, since substr would throw for a start beyond
  // the end. With 5 units of text, start 3 and length 10 give the last 2 units.
  if (start >= text.size()) return {};
  return text.substr(start, std::min<std::size_t>(length, text.size() - start));
}

// A BSTR of the text that the caller frees; throws std::bad_alloc when memory runs out.
BSTR NewBstr(const std::u16string& text) {
  BSTR result = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (result == nullptr && !text.empty()) throw std::bad_alloc();
  return result;
}

}  // namespace

// Unpacks the client's arrays into records, finds the record whose source range covers the word,
// and lets SimpleGenerateChosenInflection inflect the alternative at idx. The result is spliced
// over the record's first target range, later target ranges are shifted, and the records are
// packed back into the same arrays.
HRESULT AlternateWordsInfoObject::FancyGenerateChosenInflection(
    BSTR srcSentence, int32_t srcWordStart, int32_t srcWordEnd,
    VARIANT* sharedWordEntryArray_DictID, VARIANT* sharedWordEntryArray_DictWordLen,
    VARIANT* srcWordsArray_Start, VARIANT* srcWordsArray_Length,
    VARIANT* srcWordsArray_PartOfSpeech, VARIANT* srcWordsArray_WhichSharedWordEntry, int32_t idx,
    BSTR* translationSentence, VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
    VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) {
  const DictSourceArrayOut arrays = {
      sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen, srcWordsArray_Start,
      srcWordsArray_Length,        srcWordsArray_PartOfSpeech,       srcWordsArray_WhichSharedWordEntry,
      trgWordsArray_Start,         trgWordsArray_Length,             trgWordsArray_PartOfSpeech,
      trgWordsArray_WhichSharedWordEntry};
  // Tested before the try block because every one of these pointers is dereferenced below, on the
  // failure paths too.
  if (translationSentence == nullptr ||
      std::any_of(arrays.begin(), arrays.end(), [](VARIANT* v) { return v == nullptr; })) {
    return E_POINTER;
  }
  try {
    // The arguments are read, then handed back empty: only success fills them again.
    std::u16string translation = BstrToString(*translationSentence);
    std::vector<DictSourceRecord> records;
    // An HRESULT thrown by the unpacking is held back instead of returned at once, so that the
    // arguments are still emptied before the method leaves.
    HRESULT unpacked = S_OK;
    try {
      UnpackDictSourceArrays(records, DictSourceArrayIn{arrays[0], arrays[1], arrays[2], arrays[3],
                                                        arrays[4], arrays[5], arrays[6], arrays[7],
                                                        arrays[8], arrays[9]});
    } catch (const HRESULT thrown) {
      unpacked = thrown;
    }
    SysFreeString(*translationSentence);
    *translationSentence = nullptr;
    for (VARIANT* value : arrays) VariantClear(value);
    if (FAILED(unpacked)) return unpacked;

    const auto wordStart = static_cast<uint32_t>(srcWordStart);
    // The first record with a covering source range wins. The start is compared before the
    // subtraction so that the unsigned difference cannot wrap: a range at 4 of length 5 covers 8
    // (4 < 5) but not 9 (5 is not below 5).
    const auto record = std::find_if(records.begin(), records.end(), [&](const DictSourceRecord& r) {
      return std::any_of(r.sourceRanges.begin(), r.sourceRanges.end(), [&](const TextRange& range) {
        return range.start <= wordStart && wordStart - range.start < range.length;
      });
    });
    // Without a target range there is nothing to replace, and front() below needs at least one.
    if (record == records.end() || record->targetRanges.empty()) return E_INVALIDARG;
    // CandidateAt takes the index as unsigned, so negative values are turned away here first.
    if (idx < 0 || CandidateAt(idx) == nullptr) return E_INVALIDARG;

    const std::u16string sentence = BstrToString(srcSentence);
    // An end before the start is raised to the start, which gives an empty word instead of a
    // wrapped length. A negative end turns into a huge unsigned one, and TextOfRange then cuts at
    // the end of the sentence.
    const uint32_t wordEnd = std::max(wordStart, static_cast<uint32_t>(srcWordEnd));
    const ScopedBstr sourceWord(TextOfRange(sentence, wordStart, wordEnd - wordStart));
    // Copied, because the record's target ranges are overwritten below while the old start and
    // length are still needed.
    const TextRange replaced = record->targetRanges.front();
    const ScopedBstr targetWord(TextOfRange(translation, replaced.start, replaced.length));

    ScopedBstr chosen;
    uint32_t srcPOS = 0, trgPOS = 0, dictWordLen = 0, dictID = 0;
    const HRESULT inflected = SimpleGenerateChosenInflection(
        sourceWord.Get(), record->GetSrcPOS(), targetWord.Get(), record->GetTrgPOS(),
        record->GetDictWordLen(), idx, chosen.Receive(), &srcPOS, &trgPOS, &dictWordLen, &dictID);
    if (FAILED(inflected)) return inflected;

    const std::u16string text = BstrToString(chosen.Get());
    // The units really present at the replaced range, 0 when it starts past the end. With 20 units
    // of translation, a range at 18 of length 5 counts 2.
    const uint32_t oldLength = static_cast<uint32_t>(
        std::min<std::size_t>(replaced.length, translation.size() - std::min<std::size_t>(replaced.start, translation.size())));
    translation.replace(std::min<std::size_t>(replaced.start, translation.size()), oldLength, text);
    const uint32_t newLength = static_cast<uint32_t>(text.size());
    record->targetRanges = {TextRange{replaced.start, newLength}};
    record->SetSrcPOS(srcPOS);
    record->SetTrgPOS(trgPOS);
    record->SetDictWordLen(dictWordLen);
    record->SetDictID(dictID);
    // Target words after the replaced one follow its change of length.
    const uint32_t delta = newLength - oldLength;  // modulo 2^32 when it shrinks
    for (DictSourceRecord& other : records) {
      for (TextRange& range : other.targetRanges) {
        // Strictly greater, so the range just rewritten and any other range with the same start
        // stay where they are.
        if (range.start > replaced.start) range.start += delta;
      }
    }

    // Allocated before the arrays are packed, so running out of memory here leaves them empty. The
    // client's pointer is set only after packing has succeeded.
    BSTR rewritten = NewBstr(translation);
    try {
      PackDictSourceArrays(records, arrays);
    } catch (...) {
      // Packing may have filled some arrays before it threw. They are cleared again and the string
      // is freed, then the outer handlers turn the exception into an HRESULT.
      SysFreeString(rewritten);
      for (VARIANT* value : arrays) VariantClear(value);
      throw;
    }
    *translationSentence = rewritten;
    return S_OK;
  } catch (const HRESULT thrown) {
    return thrown;
  } catch (...) {
    // Any other exception, std::bad_alloc from NewBstr included, becomes E_FAIL, so none of those
    // raised in the try block crosses the COM boundary.
    return E_FAIL;
  }
}
