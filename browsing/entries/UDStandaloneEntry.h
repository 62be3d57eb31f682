// The editable, free-standing user-dictionary entry: field values only, with no link to any
// dictionary or file. Clients fill one for editing; the lookup keeps one per user-dictionary hit.
#pragma once

#include "platform/ComObject.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/My_IDispatchImpl.h"

#include <map>
#include <span>
#include <string>
#include <vector>

// Setters store texts unchanged (checking is validation's job). Every field is read and written
// under the object's lock, so calls from several threads see whole values.
class UDStandaloneEntry final
    : public platform::ComObject<UDStandaloneEntry,
                                 My_IDispatchImpl<IDictionaryLookupResultEntry_UDEntry_ES>,
                                 My_IDispatchImpl<IDictionaryLookupResultEntry_LearningData>> {
public:
  static std::span<const platform::InterfaceMapEntry<UDStandaloneEntry>> InterfaceMap();

  UDStandaloneEntry() = default;

  // IDictionaryLookupResultEntry_UDEntry.
  platform::HRESULT Clone(platform::IDispatch** result) override;
  platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* pos) override;
  platform::HRESULT put_SourcePartOfSpeech(platform::BSTR value) override;
  platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* subPOS) override;
  platform::HRESULT put_SourceSubPartOfSpeech(platform::BSTR value) override;
  platform::HRESULT get_SourceInflection(platform::BSTR inflection, platform::BSTR* text) override;
  platform::HRESULT put_SourceInflection(platform::BSTR inflection, platform::BSTR value) override;
  platform::HRESULT get_SourceInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT put_SourceInflectionPattern(platform::BSTR value) override;
  platform::HRESULT get_SourceGender(platform::BSTR* srcGender) override;
  platform::HRESULT put_SourceGender(platform::BSTR value) override;
  platform::HRESULT get_SourceDialect(platform::BSTR* srcDialect) override;
  platform::HRESULT put_SourceDialect(platform::BSTR value) override;
  platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* pos) override;
  platform::HRESULT put_TranslationPartOfSpeech(platform::BSTR value) override;
  platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* trgSubPOS) override;
  platform::HRESULT put_TranslationSubPartOfSpeech(platform::BSTR value) override;
  platform::HRESULT get_TranslationInflection(platform::BSTR inflection,
                                              platform::BSTR* text) override;
  platform::HRESULT put_TranslationInflection(platform::BSTR inflection,
                                              platform::BSTR value) override;
  platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* patternName) override;
  platform::HRESULT put_TranslationInflectionPattern(platform::BSTR value) override;
  platform::HRESULT get_TranslationGender(platform::BSTR* trgGender) override;
  platform::HRESULT put_TranslationGender(platform::BSTR value) override;
  platform::HRESULT get_TranslationDialect(platform::BSTR* trgDialect) override;
  platform::HRESULT put_TranslationDialect(platform::BSTR value) override;
  platform::HRESULT get_SemanticSlot(platform::BSTR slotName,
                                     platform::VARIANT* semanticAtoms) override;
  platform::HRESULT put_SemanticSlot(platform::BSTR slotName, platform::VARIANT value) override;
  platform::HRESULT get_MiscelaneousAttribute(platform::BSTR attributeName,
                                              platform::BSTR* attributeValue) override;
  platform::HRESULT put_MiscelaneousAttribute(platform::BSTR attributeName,
                                              platform::BSTR value) override;
  platform::HRESULT get_PreferredPOS(int32_t* preferredPOS) override;
  platform::HRESULT put_PreferredPOS(int32_t value) override;
  // IDictionaryLookupResultEntry_UDEntry_ES.
  platform::HRESULT get_Preposition(uint32_t i, platform::BSTR* text) override;
  platform::HRESULT put_Preposition(uint32_t i, platform::BSTR value) override;
  platform::HRESULT get_AdjectivePlacement(platform::BSTR* text) override;
  platform::HRESULT put_AdjectivePlacement(platform::BSTR value) override;
  platform::HRESULT get_AdjectiveToBeType(platform::BSTR* text) override;
  platform::HRESULT put_AdjectiveToBeType(platform::BSTR value) override;
  // IDictionaryLookupResultEntry_LearningData: counts kept per inflection name, 0.0 by default.
  platform::HRESULT get_DefaultLearningCount(platform::BSTR inflectionName, float* count) override;
  platform::HRESULT get_LearningCount(platform::BSTR inflectionName, float* count) override;
  platform::HRESULT put_LearningCount(platform::BSTR inflectionName, float value) override;
  platform::HRESULT ResetLearningCount(platform::BSTR inflectionName) override;

private:
  platform::HRESULT GetField(const std::u16string& field, platform::BSTR* out);
  platform::HRESULT SetField(std::u16string& field, platform::BSTR value);

  std::u16string sourcePOS_;
  std::u16string sourceSubPOS_ = u"Unknown";
  std::u16string sourcePattern_ = u"Unknown";
  std::map<std::u16string, std::u16string> sourceInflections_;
  std::u16string translationPOS_ = u"Unknown";
  std::u16string translationSubPOS_;
  std::u16string translationPattern_ = u"Unknown";
  std::map<std::u16string, std::u16string> translationInflections_;
  std::u16string translationGender_;
  std::u16string adjectivePlacement_;
  std::u16string adjectiveToBeType_;
  std::map<std::u16string, std::vector<std::u16string>> semanticSlots_;
  bool preferredPOS_ = false;
  std::u16string prepositions_[2];
  std::map<std::u16string, float> learningCounts_;
};

// A new stand-alone entry (its IDispatch, one reference for the caller). With a source, filled
// from it: from an entry answering IDictionaryLookupResultEntry_UDEntry by its getters (the
// inflection names and slots of its part of speech only; no pattern, translation sub-POS or
// learning counts), or from a user-dictionary record answering IUDEntryGroup. Throws (int32_t)
// E_FAIL for a source of neither kind and passes on what copying throws; the half-made entry is
// destroyed.
platform::ComPtr<platform::IDispatch> CreateUDStandaloneEntry(platform::IDispatch* source);
