// One user-dictionary entry as a COM object: range-checked getters and setters per field of its
// record, a clone, a comparison with any other entry group, and validation that reports each
// failed rule to a client's error sink.
#pragma once

#include <span>

#include "dictionary/userentries/IUDEntryGroup.h"
#include "platform/ComObject.h"
#include "server/My_IDispatchImpl.h"
#include "userdict/UDEntryInOSS_EX.h"

// The interface is outside the type library, so late-bound calls find no member.
const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDEntryGroup>);

// Made with platform::MakeComObject from a copy of a record; takes no lock (one thread at a
// time, the caller's lock when it is shared) and touches no file.
class COM_UDEntryGroup_EJ final
    : public platform::ComObject<COM_UDEntryGroup_EJ, My_IDispatchImpl<IUDEntryGroup>> {
public:
  explicit COM_UDEntryGroup_EJ(const UDEntryInOSS_EX& record) : record_(record) {}

  static std::span<const platform::InterfaceMapEntry<COM_UDEntryGroup_EJ>> InterfaceMap();

  const UDEntryInOSS_EX& Record() const { return record_; }

  platform::HRESULT Clone(IUDEntryGroup** copy) override;
  platform::HRESULT IsSameEntry(platform::IUnknown* other) override;
  platform::HRESULT Validate(platform::IDispatch* errorInterface,
                             platform::IDispatch* entry) override;
  platform::HRESULT get_POS(int32_t* pos) override;
  platform::HRESULT put_POS(int32_t pos) override;
  platform::HRESULT get_SourceInflectionCount(int32_t* count) override;
  platform::HRESULT SourceInflectionCountForPOS(int32_t pos, int32_t* count) override;
  platform::HRESULT get_SourceInflection(int32_t index, platform::BSTR* text) override;
  platform::HRESULT put_SourceInflection(int32_t index, platform::BSTR text) override;
  platform::HRESULT get_LearningCount(int32_t index, int32_t* count) override;
  platform::HRESULT put_LearningCount(int32_t index, int32_t count) override;
  platform::HRESULT get_LearningFlags(int32_t index, int32_t* flags) override;
  platform::HRESULT put_LearningFlags(int32_t index, int32_t flags) override;
  platform::HRESULT get_TextA(platform::BSTR* text) override;
  platform::HRESULT put_TextA(platform::BSTR text) override;
  platform::HRESULT get_VerbType(int32_t* verbType) override;
  platform::HRESULT put_VerbType(int32_t verbType) override;
  platform::HRESULT get_SubTypeB(int32_t* subType) override;
  platform::HRESULT put_SubTypeB(int32_t subType) override;
  platform::HRESULT get_AdjectiveType(int32_t* adjectiveType) override;
  platform::HRESULT put_AdjectiveType(int32_t adjectiveType) override;
  platform::HRESULT get_AdjectivePlacement(platform::BSTR* text) override;
  platform::HRESULT put_AdjectivePlacement(platform::BSTR text) override;
  platform::HRESULT get_AdjectiveToBeType(platform::BSTR* text) override;
  platform::HRESULT put_AdjectiveToBeType(platform::BSTR text) override;
  platform::HRESULT get_Headword(platform::BSTR* text) override;
  platform::HRESULT get_HeadwordIndex(int32_t* index) override;
  platform::HRESULT get_TextB(platform::BSTR* text) override;
  platform::HRESULT put_TextB(platform::BSTR text) override;
  platform::HRESULT get_ReservedText(int32_t ignored, platform::BSTR* text) override;
  platform::HRESULT put_ReservedText(int32_t ignored, platform::BSTR text) override;
  platform::HRESULT get_Preposition(int32_t index, platform::BSTR* text) override;
  platform::HRESULT put_Preposition(int32_t index, platform::BSTR text) override;
  platform::HRESULT get_CodeC(int32_t* code) override;
  platform::HRESULT put_CodeC(int32_t code) override;
  platform::HRESULT get_SemanticSlot(int32_t index, platform::BSTR* text) override;
  platform::HRESULT put_SemanticSlot(int32_t index, platform::BSTR text) override;
  platform::HRESULT get_TextC(platform::BSTR* text) override;
  platform::HRESULT put_TextC(platform::BSTR text) override;
  platform::HRESULT get_TextD(platform::BSTR* text) override;
  platform::HRESULT put_TextD(platform::BSTR text) override;

private:
  UDEntryInOSS_EX record_;
};
