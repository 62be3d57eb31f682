// The order of a lookup's delivered hits.
#include "browsing/lookup/LookupResultKey.h"

#include "browsing/EntryFieldNames.h"
#include "browsing/EntryFieldReaders.h"
#include "platform/HResult.h"
#include "server/IDictionaryLookupResultEntry.h"

#include <array>

using namespace platform;

namespace {

using Entry = IDictionaryLookupResultEntry_UDEntry;

// Orders the hits of a lookup so that a set can tell new ones from those already delivered.
// LookupResultKeyLess compares dictionary numbers first, then the field values for user
// dictionaries or the identifiers for others. UDEntryLess reads the fields in a fixed order
// through the entry interfaces, and the first difference decides. An object that is null or lacks
// the editable interface makes the comparison throw E_NOINTERFACE.
ComPtr<Entry> Editable(IDispatch* object) {
  ComPtr<Entry> entry;
  if (object == nullptr || FAILED(QueryInterfaceInto(object, IID_IDictionaryLookupResultEntry_UDEntry, entry))) {
    throw static_cast<int32_t>(E_NOINTERFACE);
  }
  return entry;
}

// Treats a failed read as empty text, so an inflection that one entry cannot give does not abort
// the comparison. The other fields are read without this shield.
std::u16string ShieldedText(Entry* entry, UDEntryNamedTextGetter get, const std::u16string& name) {
  try {
    return GetUDEntryText(entry, get, name);
  } catch (...) {
    return {};
  }
}

std::u16string Preposition(IDictionaryLookupResultEntry_UDEntry_ES* entry, uint32_t i) {
  ScopedBstr text;
  const HRESULT read = entry->get_Preposition(i, text.Receive());
  if (FAILED(read)) throw static_cast<int32_t>(read);
  return BstrToString(text.Get());
}

}  // namespace

// Both bounds belong to the range: 10000 and 30000 are user dictionaries, 9999 and 30001 are not.
// The answer decides which part of the key is filled and compared.
bool IsUserDictionaryNumber(uint16_t number) { return number >= 10000 && number <= 30000; }

// Returns whether the texts differ and sets less only then. "Noun" against "Verb" returns true
// with less true; equal texts return false, and the caller goes on to the next field.
bool DecideByText(const std::u16string& x, const std::u16string& y, bool& less) {
  if (x == y) return false;
  less = x < y;  // char16_t compares as an unsigned code unit
  return true;
}

bool LookupResultKeyLess(const LookupResultKey& a, const LookupResultKey& b) {
  if (a.dictionaryNumber != b.dictionaryNumber) return a.dictionaryNumber < b.dictionaryNumber;
  if (IsUserDictionaryNumber(a.dictionaryNumber)) {
    return UDEntryLess(a.userEntry.Get(), b.userEntry.Get());
  }
  return a.entryIdentifier < b.entryIdentifier;
}

bool UDEntryLess(IDispatch* a, IDispatch* b) {
  const ComPtr<Entry> x = Editable(a);
  const ComPtr<Entry> y = Editable(b);
  bool less = false;
  for (const UDEntryTextGetter get :
       {&Entry::get_SourcePartOfSpeech, &Entry::get_SourceSubPartOfSpeech,
        &Entry::get_TranslationPartOfSpeech, &Entry::get_TranslationSubPartOfSpeech}) {
    if (DecideByText(GetUDEntryText(x.Get(), get), GetUDEntryText(y.Get(), get), less)) return less;
  }
  // Taking the names from x alone is enough: the parts of speech are equal by now, so both entries
  // share one list and swapping the arguments compares the same fields.
  for (const std::u16string& name :
       SourceInflectionNamesForPOS(GetUDEntryText(x.Get(), &Entry::get_SourcePartOfSpeech))) {
    if (DecideByText(ShieldedText(x.Get(), &Entry::get_SourceInflection, name),
                     ShieldedText(y.Get(), &Entry::get_SourceInflection, name), less)) {
      return less;
    }
  }
  for (const std::u16string& name :
       TranslationInflectionNamesForPOS(GetUDEntryText(x.Get(), &Entry::get_TranslationPartOfSpeech))) {
    if (DecideByText(ShieldedText(x.Get(), &Entry::get_TranslationInflection, name),
                     ShieldedText(y.Get(), &Entry::get_TranslationInflection, name), less)) {
      return less;
    }
  }
  for (const UDEntryTextGetter get : {&Entry::get_SourceGender, &Entry::get_TranslationGender,
                                      &Entry::get_SourceDialect, &Entry::get_TranslationDialect}) {
    if (DecideByText(GetUDEntryText(x.Get(), get), GetUDEntryText(y.Get(), get), less)) return less;
  }
  std::array<std::u16string, 3> xSlots;
  std::array<std::u16string, 3> ySlots;
  for (size_t i = 0; i < 3; ++i) {
    const std::u16string slot(1, static_cast<char16_t>(u'1' + i));
    // All three slots of both entries are read before any is compared, so a read that throws does
    // so even when the first slot would have decided.
    xSlots[i] = SemanticAtomsToText(GetUDEntrySemanticSlot(x.Get(), slot));
    ySlots[i] = SemanticAtomsToText(GetUDEntrySemanticSlot(y.Get(), slot));
  }
  for (size_t i = 0; i < 3; ++i) {
    if (DecideByText(xSlots[i], ySlots[i], less)) return less;
  }
  const bool xPreferred = GetUDEntryPreferredPOS(x.Get());
  const bool yPreferred = GetUDEntryPreferredPOS(y.Get());
  // An entry that is not preferred sorts before one that is.
  if (xPreferred != yPreferred) return !xPreferred;
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> xSpanish;
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> ySpanish;
  // Prepositions count only when both objects answer the interface; otherwise they are left out of
  // the order.
  if (SUCCEEDED(QueryInterfaceInto(a, IID_IDictionaryLookupResultEntry_UDEntry_ES, xSpanish)) &&
      SUCCEEDED(QueryInterfaceInto(b, IID_IDictionaryLookupResultEntry_UDEntry_ES, ySpanish))) {
    for (uint32_t i = 0; i < 2; ++i) {
      if (DecideByText(Preposition(xSpanish.Get(), i), Preposition(ySpanish.Get(), i), less)) {
        return less;
      }
    }
  }
  // Equal in every compared field, so neither is less and a set takes them for the same hit.
  // Fields not read above, such as the inflection patterns, do not tell entries apart.
  return false;
}
