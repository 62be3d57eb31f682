// The user-dictionary lookup result: the compiled view plus read-only fields of its record.
#include "browsing/entries/UDDictionaryBrowsingSingleEntry.h"

#include "browsing/entries/CopyUDRecordToEntry.h"
#include "browsing/entries/UDStandaloneEntry.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/userentries/IUDEntryGroup.h"
#include "platform/HResult.h"
#include "server/engine/ResultLadder.h"
#include "userdict/model/UserDictionaryCapabilityInterfaces.h"

using namespace platform;

// Presents a user-dictionary hit as a lookup result with two sources behind it: the base class
// computes the learning data and the array-valued inflections, and a separate inner entry answers
// for the record's own fields. MakeUDLookupResultEntry is the path that builds one: construct,
// attach an empty inner entry, then fill that entry from the record. After that the field getters
// pass through Forward to the inner entry, while the setters refuse. No lock guards the inner
// entry here, so it has to be in place before the object is handed out.
UD_DictionaryBrowsingSingleEntry::UD_DictionaryBrowsingSingleEntry(
    const LookupPreferences& preferences, Paraphrase_EX paraphrase, uint32_t formCode,
    uint16_t dictionaryNumber)
    : DictionaryBrowsingSingleEntry(
          preferences, paraphrase.GetRep()->GetParaphraseFinePOS(paraphrase.GetIndex()),
          paraphrase, formCode, dictionaryNumber) {}

// The last Release reaches this through the base's virtual destructor. The inner entry is released
// first, while the base's dictionary handle still exists.
UD_DictionaryBrowsingSingleEntry::~UD_DictionaryBrowsingSingleEntry() = default;

HRESULT UD_DictionaryBrowsingSingleEntry::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // IUnknown and IDispatch are answered here and not by the base, so that they give the same
  // pointer as AsDispatch. COM compares objects by their IUnknown pointer, so one object must not
  // answer with two.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDictionaryLookupResultEntry_UDEntry ||
      iid == IID_IDictionaryLookupResultEntry_UDEntry_ES) {
    // Several bases lead to IUnknown; the cast picks one path. The same pointer serves the plain
    // UDEntry interface, which the _ES interface extends.
    IUnknown* found = static_cast<IDictionaryLookupResultEntry_UDEntry_ES*>(this);
    found->AddRef();
    *object = found;
    return S_OK;
  }
  // What remains, such as the learning data interface, lives in the base part of the object.
  return DictionaryBrowsingSingleEntry::QueryInterface(iid, object);
}

// Both interface families declare AddRef and Release. Sending them to the base's one counter lets
// a reference taken through one interface be released through the other.
uint32_t UD_DictionaryBrowsingSingleEntry::AddRef() { return DictionaryBrowsingSingleEntry::AddRef(); }
uint32_t UD_DictionaryBrowsingSingleEntry::Release() {
  return DictionaryBrowsingSingleEntry::Release();
}

// A null entry clears the inner one. The new reference is taken in a local first, so the old entry
// is let go only at the assignment.
void UD_DictionaryBrowsingSingleEntry::SetInnerEntry(IDispatch* entry) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> inner;
  if (entry != nullptr) QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry_ES, inner);
  inner_ = inner;
}

namespace {

// Class is deduced apart from the type of inner because a pointer such as &Inner::get_SourceGender
// has the type of the interface that declares the member, which may be a base of the _ES
// interface.
template <class Class, class... Parameters, class... Arguments>
HRESULT Forward(IDictionaryLookupResultEntry_UDEntry_ES* inner,
                HRESULT (Class::*member)(Parameters...), Arguments... arguments) {
  // Tested before the arguments are looked at, so without an inner entry even a null out pointer
  // gives E_NOINTERFACE.
  if (inner == nullptr) return E_NOINTERFACE;
  return (inner->*member)(arguments...);
}

using Inner = IDictionaryLookupResultEntry_UDEntry_ES;

}  // namespace

