// An editable entry for the browsing tests: properties kept in maps, failures injected by name.
// Starts with one reference.
#pragma once

#include "support/FakeDispatchObject.h"

#include "browsing/StringArrayValue.h"
#include "platform/HResult.h"
#include "server/IDictionaryLookupResultEntry.h"

#include <map>
#include <string>
#include <vector>

// Acts as an in-memory dictionary entry whose properties a test can set and inspect directly
// through the public fields. The interface setters write into those same fields, and the getters
// hand back new BSTRs, a string-array VARIANT or a number made from them. Named inflections and
// semantic slots check failures first, so a test can make one read fail while the others go on
// working. Clone and the properties that the tests don't need answer E_NOTIMPL.
class FakeEditableEntry final
    : public FakeDispatchObject<FakeEditableEntry, IDictionaryLookupResultEntry_UDEntry> {
public:
  std::u16string sourcePOS;
  std::u16string translationPOS;
  std::map<std::u16string, std::u16string> source;
  std::map<std::u16string, std::u16string> translation;
  std::map<std::u16string, std::vector<std::u16string>> slots;
  // One map serves source inflections, translation inflections and slots alike: an HRESULT stored
  // under "Plural" is returned by both get_SourceInflection and get_TranslationInflection. The
  // setters don't consult it, so a value can still be stored under a failing name.
  std::map<std::u16string, platform::HRESULT> failures;  // by inflection or slot name
  int32_t preferredPOS = 0;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    // The three accepted IIDs are answered with the same pointer, which keeps the object's
    // identity the same whichever one a caller asks for. On refusal the output has already been
    // set to null.
    if (iid != platform::IID_IUnknown && iid != platform::IID_IDispatch &&
        iid != IID_IDictionaryLookupResultEntry_UDEntry) {
      return platform::E_NOINTERFACE;
    }
    *object = static_cast<IDictionaryLookupResultEntry_UDEntry*>(this);
    // The pointer handed out carries its own reference, which the caller gives back with Release.
    AddRef();
    return platform::S_OK;
  }

  platform::HRESULT Clone(platform::IDispatch**) override { return platform::E_NOTIMPL; }
  platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* pos) override {
    return Give(sourcePOS, pos);
  }
  platform::HRESULT put_SourcePartOfSpeech(platform::BSTR value) override {
    sourcePOS = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_SourceInflection(platform::BSTR name, platform::BSTR* text) override {
    return GiveNamed(source, name, text);
  }
  platform::HRESULT put_SourceInflection(platform::BSTR name, platform::BSTR value) override {
    source[platform::BstrToString(name)] = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* pos) override {
    return Give(translationPOS, pos);
  }
  platform::HRESULT put_TranslationPartOfSpeech(platform::BSTR value) override {
    translationPOS = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_TranslationInflection(platform::BSTR name, platform::BSTR* text) override {
    return GiveNamed(translation, name, text);
  }
  platform::HRESULT put_TranslationInflection(platform::BSTR name, platform::BSTR value) override {
    translation[platform::BstrToString(name)] = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_SemanticSlot(platform::BSTR name, platform::VARIANT* atoms) override {
    const std::u16string key = platform::BstrToString(name);
    // An injected failure returns before atoms is written, so the caller's VARIANT stays as it
    // was.
    if (const auto failure = failures.find(key); failure != failures.end()) return failure->second;
    try {
      // The index operator creates an empty list for a name that isn't there, so an unknown slot
      // reads as an empty array with S_OK. It also means that reading can add a key to slots.
      MakeBSTRArrayVariant(slots[key], atoms);
    } catch (int32_t result) {
      return result;
    }
    return platform::S_OK;
  }
  platform::HRESULT put_SemanticSlot(platform::BSTR name, platform::VARIANT value) override {
    try {
      // The right side of the assignment is evaluated first, so when the conversion throws, the
      // slot keeps its earlier list and a new name isn't added to the map. The thrown int32_t
      // becomes the returned HRESULT.
      slots[platform::BstrToString(name)] = SafeArrayOfBSTRToWStrings(value);
    } catch (int32_t result) {
      return result;
    }
    return platform::S_OK;
  }
  platform::HRESULT get_PreferredPOS(int32_t* preferred) override {
    *preferred = preferredPOS;
    return platform::S_OK;
  }
  platform::HRESULT put_PreferredPOS(int32_t value) override {
    // Kept exactly as given: 7 reads back as 7 and isn't reduced to 0 or 1.
    preferredPOS = value;
    return platform::S_OK;
  }

  // Not used by these tests.
  platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_SourceSubPartOfSpeech(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_SourceInflectionPattern(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_SourceInflectionPattern(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_SourceGender(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_SourceGender(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_SourceDialect(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_SourceDialect(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_TranslationSubPartOfSpeech(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_TranslationInflectionPattern(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_TranslationInflectionPattern(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_TranslationGender(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_TranslationGender(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_TranslationDialect(platform::BSTR*) override { return Unused(); }
  platform::HRESULT put_TranslationDialect(platform::BSTR) override { return Unused(); }
  platform::HRESULT get_MiscelaneousAttribute(platform::BSTR, platform::BSTR*) override {
    return Unused();
  }
  platform::HRESULT put_MiscelaneousAttribute(platform::BSTR, platform::BSTR) override {
    return Unused();
  }

private:
  // The destructor is private, so a test can't put the object on the stack or delete it directly;
  // the friend declaration lets the base template reach it.
  friend class FakeDispatchObject<FakeEditableEntry, IDictionaryLookupResultEntry_UDEntry>;
  ~FakeEditableEntry() = default;

  static platform::HRESULT Unused() { return platform::E_NOTIMPL; }
  static platform::HRESULT Give(const std::u16string& text, platform::BSTR* out) {
    *out = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    return platform::S_OK;
  }
  // Shared by both inflection getters. The order matters: an injected failure wins even when the
  // map holds a text under the same name.
  platform::HRESULT GiveNamed(const std::map<std::u16string, std::u16string>& texts,
                              platform::BSTR name, platform::BSTR* out) {
    const std::u16string key = platform::BstrToString(name);
    if (const auto failure = failures.find(key); failure != failures.end()) return failure->second;
    const auto found = texts.find(key);
    // A missing name gives empty text with S_OK, and find leaves the map unchanged, unlike the
    // slot getter. The temporary string lives until Give has copied it.
    return Give(found == texts.end() ? std::u16string() : found->second, out);
  }
};
