// Typed access to an editable entry's properties.
#include "browsing/EntryFieldReaders.h"

#include "browsing/EntryFieldNames.h"
#include "browsing/StringArrayValue.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"

using namespace platform;

namespace {

// Turns calls on an entry's COM interface into plain C++ ones: strings travel in scoped BSTRs,
// atom lists in VARIANTs, and a failing HRESULT becomes a thrown int32_t. The text accessors take
// a pointer to the interface method to call, so one function serves several properties. The two
// map readers build on these accessors. They query the entry for its editable interface, read its
// part of speech, take the names that belong to it from the schema table, and read one value per
// name.
void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

IDictionaryLookupResultEntry_UDEntry& Require(IDictionaryLookupResultEntry_UDEntry* entry) {
  if (entry == nullptr) throw static_cast<int32_t>(E_NOINTERFACE);
  return *entry;
}

ComPtr<IDictionaryLookupResultEntry_UDEntry> EditableEntry(IDispatch* entry) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
  if (entry == nullptr) throw static_cast<int32_t>(E_NOINTERFACE);
  ThrowIfFailed(QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry, editable));
  // The pointer is tested as well as the result, so the map readers can use what they get without
  // a check of their own.
  if (!editable) throw static_cast<int32_t>(E_NOINTERFACE);
  return editable;
}

// Owns a VARIANT until the scope ends.
struct ClearedVariant {
  VARIANT value;
  // Must run before anything can fail: VariantClear in the destructor reads the type tag, which
  // would be indeterminate if a getter failed without writing the VARIANT.
  ClearedVariant() { VariantInit(&value); }
  ~ClearedVariant() { VariantClear(&value); }
};

}  // namespace

std::u16string GetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryTextGetter get) {
  ScopedBstr text;
  ThrowIfFailed((Require(entry).*get)(text.Receive()));
  return BstrToString(text.Get());
}

std::u16string GetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry,
                              UDEntryNamedTextGetter get, const std::u16string& name) {
  const ScopedBstr nameText(name);
  ScopedBstr text;
  ThrowIfFailed((Require(entry).*get)(nameText.Get(), text.Receive()));
  return BstrToString(text.Get());
}

void SetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryTextSetter set,
                    const std::u16string& value) {
  const ScopedBstr text(value);
  ThrowIfFailed((Require(entry).*set)(text.Get()));
}

void SetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryNamedTextSetter set,
                    const std::u16string& name, const std::u16string& value) {
  const ScopedBstr nameText(name);
  const ScopedBstr text(value);
  ThrowIfFailed((Require(entry).*set)(nameText.Get(), text.Get()));
}

std::vector<std::u16string> GetUDEntrySemanticSlot(IDictionaryLookupResultEntry_UDEntry* entry,
                                                   const std::u16string& slotName) {
  const ScopedBstr name(slotName);
  ClearedVariant atoms;
  ThrowIfFailed(Require(entry).get_SemanticSlot(name.Get(), &atoms.value));
  return SafeArrayOfBSTRToWStrings(atoms.value);
}

void SetUDEntrySemanticSlot(IDictionaryLookupResultEntry_UDEntry* entry,
                            const std::u16string& slotName,
                            const std::vector<std::u16string>& atoms) {
  // Checked first, so a null entry throws before the name and the array are built.
  IDictionaryLookupResultEntry_UDEntry& editable = Require(entry);
  const ScopedBstr name(slotName);
  ClearedVariant list;
  // The list stays the owner across the setter call, so the array is freed at the end of the
  // scope, also when ThrowIfFailed throws.
  MakeBSTRArrayVariant(atoms, &list.value);
  ThrowIfFailed(editable.put_SemanticSlot(name.Get(), list.value));
}

bool GetUDEntryPreferredPOS(IDictionaryLookupResultEntry_UDEntry* entry) {
  int32_t preferred = 0;
  ThrowIfFailed(Require(entry).get_PreferredPOS(&preferred));
  // Any nonzero value counts as preferred, while the setter below writes just 1 or 0.
  return preferred != 0;
}

void SetUDEntryPreferredPOS(IDictionaryLookupResultEntry_UDEntry* entry, bool preferred) {
  ThrowIfFailed(Require(entry).put_PreferredPOS(preferred ? 1 : 0));
}

std::map<std::u16string, std::u16string> ReadInflectionMap(InflectionSide side,
                                                           IDispatch* entry) {
  const ComPtr<IDictionaryLookupResultEntry_UDEntry> editable = EditableEntry(entry);
  const bool source = side == InflectionSide::Source;
  // Stands outside the try block below: without the part of speech there are no names to ask for,
  // so this failure goes to the caller.
  const std::u16string pos = GetUDEntryText(
      editable.Get(), source ? &IDictionaryLookupResultEntry_UDEntry::get_SourcePartOfSpeech
                             : &IDictionaryLookupResultEntry_UDEntry::get_TranslationPartOfSpeech);
  // A part of speech outside the table gives no names, and the result is then an empty map.
  const std::vector<std::u16string> names =
      source ? SourceInflectionNamesForPOS(pos) : TranslationInflectionNamesForPOS(pos);
  std::map<std::u16string, std::u16string> inflections;
  for (const std::u16string& name : names) {
    std::u16string text;
    try {
      text = GetUDEntryText(
          editable.Get(),
          source ? &IDictionaryLookupResultEntry_UDEntry::get_SourceInflection
                 : &IDictionaryLookupResultEntry_UDEntry::get_TranslationInflection,
          name);
    } catch (...) {
      // One unreadable form leaves its text empty; the others are still read.
    }
    // Runs after the try block so that a failed form still gets its key. A noun whose "Plural"
    // cannot be read yields "Singular" with its text and "Plural" with an empty one, which looks
    // the same as a form that is really empty. The map sorts by name, so table order is lost: a
    // verb's "3rd Person" comes first.
    inflections.emplace(name, std::move(text));
  }
  return inflections;
}

std::map<std::u16string, std::vector<std::u16string>> ReadSemanticSlotMap(IDispatch* entry) {
  const ComPtr<IDictionaryLookupResultEntry_UDEntry> editable = EditableEntry(entry);
  // Slots depend on the source part of speech alone; the translation side is not consulted. A
  // failure here is thrown to the caller.
  const std::u16string pos =
      GetUDEntryText(editable.Get(), &IDictionaryLookupResultEntry_UDEntry::get_SourcePartOfSpeech);
  std::map<std::u16string, std::vector<std::u16string>> slots;
  for (const std::u16string& name : SemanticSlotNamesForPOS(pos)) {
    std::vector<std::u16string> atoms;
    try {
      atoms = GetUDEntrySemanticSlot(editable.Get(), name);
    } catch (...) {
      // An unreadable slot counts as empty.
    }
    slots.emplace(name, std::move(atoms));
  }
  return slots;
}
