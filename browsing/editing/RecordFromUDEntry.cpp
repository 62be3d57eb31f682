// Entry object to user-dictionary record.
#include "browsing/editing/RecordFromUDEntry.h"

#include "browsing/EntryFieldNames.h"
#include "browsing/EntryFieldReaders.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "userdict/IUDTranslationErrorHelper.h"
#include "userdict/LearningWeight.h"
#include "userdict/MySimpleUDValidationErrorDetails.h"

#include <array>
#include <string_view>

using namespace platform;

namespace {

using UDEntry = IDictionaryLookupResultEntry_UDEntry;

// Ties a part of speech in the browsing vocabulary to the record's code and to the inflection
// names the entry is asked for. A name's position in sourceInflections is also the index of its
// text, weight and flags in the record.
struct POSRow {
  std::u16string_view name;
  uint32_t pos;
  std::array<std::u16string_view, 5> sourceInflections;  // empty past the row's count
  std::u16string_view translationInflection;
};

// Names are matched exactly, case included, and are the ones CopyUDRecordToEntry writes, so a
// change here needs the same change there. The names in a row must be packed at the front, because
// the reading loops stop at the first empty one.
constexpr std::array<POSRow, 7> kRows{{
    {u"Noun", UDEntryInOSS_EX::kNoun, {u"Singular", u"Plural"}, u"Singular"},
    {u"Verb",
     UDEntryInOSS_EX::kVerb,
     {u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"},
     u"Verb Base Form"},
    {u"Adjective", UDEntryInOSS_EX::kAdjective, {u"Adjective Base Form"}, u"Adjective Base Form"},
    {u"Adverb", UDEntryInOSS_EX::kAdverb, {u"Adverb Base Form"}, u"Adverb Base Form"},
    {u"Preposition", UDEntryInOSS_EX::kPreposition, {u"Preposition Base Form"},
     u"Preposition Base Form"},
    {u"Conjunction", UDEntryInOSS_EX::kConjunction, {u"Conjunction Base Form"},
     u"Conjunction Base Form"},
    {u"Prepositional Phrase", UDEntryInOSS_EX::kPrepositionalPhrase,
     {u"Prepositional Phrase Base Form"}, u"Prepositional Phrase Base Form"},
}};

// The position plus one is the record's VerbType: "Intransitive" at index 4 gives 5. The order
// must stay that of VerbSubPOS in CopyUDRecordToEntry.cpp, which turns the number back into a
// name.
constexpr std::array<std::u16string_view, 9> kVerbTypes{
    u"Transitive",   u"Transitive/Preposition",   u"Transitive/Particle",
    u"Transitive/Particle/Preposition", u"Intransitive", u"Intransitive/Preposition",
    u"Intransitive/Particle", u"Intransitive/Particle/Preposition", u"TransitiveReporting"};

void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw static_cast<int32_t>(result);
}

// One report of the conversion, then the refusal.
[[noreturn]] void Refuse(IDispatch* errorSink, IDispatch* entry, int32_t code, int32_t fieldCode) {
  IUDTranslationErrorHelper<MySimpleUDValidationErrorDetails> helper(errorSink);
  helper.ReportUDValidationError(3, code, fieldCode, std::u16string(), entry, nullptr);
  // An unknown part of speech throws this same code, so the report is what tells the caller which
  // check failed.
  throw static_cast<int32_t>(E_INVALIDARG);
}

std::u16string Text(UDEntry* entry, UDEntryTextGetter get) { return GetUDEntryText(entry, get); }

std::u16string Inflection(UDEntry* entry, UDEntryNamedTextGetter get, std::u16string_view name) {
  return GetUDEntryText(entry, get, std::u16string(name));
}

ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> SpanishEntry(IDispatch* entry) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish;
  QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish);
  // A missing extension is recognised by the pointer left empty, not by the result of the query.
  if (!spanish) throw static_cast<int32_t>(E_NOINTERFACE);
  return spanish;
}

std::u16string SpanishText(IDictionaryLookupResultEntry_UDEntry_ES* entry,
                           HRESULT (IDictionaryLookupResultEntry_UDEntry_ES::*get)(BSTR*)) {
  ScopedBstr text;
  ThrowIfFailed((entry->*get)(text.Receive()));
  return BstrToString(text.Get());
}

void ReadPrepositions(IDictionaryLookupResultEntry_UDEntry_ES* entry, UDEntryInOSS_EX& record) {
  for (uint32_t i = 0; i < 2; ++i) {
    ScopedBstr text;
    ThrowIfFailed(entry->get_Preposition(i, text.Receive()));
    record.Preposition[i] = BstrToString(text.Get());
  }
}

}  // namespace