// This and the getters below replace the base's computed answers with the text held in the
// snapshot, so a later change to the record does not show here.
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourcePartOfSpeech(BSTR* pos) {
  return Forward(inner_.Get(), &Inner::get_SourcePartOfSpeech, pos);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourceSubPartOfSpeech(BSTR* subPOS) {
  return Forward(inner_.Get(), &Inner::get_SourceSubPartOfSpeech, subPOS);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourceInflectionPattern(BSTR* patternName) {
  return Forward(inner_.Get(), &Inner::get_SourceInflectionPattern, patternName);
}
// The inner entry made by the factory stores no source gender and no dialects, so these getters
// give "Unknown".
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourceGender(BSTR* srcGender) {
  return Forward(inner_.Get(), &Inner::get_SourceGender, srcGender);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourceDialect(BSTR* srcDialect) {
  return Forward(inner_.Get(), &Inner::get_SourceDialect, srcDialect);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationPartOfSpeech(BSTR* pos) {
  return Forward(inner_.Get(), &Inner::get_TranslationPartOfSpeech, pos);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationSubPartOfSpeech(BSTR* trgSubPOS) {
  return Forward(inner_.Get(), &Inner::get_TranslationSubPartOfSpeech, trgSubPOS);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationInflectionPattern(BSTR* patternName) {
  return Forward(inner_.Get(), &Inner::get_TranslationInflectionPattern, patternName);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationGender(BSTR* trgGender) {
  return Forward(inner_.Get(), &Inner::get_TranslationGender, trgGender);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationDialect(BSTR* trgDialect) {
  return Forward(inner_.Get(), &Inner::get_TranslationDialect, trgDialect);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) {
  return Forward(inner_.Get(), &Inner::get_SemanticSlot, slotName, semanticAtoms);
}
// The inner entry made by the factory answers E_NOTIMPL, which is passed on unchanged.
HRESULT UD_DictionaryBrowsingSingleEntry::get_MiscelaneousAttribute(BSTR attributeName,
                                                                    BSTR* attributeValue) {
  return Forward(inner_.Get(), &Inner::get_MiscelaneousAttribute, attributeName,
                              attributeValue);
}
// This is the text overload; the overload with a VARIANT stays the base's. A name the snapshot
// does not hold gives empty text and S_OK.
HRESULT UD_DictionaryBrowsingSingleEntry::get_SourceInflection(BSTR inflection, BSTR* text) {
  return Forward(inner_.Get(), &Inner::get_SourceInflection, inflection, text);
}
// The inner entry checks the index: 0 and 1 are valid, 2 gives E_INVALIDARG.
HRESULT UD_DictionaryBrowsingSingleEntry::get_Preposition(uint32_t i, BSTR* text) {
  return Forward(inner_.Get(), &Inner::get_Preposition, i, text);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_AdjectivePlacement(BSTR* text) {
  return Forward(inner_.Get(), &Inner::get_AdjectivePlacement, text);
}
HRESULT UD_DictionaryBrowsingSingleEntry::get_AdjectiveToBeType(BSTR* text) {
  return Forward(inner_.Get(), &Inner::get_AdjectiveToBeType, text);
}

HRESULT UD_DictionaryBrowsingSingleEntry::get_PreferredPOS(int32_t* preferredPOS) {
  if (preferredPOS == nullptr) return E_POINTER;
  // Read into a local so that the caller's value stays untouched on failure, and any nonzero
  // answer becomes 1.
  int32_t inner = 0;
  const HRESULT read = Forward(inner_.Get(), &Inner::get_PreferredPOS, &inner);
  if (FAILED(read)) return read;
  *preferredPOS = inner != 0 ? 1 : 0;
  return S_OK;
}

HRESULT UD_DictionaryBrowsingSingleEntry::get_TranslationInflection(BSTR inflection, BSTR* text) {
  // Needed before the branch, since the computed path below writes through the pointer itself.
  if (text == nullptr) return E_POINTER;
  const std::u16string name = BstrToString(inflection);
  if (name == u"Verb Base Form") {
    return Forward(inner_.Get(), &Inner::get_TranslationInflection, inflection, text);
  }
  // Other names are computed from the compiled entry by the base, so this text agrees with the
  // array-valued form and does not come from the snapshot.
  return RunForResult([&] {
    const std::u16string value = TranslationTextFor(name);
    *text = SysAllocStringLen(value.data(), static_cast<uint32_t>(value.size()));
    // A null BSTR would read as empty text, so a failed allocation is thrown as an HRESULT
    // instead.
    if (*text == nullptr) throw static_cast<int32_t>(E_OUTOFMEMORY);
  });
}

// The copy is a stand-alone entry whose setters work, so a caller edits the clone and not this
// result. CreateUDStandaloneEntry finds the UDEntry interface on this object and reads it through
// the getters above; Detach hands the one reference to the caller.
HRESULT UD_DictionaryBrowsingSingleEntry::Clone(IDispatch** result) {
  if (result == nullptr) return E_POINTER;
  return RunForResult([&] { *result = CreateUDStandaloneEntry(AsDispatch()).Detach(); });
}

// The entry is a snapshot of the record: it is not changed through the lookup result.
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourcePartOfSpeech(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourceSubPartOfSpeech(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourceInflection(BSTR, BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourceInflectionPattern(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourceGender(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SourceDialect(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationPartOfSpeech(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationSubPartOfSpeech(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationInflection(BSTR, BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationInflectionPattern(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationGender(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_TranslationDialect(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_SemanticSlot(BSTR, VARIANT) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_MiscelaneousAttribute(BSTR, BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_PreferredPOS(int32_t) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_Preposition(uint32_t, BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_AdjectivePlacement(BSTR) { return E_FAIL; }
HRESULT UD_DictionaryBrowsingSingleEntry::put_AdjectiveToBeType(BSTR) { return E_FAIL; }

ComPtr<IDispatch> MakeUDLookupResultEntry(const LookupPreferences& preferences,
                                          const Paraphrase_EX& paraphrase, uint32_t formCode,
                                          uint16_t dictionaryNumber,
                                          UDBrowsingAndEditingInterface_& user) {
  auto* made = new UD_DictionaryBrowsingSingleEntry(preferences, paraphrase, formCode, dictionaryNumber);
  // The object starts with a count of 0. Holding it at once means that a throw further down frees
  // it.
  const ComPtr<IDispatch> result(made->AsDispatch());
  const ComPtr<IDispatch> recordObject = user.EntryGroupOf(paraphrase);
  ComPtr<IUDEntryGroup> record;
  // Covers both a paraphrase without a record object and an object that is no IUDEntryGroup.
  if (!recordObject || FAILED(QueryInterfaceInto(recordObject.Get(), IID_IUDEntryGroup, record))) {
    throw static_cast<int32_t>(E_FAIL);
  }
  const ComPtr<IDispatch> inner = CreateUDStandaloneEntry(nullptr);
  // The copy must go into the inner entry itself, because the setters of the result answer E_FAIL.
  // Both names refer to one object, so what is filled in next is seen through the result.
  made->SetInnerEntry(inner.Get());
  CopyUDRecordToEntry(inner.Get(), record.Get());
  return result;
}
