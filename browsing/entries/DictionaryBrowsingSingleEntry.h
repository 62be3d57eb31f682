// The lookup result for one translation of one fine part of speech of a compiled-dictionary
// entry, in one gender: a read-only view computed on demand, with the learning count of the pair.
#pragma once

#include "browsing/lookup/LookupPreferences.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "platform/AtomicCount.h"
#include "platform/CriticalSection.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/My_IDispatchImpl.h"

#include <cstdint>
#include <string>
#include <vector>

// Made with new (reference count 0) and freed when the last reference goes. Holds the entry's
// handles and a counted handle of the entry's own dictionary: entries borrow their dictionary,
// and a result outlives the search thread and the dictionary handles it looked the entry up
// through, so the result keeps the dictionary alive itself (one count per kept result, none per
// lookup hit). Form code bit 0 is the gender (1 feminine); bit 1 is always clear.
class DictionaryBrowsingSingleEntry
    : public My_IDispatchImpl<IDictionaryLookupResultEntry>,
      public My_IDispatchImpl<IDictionaryLookupResultEntry_LearningData> {
public:
  DictionaryBrowsingSingleEntry(const LookupPreferences& preferences, FinePOS_EX finePOS,
                                Paraphrase_EX paraphrase, uint32_t formCode,
                                uint16_t dictionaryNumber);
  DictionaryBrowsingSingleEntry(const DictionaryBrowsingSingleEntry&) = delete;
  DictionaryBrowsingSingleEntry& operator=(const DictionaryBrowsingSingleEntry&) = delete;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  IDictionaryLookupResultEntry* AsEntry() { return this; }

  // IDictionaryLookupResultEntry.
  platform::HRESULT get_dictionaryName(platform::BSTR* dictionaryName) override;
  platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* srcPOS) override;
  platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* srcSubPOS) override;
  platform::HRESULT get_SourceInflection(platform::BSTR inflection, platform::VARIANT* text) override;
  platform::HRESULT get_SourceInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT get_SourceGender(platform::BSTR* srcGender) override;
  platform::HRESULT get_SourceDialect(platform::BSTR* srcDialect) override;
  platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* trgPOS) override;
  platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* trgSubPOS) override;
  platform::HRESULT get_TranslationInflection(platform::BSTR inflection,
                                              platform::VARIANT* text) override;
  platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT get_TranslationGender(platform::BSTR* trgGender) override;
  platform::HRESULT get_TranslationDialect(platform::BSTR* trgDialect) override;
  platform::HRESULT get_SemanticSlot(platform::BSTR slotName, platform::VARIANT* semanticAtoms) override;
  platform::HRESULT get_MiscelaneousAttribute(platform::BSTR attributeName,
                                              platform::BSTR* attributeValue) override;

  // IDictionaryLookupResultEntry_LearningData. Without an available learning interface the
  // getters read the dictionary data only and put and reset change nothing; all S_OK.
  platform::HRESULT get_DefaultLearningCount(platform::BSTR inflectionName, float* count) override;
  platform::HRESULT get_LearningCount(platform::BSTR inflectionName, float* count) override;
  platform::HRESULT put_LearningCount(platform::BSTR inflectionName, float value) override;
  platform::HRESULT ResetLearningCount(platform::BSTR inflectionName) override;

protected:
  virtual ~DictionaryBrowsingSingleEntry();

  // The translation text that TranslationInflection gives for the name (code page 1252 widened).
  std::u16string TranslationTextFor(const std::u16string& inflectionName) const;
  std::u16string POSName() const;

  const Paraphrase_EX& Paraphrase() const { return paraphrase_; }

private:
  FinePOS_EX LearningFinePOS(const std::u16string& inflectionName) const;
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* LearningOf(const FinePOS_EX& finePOS) const;
  platform::HRESULT Broadcast();

  platform::AtomicCount references_{0};
  platform::CriticalSection objectLock_;  // guards preferences_ while it is made unique
  LookupPreferences preferences_;
  Dictionary_EX dictionary_;  // before the entry's handles, so it dies after them
  FinePOS_EX finePOS_;
  Paraphrase_EX paraphrase_;
  uint32_t formCode_;
  uint16_t dictionaryNumber_;
};

// The result objects of one matching (fine POS, paraphrase) pair of a dictionary: one for a
// masculine and one for a feminine translation as the paraphrase's form codes call for,
// masculine first; user-dictionary entries when the dictionary is a user dictionary. Each pointer
// holds one reference, none is null. Throws what making an object throws (the objects already
// made are released).
std::vector<platform::ComPtr<platform::IDispatch>> MakeLookupResultEntries(
    const LookupPreferences& preferences, const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
    const Dictionary_EX& dictionary);
