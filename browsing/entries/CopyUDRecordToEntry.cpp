// The one-way conversion from a user-dictionary record to an editable browsing entry.
#include "browsing/entries/CopyUDRecordToEntry.h"

#include "browsing/EntryFieldNames.h"
#include "browsing/EntryFieldReaders.h"
#include "core/text/WideNarrow.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"

#include <array>

using namespace platform;

namespace {

using Entry = IDictionaryLookupResultEntry_UDEntry;
using SpanishEntry = IDictionaryLookupResultEntry_UDEntry_ES;

// Success codes other than S_OK, such as S_FALSE, pass as well.
void Check(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

int32_t ReadNumber(IUDEntryGroup* record, HRESULT (IUDEntryGroup::*get)(int32_t*)) {
  int32_t value = 0;
  Check((record->*get)(&value));
  return value;
}

std::u16string ReadText(IUDEntryGroup* record, HRESULT (IUDEntryGroup::*get)(BSTR*)) {
  ScopedBstr text;
  Check((record->*get)(text.Receive()));
  return BstrToString(text.Get());
}

std::u16string ReadIndexedText(IUDEntryGroup* record, HRESULT (IUDEntryGroup::*get)(int32_t, BSTR*),
                               int32_t index) {
  ScopedBstr text;
  Check((record->*get)(index, text.Receive()));
  return BstrToString(text.Get());
}

// The display name of a verb subtype; "Unknown" for 0 and values outside 1 to 9.
const char16_t* VerbSubPOS(int32_t verbType) {
  static constexpr std::array<const char16_t*, 9> kNames = {
      u"Transitive",
      u"Transitive/Preposition",
      u"Transitive/Particle",
      u"Transitive/Particle/Preposition",
      u"Intransitive",
      u"Intransitive/Preposition",
      u"Intransitive/Particle",
      u"Intransitive/Particle/Preposition",
      u"TransitiveReporting",
  };
  if (verbType < 1 || verbType > 9) return u"Unknown";
  // Types count from 1: 4 gives kNames[3], "Transitive/Particle/Preposition". RecordFromUDEntry
  // maps the names back by position, so both lists must keep the same order.
  return kNames[static_cast<size_t>(verbType - 1)];
}

// Carries one copy from record to entry. The constructor checks both arguments, Run picks the
// writer for the part of speech, and CommonTail writes what they all share. subPOS_ passes the
// subtype name from the writer to the tail. An object is meant for a single Run, since nothing
// resets subPOS_.
class Conversion {
public:
  Conversion(IUnknown* destination, IUDEntryGroup* record) : destination_(destination), record_(record) {
    const HRESULT asked = QueryInterfaceInto(destination, IID_IDictionaryLookupResultEntry_UDEntry, entry_);
    if (FAILED(asked) || record == nullptr) throw static_cast<int32_t>(E_INVALIDARG);
  }

  void Run() {
    const int32_t pos = ReadNumber(record_, &IUDEntryGroup::get_POS);
    switch (pos) {
      case 1: Adjective(); break;
      case 2: Simple(u"Adverb", u"Adverb Base Form"); break;
      case 3: Noun(); break;
      case 4: Verb(); break;
      case 5: Simple(u"Conjunction", u"Conjunction Base Form"); break;
      case 6: Preposition(); break;
      case 7: Simple(u"Prepositional Phrase", u"Prepositional Phrase Base Form"); break;
      default: throw static_cast<int32_t>(E_INVALIDARG);
    }
    // Must follow the switch: the tail writes the subPOS_ chosen there and reads back the source
    // part of speech written there.
    CommonTail();
  }

private:
  std::u16string Form(int32_t i) { return ReadIndexedText(record_, &IUDEntryGroup::get_SourceInflection, i); }
  std::u16string TextA() { return ReadText(record_, &IUDEntryGroup::get_TextA); }

  void SourcePOS(const char16_t* name) { SetUDEntryText(entry_.Get(), &Entry::put_SourcePartOfSpeech, name); }
  void Source(const char16_t* name, const std::u16string& text) {
    SetUDEntryText(entry_.Get(), &Entry::put_SourceInflection, name, text);
  }
  void Translation(const char16_t* name, const std::u16string& text) {
    SetUDEntryText(entry_.Get(), &Entry::put_TranslationInflection, name, text);
  }
  // Used for nouns and adjectives, the two for which RecordFromUDEntry fills TextD from this same
  // property.
  void Gender() {
    SetUDEntryText(entry_.Get(), &Entry::put_TranslationGender, ReadText(record_, &IUDEntryGroup::get_TextD));
  }

  // Asked for on first use and then kept. Verbs and adjectives need it; the other parts of speech
  // don't, so they can be copied to a destination without the extension.
  SpanishEntry* Spanish() {
    if (!spanish_) {
      const HRESULT asked = QueryInterfaceInto(destination_, IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish_);
      if (FAILED(asked)) throw static_cast<int32_t>(E_NOINTERFACE);
    }
    return spanish_.Get();
  }
  void SpanishText(HRESULT (SpanishEntry::*put)(BSTR), const std::u16string& text) {
    const ScopedBstr value(text);
    Check((Spanish()->*put)(value.Get()));
  }
  void Prepositions() {
    // Both prepositions are written even when empty. The getter takes a signed index and the
    // setter an unsigned one, hence the cast.
    for (uint32_t i = 0; i < 2; ++i) {
      const std::u16string text =
          ReadIndexedText(record_, &IUDEntryGroup::get_Preposition, static_cast<int32_t>(i));
      const ScopedBstr value(text);
      Check(Spanish()->put_Preposition(i, value.Get()));
    }
  }

  // Covers the parts of speech with one source form and one translation, both under the same
  // inflection name. Adjective and Preposition start with it too, then add their own fields.
  void Simple(const char16_t* pos, const char16_t* inflection) {
    SourcePOS(pos);
    Source(inflection, Form(0));
    Translation(inflection, TextA());
  }

  void Adjective() {
    Simple(u"Adjective", u"Adjective Base Form");
    const int32_t type = ReadNumber(record_, &IUDEntryGroup::get_AdjectiveType);
    // Any other type leaves subPOS_ at "Unknown" without an error, although RecordFromUDEntry
    // would refuse an adjective with that name.
    if (type == 1) subPOS_ = u"Plain";
    if (type == 2) subPOS_ = u"Preposition";
    // The first step here that needs the Spanish extension. If it is missing, the base forms above
    // have already been written.
    Prepositions();
    Gender();
    SpanishText(&SpanishEntry::put_AdjectivePlacement,
                ReadText(record_, &IUDEntryGroup::get_AdjectivePlacement));
    SpanishText(&SpanishEntry::put_AdjectiveToBeType,
                ReadText(record_, &IUDEntryGroup::get_AdjectiveToBeType));
  }

  void Noun() {
    SourcePOS(u"Noun");
    Source(u"Singular", Form(0));
    Source(u"Plural", Form(1));
    Translation(u"Singular", TextA());
    // TextB serves the noun alone; the other parts of speech have a single translation text.
    Translation(u"Plural", ReadText(record_, &IUDEntryGroup::get_TextB));
    Gender();
  }

  void Verb() {
    SourcePOS(u"Verb");
    static constexpr std::array<const char16_t*, 5> kForms = {
        u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"};
    // The record's index and the name must pair up as in the verb row of RecordFromUDEntry.cpp:
    // index 2 is "Past Participle" in both directions.
    for (int32_t i = 0; i < 5; ++i) Source(kForms[static_cast<size_t>(i)], Form(i));
    Translation(u"Verb Base Form", TextA());
    subPOS_ = VerbSubPOS(ReadNumber(record_, &IUDEntryGroup::get_VerbType));
    Prepositions();
  }

  void Preposition() {
    Simple(u"Preposition", u"Preposition Base Form");
    const int32_t type = ReadNumber(record_, &IUDEntryGroup::get_SubTypeB);
    // 1 and 2 are the values RecordFromUDEntry stores; anything else stays "Unknown".
    if (type == 1) subPOS_ = u"Adjectivish";
    if (type == 2) subPOS_ = u"Adverbish";
  }

  void CommonTail() {
    // Written for every part of speech, so one without subtypes gets an explicit "Unknown".
    SetUDEntryText(entry_.Get(), &Entry::put_SourceSubPartOfSpeech, subPOS_);
    // All three slots are written whatever the part of speech, while RecordFromUDEntry reads no
    // more than ArgumentFrameCount allows.
    for (int32_t i = 0; i < 3; ++i) {
      const std::u16string text = ReadIndexedText(record_, &IUDEntryGroup::get_SemanticSlot, i);
      const std::string narrow = WideToNarrowString(text.c_str());
      // Slot names count from "1": index 2 becomes "3".
      SetUDEntrySemanticSlot(entry_.Get(), std::u16string(1, static_cast<char16_t>(u'1' + i)),
                             SemanticAtomsFromText(narrow.c_str()));
    }
    // Read back from the entry rather than kept, so the source part of speech must already be set.
    // The translation gets the same name.
    SetUDEntryText(entry_.Get(), &Entry::put_TranslationPartOfSpeech, ReadEntrySourcePOS(entry_.Get()));
    const int32_t preferred = ReadNumber(record_, &IUDEntryGroup::get_CodeC);
    // 0 and 2 both mean not preferred. Any code other than 0, 1 or 2 leaves the property as it
    // was.
    if (preferred == 0 || preferred == 2) SetUDEntryPreferredPOS(entry_.Get(), false);
    if (preferred == 1) SetUDEntryPreferredPOS(entry_.Get(), true);
  }

  // Both raw pointers are borrowed without a reference, so the caller must keep the objects alive
  // during the run.
  IUnknown* destination_;
  IUDEntryGroup* record_;
  ComPtr<Entry> entry_;
  ComPtr<SpanishEntry> spanish_;
  std::u16string subPOS_ = u"Unknown";
};

}  // namespace

void CopyUDRecordToEntry(IUnknown* destination, IUDEntryGroup* record) {
  Conversion(destination, record).Run();
}

std::u16string ReadEntrySourcePOS(IDictionaryLookupResultEntry_UDEntry* entry) {
  if (entry == nullptr) throw static_cast<int32_t>(E_NOINTERFACE);
  return GetUDEntryText(entry, &Entry::get_SourcePartOfSpeech);
}
