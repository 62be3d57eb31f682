// The stand-alone user-dictionary entry: plain fields behind the editable entry interfaces.
#include "browsing/entries/UDStandaloneEntry.h"

#include "browsing/EntryFieldReaders.h"
#include "browsing/StringArrayValue.h"
#include "browsing/entries/CopyUDRecordToEntry.h"
#include "dictionary/userentries/IUDEntryGroup.h"
#include "platform/HResult.h"
#include "server/engine/ResultLadder.h"

#include <array>
#include <cmath>

using namespace platform;

namespace {

// Keeps an entry's values as plain text, maps and a flag, and offers them through the editable
// interfaces and the learning interface. Simple text goes through GetField and SetField; the maps
// and the flag are handled in their own methods, with stored values read and written under the
// object's lock. CreateUDStandaloneEntry makes an entry empty, as a copy of another editable
// entry, or from a user-dictionary record. Copying uses the public setters, so their checks apply
// to copied values too, and a failure travels as a thrown int32_t HRESULT.
constexpr char16_t kUnknown[] = u"Unknown";

// The caller owns the string and frees it. Empty text still gives an allocated BSTR of length 0,
// so a null result can only mean that memory ran out.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace

// Both base interfaces lead to IDispatch. The table names the editable one, the same path that
// CreateUDStandaloneEntry and Clone cast through, so the IDispatch pointer is the same either way.
std::span<const InterfaceMapEntry<UDStandaloneEntry>> UDStandaloneEntry::InterfaceMap() {
  using Editable = My_IDispatchImpl<IDictionaryLookupResultEntry_UDEntry_ES>;
  using Learning = My_IDispatchImpl<IDictionaryLookupResultEntry_LearningData>;
  // Static, because the returned span only points at it. The size is written out: a new row needs
  // the 4 raised with it.
  static constexpr std::array<InterfaceMapEntry<UDStandaloneEntry>, 4> map = {
      MapInterface<UDStandaloneEntry, Editable>(IID_IDispatch),
      MapInterface<UDStandaloneEntry, Editable>(IID_IDictionaryLookupResultEntry_UDEntry),
      MapInterface<UDStandaloneEntry, Editable>(IID_IDictionaryLookupResultEntry_UDEntry_ES),
      MapInterface<UDStandaloneEntry, Learning>(IID_IDictionaryLookupResultEntry_LearningData),
  };
  return map;
}

// The field comes by reference so that its text is first read under the lock; the lock lasts until
// the BSTR copy is made.
HRESULT UDStandaloneEntry::GetField(const std::u16string& field, BSTR* out) {
  const CriticalSectionHolder hold(ObjectLock());
  return GiveText(field, out);
}

HRESULT UDStandaloneEntry::SetField(std::u16string& field, BSTR value) {
  return RunForResult([&] {
    // Converted before the lock is taken, so a failure here leaves the old value in place. The
    // swap cannot fail, and since the local outlives the lock holder, the old text is freed after
    // the lock is released.
    std::u16string copy = BstrToString(value);
    const CriticalSectionHolder hold(ObjectLock());
    field.swap(copy);
  });
}

HRESULT UDStandaloneEntry::Clone(IDispatch** result) {
  if (result == nullptr) return E_POINTER;
  // The cast settles which of the two IDispatch bases is passed. As this object has the UDEntry
  // interface, the copy takes the editable-entry branch.
  return RunForResult([&] {
    *result = CreateUDStandaloneEntry(
                  static_cast<IDictionaryLookupResultEntry_UDEntry_ES*>(this))
                  .Detach();
  });
}

// The plain text pairs from here on take any string without checking it against a list of known
// names.
HRESULT UDStandaloneEntry::get_SourcePartOfSpeech(BSTR* pos) { return GetField(sourcePOS_, pos); }
HRESULT UDStandaloneEntry::put_SourcePartOfSpeech(BSTR value) { return SetField(sourcePOS_, value); }
HRESULT UDStandaloneEntry::get_SourceSubPartOfSpeech(BSTR* subPOS) {
  return GetField(sourceSubPOS_, subPOS);
}
HRESULT UDStandaloneEntry::put_SourceSubPartOfSpeech(BSTR value) {
  return SetField(sourceSubPOS_, value);
}
HRESULT UDStandaloneEntry::get_SourceInflectionPattern(BSTR* patternName) {
  return GetField(sourcePattern_, patternName);
}
HRESULT UDStandaloneEntry::put_SourceInflectionPattern(BSTR value) {
  return SetField(sourcePattern_, value);
}
HRESULT UDStandaloneEntry::get_TranslationPartOfSpeech(BSTR* pos) {
  return GetField(translationPOS_, pos);
}
HRESULT UDStandaloneEntry::put_TranslationPartOfSpeech(BSTR value) {
  return SetField(translationPOS_, value);
}
HRESULT UDStandaloneEntry::get_TranslationSubPartOfSpeech(BSTR* trgSubPOS) {
  return GetField(translationSubPOS_, trgSubPOS);
}
HRESULT UDStandaloneEntry::put_TranslationSubPartOfSpeech(BSTR value) {
  return SetField(translationSubPOS_, value);
}
HRESULT UDStandaloneEntry::get_TranslationInflectionPattern(BSTR* patternName) {
  return GetField(translationPattern_, patternName);
}
HRESULT UDStandaloneEntry::put_TranslationInflectionPattern(BSTR value) {
  return SetField(translationPattern_, value);
}
HRESULT UDStandaloneEntry::get_TranslationGender(BSTR* trgGender) {
  return GetField(translationGender_, trgGender);
}
HRESULT UDStandaloneEntry::put_TranslationGender(BSTR value) {
  return SetField(translationGender_, value);
}
HRESULT UDStandaloneEntry::get_AdjectivePlacement(BSTR* text) {
  return GetField(adjectivePlacement_, text);
}
HRESULT UDStandaloneEntry::put_AdjectivePlacement(BSTR value) {
  return SetField(adjectivePlacement_, value);
}
HRESULT UDStandaloneEntry::get_AdjectiveToBeType(BSTR* text) {
  return GetField(adjectiveToBeType_, text);
}
HRESULT UDStandaloneEntry::put_AdjectiveToBeType(BSTR value) {
  return SetField(adjectiveToBeType_, value);
}

// Source gender and both dialects hold no value: only "Unknown" is accepted.
HRESULT UDStandaloneEntry::get_SourceGender(BSTR* srcGender) { return GiveText(kUnknown, srcGender); }
// The comparison is exact, so "unknown" is refused with E_INVALIDARG. Nothing is stored on
// success, which is why no lock is needed.
HRESULT UDStandaloneEntry::put_SourceGender(BSTR value) {
  return BstrToString(value) == kUnknown ? S_OK : E_INVALIDARG;
}
HRESULT UDStandaloneEntry::get_SourceDialect(BSTR* srcDialect) {
  return GiveText(kUnknown, srcDialect);
}
HRESULT UDStandaloneEntry::put_SourceDialect(BSTR value) {
  return BstrToString(value) == kUnknown ? S_OK : E_INVALIDARG;
}
HRESULT UDStandaloneEntry::get_TranslationDialect(BSTR* trgDialect) {
  return GiveText(kUnknown, trgDialect);
}
HRESULT UDStandaloneEntry::put_TranslationDialect(BSTR value) {
  return BstrToString(value) == kUnknown ? S_OK : E_INVALIDARG;
}

HRESULT UDStandaloneEntry::get_SourceInflection(BSTR inflection, BSTR* text) {
  const CriticalSectionHolder hold(ObjectLock());
  // Uses find and not the index operator, so that asking for a name does not add it. A missing
  // name gives empty text with S_OK, the same as a name stored with empty text.
  const auto found = sourceInflections_.find(BstrToString(inflection));
  return GiveText(found == sourceInflections_.end() ? std::u16string() : found->second, text);
}
HRESULT UDStandaloneEntry::put_SourceInflection(BSTR inflection, BSTR value) {
  return RunForResult([&] {
    const CriticalSectionHolder hold(ObjectLock());
    // Adds the name or overwrites its text; empty text is stored and does not remove the name. The
    // right side is evaluated first, so a failed conversion of the value adds no name.
    sourceInflections_[BstrToString(inflection)] = BstrToString(value);
  });
}
HRESULT UDStandaloneEntry::get_TranslationInflection(BSTR inflection, BSTR* text) {
  const CriticalSectionHolder hold(ObjectLock());
  // A separate map from the source side: the same inflection name can have a different text in
  // each.
  const auto found = translationInflections_.find(BstrToString(inflection));
  return GiveText(found == translationInflections_.end() ? std::u16string() : found->second, text);
}
HRESULT UDStandaloneEntry::put_TranslationInflection(BSTR inflection, BSTR value) {
  return RunForResult([&] {
    const CriticalSectionHolder hold(ObjectLock());
    translationInflections_[BstrToString(inflection)] = BstrToString(value);
  });
}

HRESULT UDStandaloneEntry::get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) {
  if (semanticAtoms == nullptr) return E_POINTER;
  return RunForResult([&] {
    // The atoms are copied out in an inner block so that the lock is free again while the array is
    // built. An unknown slot gives an empty array, not an error.
    std::vector<std::u16string> atoms;
    {
      const CriticalSectionHolder hold(ObjectLock());
      const auto found = semanticSlots_.find(BstrToString(slotName));
      if (found != semanticSlots_.end()) atoms = found->second;
    }
    MakeBSTRArrayVariant(atoms, semanticAtoms);
  });
}
HRESULT UDStandaloneEntry::put_SemanticSlot(BSTR slotName, VARIANT value) {
  return RunForResult([&] {
    // Unpacked before locking; if this throws, the slot keeps its old atoms. The new list replaces
    // the old one and is not appended to it.
    std::vector<std::u16string> atoms = SafeArrayOfBSTRToWStrings(value);
    const CriticalSectionHolder hold(ObjectLock());
    semanticSlots_[BstrToString(slotName)] = std::move(atoms);
  });
}

