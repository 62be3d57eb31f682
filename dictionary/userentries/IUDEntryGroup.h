// One user-dictionary entry as the automation interface that user dictionaries, browsing and the
// category lookup read it through.
#pragma once

#include <cstdint>

#include "platform/Bstr.h"
#include "platform/Com.h"

inline constexpr platform::IID IID_IUDEntryGroup =
    platform::MakeGuid("D415E777-7AFF-474B-B1AE-6E385B40B1F3");

// Members in virtual-table order (after IDispatch's). Indexes and values out of range answer
// E_FAIL, a null out pointer E_POINTER; texts come back as new BSTRs. Parts of speech: 1
// adjective, 2 adverb, 3 noun, 4 verb, 5 conjunction, 6 preposition, 7 prepositional phrase.
// Verb types 0 to 9, preposition types (SubTypeB) and adjective types 0 to 2. Source
// inflections 0 to 4: for nouns singular and plural; for verbs base, past, past participle, third
// person singular, gerund.
struct IUDEntryGroup : platform::IDispatch {
  virtual platform::HRESULT Clone(IUDEntryGroup** copy) = 0;
  // S_OK when other is the same entry, S_FALSE otherwise.
  virtual platform::HRESULT IsSameEntry(platform::IUnknown* other) = 0;
  // S_OK when valid, S_FALSE when not; failures are reported to errorInterface.
  virtual platform::HRESULT Validate(platform::IDispatch* errorInterface,
                                     platform::IDispatch* entry) = 0;
  virtual platform::HRESULT get_POS(int32_t* pos) = 0;
  virtual platform::HRESULT put_POS(int32_t pos) = 0;
  virtual platform::HRESULT get_SourceInflectionCount(int32_t* count) = 0;
  virtual platform::HRESULT SourceInflectionCountForPOS(int32_t pos, int32_t* count) = 0;
  virtual platform::HRESULT get_SourceInflection(int32_t index, platform::BSTR* text) = 0;
  virtual platform::HRESULT put_SourceInflection(int32_t index, platform::BSTR text) = 0;
  virtual platform::HRESULT get_LearningCount(int32_t index, int32_t* count) = 0;
  virtual platform::HRESULT put_LearningCount(int32_t index, int32_t count) = 0;
  virtual platform::HRESULT get_LearningFlags(int32_t index, int32_t* flags) = 0;
  virtual platform::HRESULT put_LearningFlags(int32_t index, int32_t flags) = 0;
  virtual platform::HRESULT get_TextA(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_TextA(platform::BSTR text) = 0;
  virtual platform::HRESULT get_VerbType(int32_t* verbType) = 0;
  virtual platform::HRESULT put_VerbType(int32_t verbType) = 0;
  virtual platform::HRESULT get_SubTypeB(int32_t* subType) = 0;
  virtual platform::HRESULT put_SubTypeB(int32_t subType) = 0;
  virtual platform::HRESULT get_AdjectiveType(int32_t* adjectiveType) = 0;
  virtual platform::HRESULT put_AdjectiveType(int32_t adjectiveType) = 0;
  virtual platform::HRESULT get_AdjectivePlacement(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_AdjectivePlacement(platform::BSTR text) = 0;
  virtual platform::HRESULT get_AdjectiveToBeType(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_AdjectiveToBeType(platform::BSTR text) = 0;
  virtual platform::HRESULT get_Headword(platform::BSTR* text) = 0;
  virtual platform::HRESULT get_HeadwordIndex(int32_t* index) = 0;
  virtual platform::HRESULT get_TextB(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_TextB(platform::BSTR text) = 0;
  // The first argument is ignored; the text is always empty.
  virtual platform::HRESULT get_ReservedText(int32_t ignored, platform::BSTR* text) = 0;
  // Stores nothing.
  virtual platform::HRESULT put_ReservedText(int32_t ignored, platform::BSTR text) = 0;
  virtual platform::HRESULT get_Preposition(int32_t index, platform::BSTR* text) = 0;
  virtual platform::HRESULT put_Preposition(int32_t index, platform::BSTR text) = 0;
  virtual platform::HRESULT get_CodeC(int32_t* code) = 0;
  virtual platform::HRESULT put_CodeC(int32_t code) = 0;
  virtual platform::HRESULT get_SemanticSlot(int32_t index, platform::BSTR* text) = 0;
  virtual platform::HRESULT put_SemanticSlot(int32_t index, platform::BSTR text) = 0;
  virtual platform::HRESULT get_TextC(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_TextC(platform::BSTR text) = 0;
  virtual platform::HRESULT get_TextD(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_TextD(platform::BSTR text) = 0;

 protected:
  ~IUDEntryGroup() = default;
};
