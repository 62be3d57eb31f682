// The lookup result for an entry found in a user dictionary: the compiled-dictionary view with its
// learning data, and in addition the entry's user-dictionary fields, read-only, from a snapshot
// of its record taken when the object was made.
#pragma once

#include "browsing/entries/DictionaryBrowsingSingleEntry.h"
#include "platform/ComPtr.h"

class UDBrowsingAndEditingInterface_;

// Every setter answers E_FAIL. Getters answer from the inner entry (E_NOINTERFACE while there is
// none), except the learning data and the array-valued inflections, which are the base's.
class UD_DictionaryBrowsingSingleEntry final
    : public My_IDispatchImpl<IDictionaryLookupResultEntry_UDEntry_ES>,
      public DictionaryBrowsingSingleEntry {
public:
  // The fine POS is the one that holds the paraphrase.
  UD_DictionaryBrowsingSingleEntry(const LookupPreferences& preferences, Paraphrase_EX paraphrase,
                                   uint32_t formCode, uint16_t dictionaryNumber);

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  // Takes a reference to the entry, releasing the previous one.
  void SetInnerEntry(platform::IDispatch* entry);
  platform::IDispatch* AsDispatch() {
    return static_cast<IDictionaryLookupResultEntry_UDEntry_ES*>(this);
  }

  // Both entry interfaces.
  platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* pos) override;
  platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* subPOS) override;
  platform::HRESULT get_SourceInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT get_SourceGender(platform::BSTR* srcGender) override;
  platform::HRESULT get_SourceDialect(platform::BSTR* srcDialect) override;
  platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* pos) override;
  platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* trgSubPOS) override;
  platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT get_TranslationGender(platform::BSTR* trgGender) override;
  platform::HRESULT get_TranslationDialect(platform::BSTR* trgDialect) override;
  platform::HRESULT get_SemanticSlot(platform::BSTR slotName,
                                     platform::VARIANT* semanticAtoms) override;
  platform::HRESULT get_MiscelaneousAttribute(platform::BSTR attributeName,
                                              platform::BSTR* attributeValue) override;

  // IDictionaryLookupResultEntry_UDEntry and _ES.
  platform::HRESULT Clone(platform::IDispatch** result) override;
  platform::HRESULT put_SourcePartOfSpeech(platform::BSTR) override;
  platform::HRESULT put_SourceSubPartOfSpeech(platform::BSTR) override;
  platform::HRESULT get_SourceInflection(platform::BSTR inflection, platform::BSTR* text) override;
  platform::HRESULT put_SourceInflection(platform::BSTR, platform::BSTR) override;
  platform::HRESULT put_SourceInflectionPattern(platform::BSTR) override;
  platform::HRESULT put_SourceGender(platform::BSTR) override;
  platform::HRESULT put_SourceDialect(platform::BSTR) override;
  platform::HRESULT put_TranslationPartOfSpeech(platform::BSTR) override;
  platform::HRESULT put_TranslationSubPartOfSpeech(platform::BSTR) override;
  // "Verb Base Form" from the inner entry; any other name as the base's array-valued form.
  platform::HRESULT get_TranslationInflection(platform::BSTR inflection,
                                              platform::BSTR* text) override;
  platform::HRESULT put_TranslationInflection(platform::BSTR, platform::BSTR) override;
  platform::HRESULT put_TranslationInflectionPattern(platform::BSTR) override;
  platform::HRESULT put_TranslationGender(platform::BSTR) override;
  platform::HRESULT put_TranslationDialect(platform::BSTR) override;
  platform::HRESULT put_SemanticSlot(platform::BSTR, platform::VARIANT) override;
  platform::HRESULT put_MiscelaneousAttribute(platform::BSTR, platform::BSTR) override;
  platform::HRESULT get_PreferredPOS(int32_t* preferredPOS) override;
  platform::HRESULT put_PreferredPOS(int32_t) override;
  platform::HRESULT get_Preposition(uint32_t i, platform::BSTR* text) override;
  platform::HRESULT put_Preposition(uint32_t, platform::BSTR) override;
  platform::HRESULT get_AdjectivePlacement(platform::BSTR* text) override;
  platform::HRESULT put_AdjectivePlacement(platform::BSTR) override;
  platform::HRESULT get_AdjectiveToBeType(platform::BSTR* text) override;
  platform::HRESULT put_AdjectiveToBeType(platform::BSTR) override;

  // The base interface's array-valued forms stay the base's.
  using DictionaryBrowsingSingleEntry::get_TranslationInflection;
  using DictionaryBrowsingSingleEntry::get_SourceInflection;

private:
  ~UD_DictionaryBrowsingSingleEntry() override;

  platform::ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> inner_;
};

// The lookup result of a user-dictionary hit in one gender: the object filled from the record
// behind the paraphrase. Throws (int32_t) E_FAIL when the record is no IUDEntryGroup and what
// the conversion throws; nothing half-made is returned.
platform::ComPtr<platform::IDispatch> MakeUDLookupResultEntry(const LookupPreferences& preferences,
                                                              const Paraphrase_EX& paraphrase,
                                                              uint32_t formCode,
                                                              uint16_t dictionaryNumber,
                                                              UDBrowsingAndEditingInterface_& user);