// Neither call touches its arguments, so the caller's out pointer is left as it was.
HRESULT UDStandaloneEntry::get_MiscelaneousAttribute(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT UDStandaloneEntry::put_MiscelaneousAttribute(BSTR, BSTR) { return E_NOTIMPL; }

HRESULT UDStandaloneEntry::get_PreferredPOS(int32_t* preferredPOS) {
  if (preferredPOS == nullptr) return E_POINTER;
  const CriticalSectionHolder hold(ObjectLock());
  *preferredPOS = preferredPOS_ ? 1 : 0;
  return S_OK;
}
HRESULT UDStandaloneEntry::put_PreferredPOS(int32_t value) {
  const CriticalSectionHolder hold(ObjectLock());
  // Only zero or nonzero is kept: after putting 5, the getter gives 1.
  preferredPOS_ = value != 0;
  return S_OK;
}

HRESULT UDStandaloneEntry::get_Preposition(uint32_t i, BSTR* text) {
  // Must come before the indexing, as there are two prepositions, 0 and 1. The index is unsigned,
  // so a -1 from a caller arrives as a huge number and is refused as well.
  if (i >= 2) return E_INVALIDARG;
  return GetField(prepositions_[i], text);
}
HRESULT UDStandaloneEntry::put_Preposition(uint32_t i, BSTR value) {
  if (i >= 2) return E_INVALIDARG;
  return SetField(prepositions_[i], value);
}

// Zero for any name, which is also what get_LearningCount gives for a name without a stored count.
HRESULT UDStandaloneEntry::get_DefaultLearningCount(BSTR, float* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0.0F;
  return S_OK;
}
HRESULT UDStandaloneEntry::get_LearningCount(BSTR inflectionName, float* count) {
  if (count == nullptr) return E_POINTER;
  const CriticalSectionHolder hold(ObjectLock());
  // Looking up does not insert, so names that were only asked about leave no entry behind.
  const auto found = learningCounts_.find(BstrToString(inflectionName));
  *count = found == learningCounts_.end() ? 0.0F : found->second;
  return S_OK;
}
HRESULT UDStandaloneEntry::put_LearningCount(BSTR inflectionName, float value) {
  // The range is -1 to 1 with both ends allowed: -1.0 is stored, 1.5 is refused. NaN needs its own
  // test because both comparisons are false for it.
  if (std::isnan(value) || value < -1.0F || value > 1.0F) return E_INVALIDARG;
  return RunForResult([&] {
    const CriticalSectionHolder hold(ObjectLock());
    learningCounts_[BstrToString(inflectionName)] = value;
  });
}
HRESULT UDStandaloneEntry::ResetLearningCount(BSTR inflectionName) {
  return RunForResult([&] {
    const CriticalSectionHolder hold(ObjectLock());
    // Removing the stored count brings the getter back to the default of 0. A name that was not
    // stored is no error.
    learningCounts_.erase(BstrToString(inflectionName));
  });
}

namespace {

// The two source parameters are the same object: the getters need the typed interface, while the
// map readers take the IDispatch. The target is expected to be new, since names it already held
// would stay. A failure throws midway, and the caller then drops the partly filled target.
void CopyFromEditableEntry(IDispatch* source, IDictionaryLookupResultEntry_UDEntry* from,
                           UDStandaloneEntry& to) {
  using Entry = IDictionaryLookupResultEntry_UDEntry;
  IDictionaryLookupResultEntry_UDEntry* into = &to;
  SetUDEntryText(into, &Entry::put_SourcePartOfSpeech, GetUDEntryText(from, &Entry::get_SourcePartOfSpeech));
  SetUDEntryText(into, &Entry::put_SourceSubPartOfSpeech,
                 GetUDEntryText(from, &Entry::get_SourceSubPartOfSpeech));
  // Inflections are copied name by name, through the same setter that a client would use.
  for (const auto& [name, text] : ReadInflectionMap(InflectionSide::Source, source)) {
    SetUDEntryText(into, &Entry::put_SourceInflection, name, text);
  }
  SetUDEntryText(into, &Entry::put_TranslationPartOfSpeech,
                 GetUDEntryText(from, &Entry::get_TranslationPartOfSpeech));
  for (const auto& [name, text] : ReadInflectionMap(InflectionSide::Translation, source)) {
    SetUDEntryText(into, &Entry::put_TranslationInflection, name, text);
  }
  SetUDEntryText(into, &Entry::put_TranslationInflectionPattern,
                 GetUDEntryText(from, &Entry::get_TranslationInflectionPattern));
  SetUDEntryText(into, &Entry::put_TranslationGender,
                 GetUDEntryText(from, &Entry::get_TranslationGender));

  // The adjective fields and prepositions are read through the _ES interface. A source that offers
  // only the plain interface fails here with the HRESULT of the query.
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish;
  const HRESULT asked =
      QueryInterfaceInto(source, IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish);
  if (FAILED(asked)) throw static_cast<int32_t>(asked);
  // Getter and setter are paired so that both fields share one read, check and write sequence.
  for (auto [get, put] : {std::pair{&IDictionaryLookupResultEntry_UDEntry_ES::get_AdjectivePlacement,
                                    &IDictionaryLookupResultEntry_UDEntry_ES::put_AdjectivePlacement},
                          std::pair{&IDictionaryLookupResultEntry_UDEntry_ES::get_AdjectiveToBeType,
                                    &IDictionaryLookupResultEntry_UDEntry_ES::put_AdjectiveToBeType}}) {
    // Declared inside the loop so that each string is freed before the next read, and also when a
    // throw leaves the loop.
    ScopedBstr held;
    if (const HRESULT read = (spanish.Get()->*get)(held.Receive()); FAILED(read)) {
      throw static_cast<int32_t>(read);
    }
    if (const HRESULT written = (to.*put)(held.Get()); FAILED(written)) {
      throw static_cast<int32_t>(written);
    }
  }
  for (const auto& [slot, atoms] : ReadSemanticSlotMap(source)) {
    SetUDEntrySemanticSlot(into, slot, atoms);
  }
  SetUDEntryPreferredPOS(into, GetUDEntryPreferredPOS(from));
  // The bound matches the index check in get_Preposition and put_Preposition; a third pass would
  // get E_INVALIDARG and make the whole copy fail.
  for (uint32_t i = 0; i < 2; ++i) {
    ScopedBstr held;
    if (const HRESULT read = spanish->get_Preposition(i, held.Receive()); FAILED(read)) {
      throw static_cast<int32_t>(read);
    }
    if (const HRESULT written = to.put_Preposition(i, held.Get()); FAILED(written)) {
      throw static_cast<int32_t>(written);
    }
  }
}

}  // namespace

ComPtr<IDispatch> CreateUDStandaloneEntry(IDispatch* source) {
  // Two pointers hold the new object: this one gives access to the concrete class, the next is the
  // interface handed out. If a copy throws, both let go and the object is freed.
  const ComPtr<UDStandaloneEntry> made = MakeComObject<UDStandaloneEntry>();
  ComPtr<IDispatch> result(static_cast<IDictionaryLookupResultEntry_UDEntry_ES*>(made.Get()));
  if (source == nullptr) return result;
  ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
  // Asked first, so a source with both interfaces is copied as an editable entry. Lookup results
  // and other stand-alone entries take this branch.
  if (SUCCEEDED(QueryInterfaceInto(source, IID_IDictionaryLookupResultEntry_UDEntry, editable))) {
    CopyFromEditableEntry(source, editable.Get(), *made.Get());
    return result;
  }
  ComPtr<IUDEntryGroup> record;
  // A raw record has no entry getters, so it goes through the record conversion instead.
  if (SUCCEEDED(QueryInterfaceInto(source, IID_IUDEntryGroup, record))) {
    CopyUDRecordToEntry(result.Get(), record.Get());
    return result;
  }
  // A source that is neither kind is an error; an empty entry is returned only for a null source.
  throw static_cast<int32_t>(E_FAIL);
}