// Finds the row for the part of speech, then fills a local record in stages: source forms,
// learning weights, the fields of that part of speech, semantic slots. A throw at any stage
// discards the record, so a caller gets a complete one or none.
UDEntryInOSS_EX RecordFromUDEntry(IDispatch* entry, IDispatch* errorSink) {
  UDEntryInOSS_EX record;
  ComPtr<UDEntry> editable;
  if (entry != nullptr) QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry, editable);
  // A null entry and an object without the interface end here alike, with no exception and no
  // report.
  if (!editable) return record;
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  // Optional. Without this interface the record keeps its initial learning counts and flags.
  QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_LearningData, learning);

  UDEntry* e = editable.Get();
  const std::u16string posName = Text(e, &UDEntry::get_SourcePartOfSpeech);
  int32_t preferred = 0;
  ThrowIfFailed(e->get_PreferredPOS(&preferred));

  const POSRow* row = nullptr;
  for (const POSRow& candidate : kRows) {
    if (candidate.name == posName) row = &candidate;
  }
  // This check does not go through Refuse, so errorSink hears nothing about it.
  if (row == nullptr) throw static_cast<int32_t>(E_INVALIDARG);

  record.POS = row->pos;
  // A noun stops after indexes 0 and 1; a verb fills all five.
  for (uint32_t i = 0; i < 5 && !row->sourceInflections[i].empty(); ++i) {
    record.SourceInflection[i] = Inflection(e, &UDEntry::get_SourceInflection,
                                            row->sourceInflections[i]);
  }
  if (learning) {
    for (uint32_t i = 0; i < 5 && !row->sourceInflections[i].empty(); ++i) {
      const ScopedBstr name(std::u16string(row->sourceInflections[i]));
      // Lies outside the -1 to 1 that DictionaryBrowsingSingleEntry accepts as a weight, so it
      // cannot be mistaken for one.
      float weight = -2.0f;
      ThrowIfFailed(learning->get_LearningCount(name.Get(), &weight));
      record.LearningCount[i] = FixedPointLearningWord(weight);
      // Sets bits 0, 1 and 3 and keeps the others, just for the forms whose weight was read.
      record.LearningFlags[i] |= 0xB;
    }
  }

  // Deferred so that each case decides when to read: a verb with a refused subtype is turned away
  // before its translation is asked for.
  const auto translation = [&] {
    return Inflection(e, &UDEntry::get_TranslationInflection, row->translationInflection);
  };
  switch (row->pos) {
    case UDEntryInOSS_EX::kNoun: {
      record.TextA = translation();
      record.TextB = Inflection(e, &UDEntry::get_TranslationInflection, u"Plural");
      std::u16string gender = Text(e, &UDEntry::get_TranslationGender);
      // An empty gender is refused for the noun alone; the adjective below accepts one.
      if (gender.empty()) Refuse(errorSink, entry, 125, -1);
      record.TextD = std::move(gender);
      break;
    }
    case UDEntryInOSS_EX::kVerb: {
      const std::u16string subtype = Text(e, &UDEntry::get_SourceSubPartOfSpeech);
      for (uint32_t i = 0; i < kVerbTypes.size(); ++i) {
        if (kVerbTypes[i] == subtype) record.VerbType = i + 1;
      }
      // The loop writes 1 to 9, so a 0 means that no name matched. That includes "Unknown", which
      // CopyUDRecordToEntry writes for a verb type outside that range.
      if (record.VerbType == 0) Refuse(errorSink, entry, 124, 2);
      record.TextA = translation();
      // The temporary holder lives until the end of the statement, so the raw pointer stays valid
      // throughout the call.
      ReadPrepositions(SpanishEntry(entry).Get(), record);
      break;
    }
    case UDEntryInOSS_EX::kAdjective: {
      record.TextA = translation();
      const std::u16string subtype = Text(e, &UDEntry::get_SourceSubPartOfSpeech);
      if (subtype == u"Plain") {
        record.AdjectiveType = 1;
      } else if (subtype == u"Preposition") {
        record.AdjectiveType = 2;
      } else {
        Refuse(errorSink, entry, 128, 4);
      }
      record.TextD = Text(e, &UDEntry::get_TranslationGender);
      const ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish = SpanishEntry(entry);
      record.AdjectivePlacement =
          SpanishText(spanish.Get(), &IDictionaryLookupResultEntry_UDEntry_ES::get_AdjectivePlacement);
      record.AdjectiveToBeType =
          SpanishText(spanish.Get(), &IDictionaryLookupResultEntry_UDEntry_ES::get_AdjectiveToBeType);
      ReadPrepositions(spanish.Get(), record);
      break;
    }
    case UDEntryInOSS_EX::kPreposition:
      record.TextA = translation();
      // Nothing is refused here: an empty or "Unknown" subtype counts as 1, which
      // CopyUDRecordToEntry shows as "Adjectivish".
      record.SubTypeB = Text(e, &UDEntry::get_SourceSubPartOfSpeech) == u"Adverbish" ? 2 : 1;
      break;
    default:
      record.TextA = translation();
      break;
  }

  const std::array<std::u16string, 3> slotNames{u"1", u"2", u"3"};
  // The record itself says how many slots it has, and it is asked after the switch has filled it.
  // With a count of 2, slots "1" and "2" go to SemanticSlot[0] and [1] and slot "3" is not read.
  for (uint32_t k = 1; k <= 3 && k <= record.ArgumentFrameCount(); ++k) {
    record.SemanticSlot[k - 1] = SemanticAtomsToText(GetUDEntrySemanticSlot(e, slotNames[k - 1]));
  }
  // Any nonzero value, such as -1, becomes 1.
  record.CodeC = preferred != 0 ? 1 : 0;
  record.FieldsChanged(true);
  return record;
}
