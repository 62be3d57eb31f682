// A user-dictionary entry for tests: the choices and source forms in plain fields, failures
// injected per getter, and the counts of the reads. Used by the dictionary tests.
#pragma once

#include "support/FakeDispatchObject.h"

#include <array>
#include <map>
#include <string>

#include "dictionary/userentries/IUDEntryGroup.h"

// Plays back an entry from fields that the test fills in directly. The four numeric getters share
// the helper Answer, while get_SourceInflection follows the same steps itself because it takes an
// index and returns text. Both paths count the call first and then look for an injected failure,
// so a failing read is still counted. The remaining entry methods answer E_NOTIMPL, so a client
// that starts to depend on one sees a failure instead of an invented value.
class FakeUDEntryGroup final : public FakeDispatchObject<FakeUDEntryGroup, IUDEntryGroup> {
 public:
  // Starts with one reference, which the creator owns.
  FakeUDEntryGroup() = default;

  // The numeric fields are changed by assignment, since the matching put methods answer E_NOTIMPL
  // and leave them as they were.
  int32_t pos = 0;
  int32_t verbType = 0;
  int32_t subTypeB = 0;
  int32_t adjectiveType = 0;
  // The size matches the index limit of 4 written out in get_SourceInflection; the two must change
  // together.
  std::array<std::u16string, 5> sourceForms;
  // Getter name ("get_POS", "get_SourceInflection", ...) to the failure it answers instead.
  std::map<std::string, platform::HRESULT> failures;
  // Getter name to the number of calls.
  std::map<std::string, int> reads;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    // The three accepted ids share one pointer, as the object has a single interface. A refused id
    // leaves the caller's pointer null and the count unchanged.
    if (iid != platform::IID_IUnknown && iid != platform::IID_IDispatch && iid != IID_IUDEntryGroup)
      return platform::E_NOINTERFACE;
    *object = static_cast<IUDEntryGroup*>(this);
    // Counts the reference the caller now holds and must release.
    AddRef();
    return platform::S_OK;
  }
  platform::HRESULT GetIDsOfNames(const platform::IID&, char16_t**, uint32_t, platform::LCID,
                                  platform::DISPID*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT Invoke(platform::DISPID, const platform::IID&, platform::LCID, uint16_t,
                           platform::DISPPARAMS*, platform::VARIANT*, platform::EXCEPINFO*,
                           uint32_t*) override {
    return platform::E_NOTIMPL;
  }

  // The getters the category lookup reads.
  platform::HRESULT get_POS(int32_t* value) override { return Answer("get_POS", pos, value); }
  // The text passed to Answer is the key for both failures and reads, so it must match what the
  // tests write, letter for letter.
  platform::HRESULT get_VerbType(int32_t* value) override {
    return Answer("get_VerbType", verbType, value);
  }
  platform::HRESULT get_SubTypeB(int32_t* value) override {
    return Answer("get_SubTypeB", subTypeB, value);
  }
  platform::HRESULT get_AdjectiveType(int32_t* value) override {
    return Answer("get_AdjectiveType", adjectiveType, value);
  }
  // Checks run in a fixed order: injected failure, index, pointer. Index 5 with a null pointer
  // gives E_FAIL, while index 4 with a null pointer gives E_POINTER.
  platform::HRESULT get_SourceInflection(int32_t index, platform::BSTR* text) override {
    // The first call creates the counter at zero and raises it to 1. A getter that was not called
    // has no key in the map.
    ++reads["get_SourceInflection"];
    // Uses find because operator[] would insert an entry holding zero, which is S_OK, and later
    // calls would then return early without a text.
    if (const auto failure = failures.find("get_SourceInflection"); failure != failures.end())
      return failure->second;
    if (index < 0 || index > 4) return platform::E_FAIL;  // the range before the pointer
    if (text == nullptr) return platform::E_POINTER;
    // The range check above makes this cast and access valid. A form the test left unset is
    // returned as an empty string with S_OK, not as a failure. The caller frees the allocated
    // copy.
    const std::u16string& form = sourceForms[static_cast<std::size_t>(index)];
    *text = platform::SysAllocStringLen(form.data(), static_cast<uint32_t>(form.size()));
    return platform::S_OK;
  }

  // Not read by the code under test.
  platform::HRESULT Clone(IUDEntryGroup**) override { return platform::E_NOTIMPL; }
  // Calls to the methods from here down are not counted in reads, and their output arguments are
  // left untouched.
  platform::HRESULT IsSameEntry(platform::IUnknown*) override { return platform::E_NOTIMPL; }
  platform::HRESULT Validate(platform::IDispatch*, platform::IDispatch*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT put_POS(int32_t) override { return platform::E_NOTIMPL; }
  // The number of forms is not reported, although five are stored; a client reaches them by index.
  platform::HRESULT get_SourceInflectionCount(int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT SourceInflectionCountForPOS(int32_t, int32_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT put_SourceInflection(int32_t, platform::BSTR) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT get_LearningCount(int32_t, int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_LearningCount(int32_t, int32_t) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_LearningFlags(int32_t, int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_LearningFlags(int32_t, int32_t) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_TextA(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_TextA(platform::BSTR) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_VerbType(int32_t) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_SubTypeB(int32_t) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_AdjectiveType(int32_t) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_AdjectivePlacement(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_AdjectivePlacement(platform::BSTR) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_AdjectiveToBeType(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_AdjectiveToBeType(platform::BSTR) override { return platform::E_NOTIMPL; }
  // Not derived from sourceForms: filling in the forms does not give the fake a headword.
  platform::HRESULT get_Headword(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_HeadwordIndex(int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_TextB(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_TextB(platform::BSTR) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_ReservedText(int32_t, platform::BSTR*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT put_ReservedText(int32_t, platform::BSTR) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT get_Preposition(int32_t, platform::BSTR*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT put_Preposition(int32_t, platform::BSTR) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT get_CodeC(int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_CodeC(int32_t) override { return platform::E_NOTIMPL; }
  // Slots have no backing field here, so a test cannot supply them by assignment as it does the
  // source forms.
  platform::HRESULT get_SemanticSlot(int32_t, platform::BSTR*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT put_SemanticSlot(int32_t, platform::BSTR) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT get_TextC(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_TextC(platform::BSTR) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_TextD(platform::BSTR*) override { return platform::E_NOTIMPL; }
  platform::HRESULT put_TextD(platform::BSTR) override { return platform::E_NOTIMPL; }

 private:
  // Keeps the object on the heap under its reference count: outside code can neither delete it nor
  // declare it as a local. The friend declaration lets the base's Release destroy it.
  ~FakeUDEntryGroup() = default;
  friend FakeDispatchObject;

  // Writes to the caller's variable only on success. With failures["get_POS"] set to E_FAIL, two
  // calls to get_POS both return E_FAIL, leave the variable alone and bring reads["get_POS"] to 2.
  // The injected failure comes before the null check, so it is returned for a null pointer too.
  platform::HRESULT Answer(const char* getter, int32_t field, int32_t* value) {
    ++reads[getter];
    if (const auto failure = failures.find(getter); failure != failures.end())
      return failure->second;
    if (value == nullptr) return platform::E_POINTER;
    *value = field;
    return platform::S_OK;
  }

};
