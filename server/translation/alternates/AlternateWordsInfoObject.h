// The object a client receives for an alternate-word request: the alternatives of one source
// word by index, inflecting a chosen one, and teaching the dictionaries the user's choices.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "server/translation/alternates/AlternateWords.h"
#include "server/typelib/IAlternateWordsInfo.h"

// Made only by the engine, never through a class factory. It counts as a live object of the
// server from construction to destruction. The list of alternatives never changes; switching an
// alternative off or on and learning a choice change only the dictionaries' learning weights,
// which outlast the object.
class AlternateWordsInfoObject final
    : public platform::ComObject<AlternateWordsInfoObject, My_IDispatchImpl<IAlternateWordsInfo2>,
                                 My_IDispatchImpl<IAlternateWordsInfo>> {
public:
  // Holds a reference to the engine's preferences object, through which dictionary IDs and the
  // learning strength are read.
  AlternateWordsInfoObject(platform::ComPtr<platform::IDispatch> preferences, AlternateWords words);

  static std::span<const platform::InterfaceMapEntry<AlternateWordsInfoObject>> InterfaceMap();

  const AlternateWords& Alternates() const { return words_; }

  // Both interfaces.
  platform::HRESULT get_count(uint32_t* count) override;
  platform::HRESULT GetSrcText(int32_t idx, platform::BSTR* text) override;
  platform::HRESULT GetTrgText(int32_t idx, platform::BSTR* text) override;
  platform::HRESULT GetSrcPOS(int32_t idx, uint32_t* pos) override;
  platform::HRESULT GetTrgPOS(int32_t idx, uint32_t* pos) override;
  platform::HRESULT GetDictID(int32_t idx, uint32_t* dictID) override;
  platform::HRESULT GetDictWordLen(int32_t idx, uint32_t* dictWordLen) override;
  platform::HRESULT GetEnabled(int32_t idx, int32_t* enabled) override;
  platform::HRESULT CheckWordMatches(platform::BSTR srcWord, uint32_t srcPOS,
                                     platform::BSTR trgWord, uint32_t trgPOS,
                                     uint32_t dictWordLen, int32_t matchAnyTranslation,
                                     int32_t matchCaseExactly, int32_t* result) override;
  platform::HRESULT LearnChoice(int32_t idx) override;
  platform::HRESULT EnableAlternate(int32_t idx, int32_t enabled) override;

  // IAlternateWordsInfo2.
  platform::HRESULT SimpleGenerateChosenInflection(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, int32_t idx, platform::BSTR* resultTrgText, uint32_t* resultSrcPOS,
      uint32_t* resultTrgPOS, uint32_t* resultDictWordLen, uint32_t* resultDictID) override;
  platform::HRESULT FancyGenerateChosenInflection(
      platform::BSTR srcSentence, int32_t srcWordStart, int32_t srcWordEnd,
      platform::VARIANT* sharedWordEntryArray_DictID,
      platform::VARIANT* sharedWordEntryArray_DictWordLen, platform::VARIANT* srcWordsArray_Start,
      platform::VARIANT* srcWordsArray_Length, platform::VARIANT* srcWordsArray_PartOfSpeech,
      platform::VARIANT* srcWordsArray_WhichSharedWordEntry, int32_t idx,
      platform::BSTR* translationSentence, platform::VARIANT* trgWordsArray_Start,
      platform::VARIANT* trgWordsArray_Length, platform::VARIANT* trgWordsArray_PartOfSpeech,
      platform::VARIANT* trgWordsArray_WhichSharedWordEntry) override;

  // IAlternateWordsInfo: the older name of SimpleGenerateChosenInflection.
  platform::HRESULT GenerateChosenInflection(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, int32_t idx, platform::BSTR* resultTrgText, uint32_t* resultSrcPOS,
      uint32_t* resultTrgPOS, uint32_t* resultDictWordLen, uint32_t* resultDictID) override;

private:
  ~AlternateWordsInfoObject() override = default;

  // The candidate at idx taken as unsigned, or null when there is none.
  const AlternateWordCandidate* CandidateAt(int32_t idx) const;
  uint32_t DictionaryIDOf(const AlternateWordCandidate& candidate) const;

  // Destroyed in the reverse order: the server's count goes first, then the alternatives, then
  // the preferences.
  platform::ComPtr<platform::IDispatch> preferences_;
  AlternateWords words_;
  ServerLockHolder serverLock_;
};
