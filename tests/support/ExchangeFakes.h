// Stand-ins for exchanging entries without a preferences object: a browsing object that gives
// the schema and new stand-alone entries, and a lookup-result view over any editable entry.
#pragma once

#include "support/FakeDispatchObject.h"

#include "browsing/DictionaryBrowsingSchema.h"
#include "browsing/StringArrayValue.h"
#include "browsing/entries/UDStandaloneEntry.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryLookupResultEntry.h"

#include <string>

// IDictionaryBrowsing (the schema) and its editing extension (NewEntry only).
class FakeExchangeBrowsing final
    : public FakeDispatchObject<FakeExchangeBrowsing, IDictionaryBrowsing_UDEditing> {
public:
  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    // One pointer serves all four ids, because the object has a single interface chain that ends
    // in the editing interface. Asking for IUnknown or for the schema interface therefore gives
    // the same address.
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch ||
        iid == IID_IDictionaryBrowsing || iid == IID_IDictionaryBrowsing_UDEditing) {
      *object = static_cast<IDictionaryBrowsing_UDEditing*>(this);
    } else {
      return platform::E_NOINTERFACE;
    }
    // The caller owns the reference added here. The unknown-id branch has returned by now, so a
    // refused query leaves the count alone and hands back null.
    AddRef();
    return platform::S_OK;
  }
  // Gives a borrowed pointer: no reference is added, so it is good for as long as the caller's own
  // reference to the fake.
  platform::IDispatch* AsDispatch() { return static_cast<IDictionaryBrowsing_UDEditing*>(this); }

  platform::HRESULT get_TranslationPreferencesObject(platform::IDispatch**) override {
    return platform::E_NOTIMPL;
  }
  // Builds a new schema object on each call, so two calls give two distinct objects. Detach hands
  // the sole reference to the caller, who must release it; without it the smart pointer would
  // release the schema on return.
  platform::HRESULT get_DictionaryBrowsingSchema(platform::IDispatch** schema) override {
    *schema = static_cast<IDictionaryBrowsingSchema*>(
        platform::MakeComObject<DictionaryBrowsingSchema>().Detach());
    return platform::S_OK;
  }
  platform::HRESULT CreateNewUserDictionary(platform::BSTR) override { return platform::E_NOTIMPL; }
  // Each call makes a fresh stand-alone entry that the fake keeps no pointer to. The reference
  // passes to the caller through Detach, as with the schema.
  platform::HRESULT NewEntry(platform::IDispatch** entry) override {
    *entry = CreateUDStandaloneEntry(nullptr).Detach();
    return platform::S_OK;
  }
  platform::HRESULT ValidateEntry(platform::IDispatch*, platform::IDispatch*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT UpdateEntry(platform::BSTR, platform::IDispatch*, platform::IDispatch*,
                                platform::IDispatch*) override {
    return platform::E_NOTIMPL;
  }
};

// Answers IDictionaryLookupResultEntry by reading an editable entry (each inflection as a
// one-element list) and forwards its editing and learning interfaces.
class FakeLookupResultView final
    : public FakeDispatchObject<FakeLookupResultView, IDictionaryLookupResultEntry> {
public:
  // The argument must answer the editable-entry interface, since the getters below go through
  // entry_ without testing it.
  explicit FakeLookupResultView(platform::IDispatch* editable) {
    platform::QueryInterfaceInto(editable, IID_IDictionaryLookupResultEntry_UDEntry, entry_);
  }

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    // The view answers these three ids itself, so that a client reading through them gets the
    // list-shaped inflections and not the entry's plain strings.
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch ||
        iid == IID_IDictionaryLookupResultEntry) {
      *object = static_cast<IDictionaryLookupResultEntry*>(this);
      AddRef();
      return platform::S_OK;
    }
    // Other ids go to the entry, which also supplies the failure for an id it does not know. A
    // pointer obtained this way belongs to the entry, so its references count there and the view
    // adds none of its own.
    return entry_->QueryInterface(iid, object);
  }

  using Entry = IDictionaryLookupResultEntry_UDEntry;
  // The view answers this one itself instead of asking the entry. The string is newly allocated
  // and the caller frees it.
  platform::HRESULT get_dictionaryName(platform::BSTR* name) override {
    *name = platform::SysAllocStringLen(u"", 0);
    return platform::S_OK;
  }
  platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* v) override { return entry_->get_SourcePartOfSpeech(v); }
  platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* v) override { return entry_->get_SourceSubPartOfSpeech(v); }
  // The entry gives one string per inflection name, while the lookup-result interface wants an
  // array in a VARIANT; List bridges the two shapes.
  platform::HRESULT get_SourceInflection(platform::BSTR name, platform::VARIANT* v) override {
    return List(&Entry::get_SourceInflection, name, v);
  }
  platform::HRESULT get_SourceInflectionPattern(platform::BSTR* v) override { return entry_->get_SourceInflectionPattern(v); }
  platform::HRESULT get_SourceGender(platform::BSTR* v) override { return entry_->get_SourceGender(v); }
  platform::HRESULT get_SourceDialect(platform::BSTR* v) override { return entry_->get_SourceDialect(v); }
  platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* v) override { return entry_->get_TranslationPartOfSpeech(v); }
  platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* v) override { return entry_->get_TranslationSubPartOfSpeech(v); }
  platform::HRESULT get_TranslationInflection(platform::BSTR name, platform::VARIANT* v) override {
    return List(&Entry::get_TranslationInflection, name, v);
  }
  platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* v) override { return entry_->get_TranslationInflectionPattern(v); }
  platform::HRESULT get_TranslationGender(platform::BSTR* v) override { return entry_->get_TranslationGender(v); }
  platform::HRESULT get_TranslationDialect(platform::BSTR* v) override { return entry_->get_TranslationDialect(v); }
  // Needs no wrapping, because the entry already answers a semantic slot as a VARIANT.
  platform::HRESULT get_SemanticSlot(platform::BSTR name, platform::VARIANT* v) override {
    return entry_->get_SemanticSlot(name, v);
  }
  platform::HRESULT get_MiscelaneousAttribute(platform::BSTR, platform::BSTR*) override {
    return platform::E_NOTIMPL;
  }

private:
  // Takes the getter as a member pointer so that source and translation inflections share one
  // conversion. If the getter yields "toy", the caller receives a string array whose single
  // element is "toy". An empty text still gives one element, not an empty array.
  platform::HRESULT List(platform::HRESULT (Entry::*get)(platform::BSTR, platform::BSTR*),
                         platform::BSTR name, platform::VARIANT* out) {
    platform::ScopedBstr text;
    const platform::HRESULT read = (entry_.Get()->*get)(name, text.Receive());
    // A failed read is passed on unchanged, before the caller's VARIANT is touched.
    if (platform::FAILED(read)) return read;
    // The text is copied out of the ScopedBstr, which frees its string when the method returns.
    const std::u16string one[] = {platform::BstrToString(text.Get())};
    MakeBSTRArrayVariant(one, out);
    return platform::S_OK;
  }

  // Holds a reference for the life of the view, so the entry stays alive even if the test releases
  // its own pointer first.
  platform::ComPtr<IDictionaryLookupResultEntry_UDEntry> entry_;
};
