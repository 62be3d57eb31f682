// The result object of an alternate-word request: the alternates, the chosen inflection and
// learning from the user's choice.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

// Declares the object that holds the alternates found for one word and lets a client read them by
// index, inflect a chosen one, learn from the choice and switch alternates on or off. The typical
// path is to read the count, fetch the properties of each alternate, then pass the chosen index to
// an inflection or learning call. The two versions are separate interfaces with separate ids, and
// they differ only around inflection, where the newer one has a simple and a sentence-wide form.
inline constexpr platform::IID IID_IAlternateWordsInfo2 =
    platform::MakeGuid("D415E71A-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IAlternateWordsInfo =
    platform::MakeGuid("D415E719-7AFF-474B-B1AE-6E385B40B1F3");

// The method inserted for sentence-wide inflection shifts what follows it: CheckWordMatches is the
// eleventh method here but the tenth in IAlternateWordsInfo. A pointer to one version must
// therefore never be cast to the other; QueryInterface is the way across.
struct IAlternateWordsInfo2 : platform::IDispatch {
  // The count is unsigned while the idx parameters are signed, so a loop that compares the two
  // needs a conversion.
  virtual platform::HRESULT get_count(uint32_t* count) = 0;
  // The source text of alternate idx, which may differ from the original (particles).
  virtual platform::HRESULT GetSrcText(int32_t idx, platform::BSTR* text) = 0;
  virtual platform::HRESULT GetTrgText(int32_t idx, platform::BSTR* text) = 0;
  virtual platform::HRESULT GetSrcPOS(int32_t idx, uint32_t* pos) = 0;
  virtual platform::HRESULT GetTrgPOS(int32_t idx, uint32_t* pos) = 0;
  virtual platform::HRESULT GetDictID(int32_t idx, uint32_t* dictID) = 0;
  virtual platform::HRESULT GetDictWordLen(int32_t idx, uint32_t* dictWordLen) = 0;
  // The flag is a 32-bit integer, not the 16-bit VARIANT_BOOL, so the caller's variable must have
  // the full width.
  virtual platform::HRESULT GetEnabled(int32_t idx, int32_t* enabled) = 0;
  // The original word is passed in again beside idx, although the object already stands for a
  // request. The results come back as five separate values, the target text first.
  virtual platform::HRESULT SimpleGenerateChosenInflection(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, int32_t idx, platform::BSTR* resultTrgText, uint32_t* resultSrcPOS,
      uint32_t* resultTrgPOS, uint32_t* resultDictWordLen, uint32_t* resultDictID) = 0;
  // Works on a whole sentence where the simple form works on one word. The input words are
  // described by four arrays, and the new sentence comes back with four matching arrays for its
  // target words. Dictionary ids and lengths are not repeated per word: they travel only in the
  // two sharedWordEntryArray parameters, and the WhichSharedWordEntry arrays tie words to those
  // entries.
  virtual platform::HRESULT FancyGenerateChosenInflection(
      platform::BSTR srcSentence, int32_t srcWordStart, int32_t srcWordEnd,
      platform::VARIANT* sharedWordEntryArray_DictID,
      platform::VARIANT* sharedWordEntryArray_DictWordLen, platform::VARIANT* srcWordsArray_Start,
      platform::VARIANT* srcWordsArray_Length, platform::VARIANT* srcWordsArray_PartOfSpeech,
      platform::VARIANT* srcWordsArray_WhichSharedWordEntry, int32_t idx,
      platform::BSTR* translationSentence, platform::VARIANT* trgWordsArray_Start,
      platform::VARIANT* trgWordsArray_Length, platform::VARIANT* trgWordsArray_PartOfSpeech,
      platform::VARIANT* trgWordsArray_WhichSharedWordEntry) = 0;
  // The answer is in result; the HRESULT only tells whether the check could be made, so a caller
  // has to look at both.
  virtual platform::HRESULT CheckWordMatches(platform::BSTR srcWord, uint32_t srcPOS,
                                             platform::BSTR trgWord, uint32_t trgPOS,
                                             uint32_t dictWordLen, int32_t matchAnyTranslation,
                                             int32_t matchCaseExactly, int32_t* result) = 0;
  // Takes nothing but the index, so it depends on the alternates this object holds; an index taken
  // from another result object would name a different alternate.
  virtual platform::HRESULT LearnChoice(int32_t idx) = 0;
  // Unlike the method of the same name in IAlternateWord, this one needs no description of the
  // word, because the object supplies it.
  virtual platform::HRESULT EnableAlternate(int32_t idx, int32_t enabled) = 0;

 protected:
  ~IAlternateWordsInfo2() = default;
};

// The older version, kept apart under its own id. Its methods match IAlternateWordsInfo2 up to
// GetEnabled.
struct IAlternateWordsInfo : platform::IDispatch {
  virtual platform::HRESULT get_count(uint32_t* count) = 0;
  virtual platform::HRESULT GetSrcText(int32_t idx, platform::BSTR* text) = 0;
  virtual platform::HRESULT GetTrgText(int32_t idx, platform::BSTR* text) = 0;
  virtual platform::HRESULT GetSrcPOS(int32_t idx, uint32_t* pos) = 0;
  virtual platform::HRESULT GetTrgPOS(int32_t idx, uint32_t* pos) = 0;
  virtual platform::HRESULT GetDictID(int32_t idx, uint32_t* dictID) = 0;
  virtual platform::HRESULT GetDictWordLen(int32_t idx, uint32_t* dictWordLen) = 0;
  virtual platform::HRESULT GetEnabled(int32_t idx, int32_t* enabled) = 0;
  // Has the same parameters as SimpleGenerateChosenInflection in the newer version; only the name
  // differs. Automation clients that look methods up by name must use the name of the version they
  // hold.
  virtual platform::HRESULT GenerateChosenInflection(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, int32_t idx, platform::BSTR* resultTrgText, uint32_t* resultSrcPOS,
      uint32_t* resultTrgPOS, uint32_t* resultDictWordLen, uint32_t* resultDictID) = 0;
  virtual platform::HRESULT CheckWordMatches(platform::BSTR srcWord, uint32_t srcPOS,
                                             platform::BSTR trgWord, uint32_t trgPOS,
                                             uint32_t dictWordLen, int32_t matchAnyTranslation,
                                             int32_t matchCaseExactly, int32_t* result) = 0;
  virtual platform::HRESULT LearnChoice(int32_t idx) = 0;
  virtual platform::HRESULT EnableAlternate(int32_t idx, int32_t enabled) = 0;

 protected:
  ~IAlternateWordsInfo() = default;
};

// Chosen at compile time from the interface type, so a template that queries for a version cannot
// pair it with the other version's id.
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateWordsInfo2>) {
  return IID_IAlternateWordsInfo2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateWordsInfo>) {
  return IID_IAlternateWordsInfo;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateWordsInfo2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateWordsInfo>);
