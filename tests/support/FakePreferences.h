// A preferences object for tests: values in a map, failures injected per name, and a choice of
// which preferences interfaces it answers. Used by the core and dictionary tests.
#pragma once

#include "support/FakeDispatchObject.h"

#include "core/preferences/ITranslationPreferences.h"
#include "platform/SafeArray.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

// Keeps preferences as texts in a map and serves them through two versions of the preferences
// interface. Reads from either version end in Lookup, which tries the injected failures before the
// stored values, and writes from either end in put_Preference, so a value set through one version
// can be read through the other. The choice given to the constructor affects just what
// QueryInterface hands out, not how the methods behave. Tests may fill the public fields directly
// and afterwards inspect the counters and the list of written names.
class FakePreferences final
    : public FakeDispatchObject<FakePreferences, ITranslationPreferences2, ITranslationPreferences> {
public:
  // Lets a test steer a client to one version: with OnlyVersion1, a query for
  // ITranslationPreferences2 gets E_NOINTERFACE while one for ITranslationPreferences succeeds.
  enum class Answers { Both, OnlyVersion2, OnlyVersion1, Neither };

  // Starts with one reference, which the creator owns.
  explicit FakePreferences(Answers answers) : answers_(answers) {}

  // Keys are compared exactly, so case matters. The map's sorted order is also the order in which
  // both tag listings report the names.
  std::map<std::u16string, std::u16string> values;
  // Consulted by reads alone; writing or clearing a name listed here still succeeds. A name may
  // fail without having an entry in values.
  std::map<std::u16string, platform::HRESULT> failures;  // answered instead of the value
  // What the Is...DictionaryName methods answer.
  platform::HRESULT nameQueryResult = platform::S_OK;
  // Stored in the caller's variable even when nameQueryResult is a failure.
  int32_t nameQueryAnswer = 0;
  std::u16string lastNameAsked;
  // A name written twice appears twice. Clearing a preference, or filling values directly, adds
  // nothing here.
  std::vector<std::u16string> writes;  // the names written, in order
  int reads2 = 0;  // reads through ITranslationPreferences2
  int reads1 = 0;  // reads through ITranslationPreferences

  // Both interfaces bring their own IUnknown base, so the cast must name one of them. Going
  // through the same one each time keeps the object's COM identity stable. No reference is added.
  platform::IUnknown* AsUnknown() { return static_cast<ITranslationPreferences2*>(this); }

  // IUnknown, for both interfaces.
  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    const bool answers2 = answers_ == Answers::Both || answers_ == Answers::OnlyVersion2;
    const bool answers1 = answers_ == Answers::Both || answers_ == Answers::OnlyVersion1;
    // IUnknown is answered under each choice, so even a Neither object can be passed around and
    // queried. Ids outside these three, IDispatch included, are refused.
    if (iid == platform::IID_IUnknown) {
      *object = AsUnknown();
    } else if (iid == IID_ITranslationPreferences2 && answers2) {
      *object = static_cast<ITranslationPreferences2*>(this);
    } else if (iid == IID_ITranslationPreferences && answers1) {
      *object = static_cast<ITranslationPreferences*>(this);
    } else {
      return platform::E_NOINTERFACE;
    }
    // This reference belongs to the caller; both interfaces share the one count.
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

  // ITranslationPreferences2.
  platform::HRESULT get_Preference(platform::BSTR prefName, platform::BSTR* prefValue) override {
    // Counted before the lookup, so reads that fail are included.
    ++reads2;
    return Lookup(prefName, prefValue);
  }
  // Adds the name or replaces its value. Writing the same name twice leaves two items in writes
  // but one in values.
  platform::HRESULT put_Preference(platform::BSTR prefName, platform::BSTR value) override {
    writes.push_back(platform::BstrToString(prefName));
    values[platform::BstrToString(prefName)] = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT ClearPreference(platform::BSTR prefName) override {
    // Erasing an absent name does nothing, so clearing it again still reports success.
    values.erase(platform::BstrToString(prefName));
    return platform::S_OK;
  }
  platform::HRESULT ClearAllPreferences() override {
    values.clear();
    return platform::S_OK;
  }
  // The tags in map order, as an array of texts from 0, as a client's object lists them.
  platform::HRESULT get_PreferenceTags(platform::VARIANT* tags) override {
    platform::SAFEARRAY* array =
        platform::SafeArrayCreateVector(platform::VT_BSTR, 0, static_cast<uint32_t>(values.size()));
    int32_t index = 0;
    for (const auto& pair : values) {
      platform::BSTR tag =
          platform::SysAllocStringLen(pair.first.data(), static_cast<uint32_t>(pair.first.size()));
      // The array stores its own copy of the string, which is why the tag is freed right after.
      // With the names "A" and "B", they land at indexes 0 and 1.
      platform::SafeArrayPutElement(array, &index, platform::VT_BSTR, &tag);
      platform::SysFreeString(tag);
      ++index;
    }
    // Initialising does not release earlier contents, so the caller must pass a VARIANT that owns
    // nothing. The array then belongs to the caller, who frees it by clearing the VARIANT.
    platform::VariantInit(tags);
    tags->vt = platform::VT_ARRAY | platform::VT_BSTR;
    tags->parray = array;
    return platform::S_OK;
  }
  platform::HRESULT get_ChangeCount(uint32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT IncrementChangeCount() override { return platform::E_NOTIMPL; }
  platform::HRESULT Clone(platform::IDispatch**) override { return platform::E_NOTIMPL; }
  platform::HRESULT MergeInPreferences(platform::IDispatch*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT Validate(platform::IDispatch*) override { return platform::E_NOTIMPL; }
  platform::HRESULT ValidateDictionary(platform::BSTR, platform::IDispatch*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT get_DictionarySuffixes(platform::VARIANT*) override {
    return platform::E_NOTIMPL;
  }
  // The four name questions share one configured answer. The fake does not classify names, nor
  // does it record which of the four methods was called.
  platform::HRESULT IsSystemDictionaryName(platform::BSTR name, int32_t* valid) override {
    return AnswerName(name, valid);
  }
  platform::HRESULT IsTechnicalDictionaryName(platform::BSTR name, int32_t* valid) override {
    return AnswerName(name, valid);
  }
  platform::HRESULT IsUserDictionaryName(platform::BSTR name, int32_t* valid) override {
    return AnswerName(name, valid);
  }
  platform::HRESULT IsTMADictionaryName(platform::BSTR name, int32_t* valid) override {
    return AnswerName(name, valid);
  }

  // ITranslationPreferences.
  platform::HRESULT GetPreference(platform::BSTR prefName, platform::BSTR* prefValue) override {
    // Kept apart from reads2 so that a test can tell which interface the client chose.
    ++reads1;
    return Lookup(prefName, prefValue);
  }
  platform::HRESULT SetPreference(platform::BSTR prefName, platform::BSTR prefValue) override {
    // Sharing the other version's write means this one is recorded in writes too.
    return put_Preference(prefName, prefValue);
  }
  // The tags in map order; E_INVALIDARG past the end.
  platform::HRESULT GetIthPreferenceTag(int32_t index, platform::BSTR* prefName) override {
    *prefName = nullptr;
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // three values, index 2 is the last accepted and 3 is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return platform::E_INVALIDARG;
    const std::u16string& tag = std::next(values.begin(), index)->first;
    *prefName = platform::SysAllocStringLen(tag.data(), static_cast<uint32_t>(tag.size()));
    return platform::S_OK;
  }
  platform::HRESULT GetChangeCount(int32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT Clone(platform::IUnknown**) override { return platform::E_NOTIMPL; }
  platform::HRESULT MergeInPreferences(platform::IUnknown*) override { return platform::E_NOTIMPL; }
  platform::HRESULT Validate(platform::IUnknown*) override { return platform::E_NOTIMPL; }
  platform::HRESULT ValidateDictionary(platform::BSTR, platform::IUnknown*) override {
    return platform::E_NOTIMPL;
  }

private:
  // Private, so that the object cannot be put on the stack or deleted directly. The base is a
  // friend because its Release performs the delete.
  ~FakePreferences() = default;
  friend FakeDispatchObject;

  // The result is null unless a value is found. An injected failure wins even when the name has a
  // value, and a name in neither map gives E_INVALIDARG. A stored empty text still counts as found
  // and returns S_OK, which keeps "set to nothing" apart from "not set".
  platform::HRESULT Lookup(platform::BSTR prefName, platform::BSTR* prefValue) {
    *prefValue = nullptr;
    const std::u16string name = platform::BstrToString(prefName);
    if (const auto failure = failures.find(name); failure != failures.end()) return failure->second;
    const auto found = values.find(name);
    if (found == values.end()) return platform::E_INVALIDARG;
    *prefValue = platform::SysAllocStringLen(found->second.data(),
                                             static_cast<uint32_t>(found->second.size()));
    return platform::S_OK;
  }

  // Records the name first, so lastNameAsked is up to date even when the configured result is a
  // failure.
  platform::HRESULT AnswerName(platform::BSTR name, int32_t* valid) {
    lastNameAsked = platform::BstrToString(name);
    *valid = nameQueryAnswer;
    return nameQueryResult;
  }

  // Set by the constructor alone, so what an object answers stays the same throughout its life, as
  // COM expects of QueryInterface.
  Answers answers_;
};
