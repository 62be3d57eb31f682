// The stand-alone user-dictionary entry, its copy from a record, and the order of user hits.
#include "browsing/entries/UDStandaloneEntry.h"
#include "browsing/entries/CopyUDRecordToEntry.h"
#include "browsing/lookup/LookupResultKey.h"

#include "browsing/EntryFieldReaders.h"
#include "browsing/StringArrayValue.h"
#include "platform/HResult.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/RecordFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

using Entry = IDictionaryLookupResultEntry_UDEntry;

// Exercises the stand-alone user-dictionary entry through its COM interfaces, the copying of a
// user record into such an entry, and the order of lookup hits. Tests create an entry as an
// IDispatch, and Editable asks it for the interface that has the setters and getters. For the copy
// tests, FromRecord wraps a record in a group object and copies it into a new entry, whose
// properties are then compared with the record.
ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> Editable(IDispatch* object) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> entry;
  EXPECT_EQ(QueryInterfaceInto(object, IID_IDictionaryLookupResultEntry_UDEntry_ES, entry), S_OK);
  return entry;
}

// The getter is chosen by a member pointer. The temporary from Editable holds its reference until
// the whole expression ends, so the raw pointer stays valid during the read.
std::u16string Text(IDispatch* object, UDEntryTextGetter get) {
  return GetUDEntryText(Editable(object).Get(), get);
}

// CopyUDRecordToEntry reports a refused record by throwing an int32_t, which isn't caught here.
// Use this helper only for records that are expected to be accepted.
ComPtr<IDispatch> FromRecord(const UDEntryInOSS_EX& record) {
  const ComPtr<IUDEntryGroup> group(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
  const ComPtr<IDispatch> entry = CreateUDStandaloneEntry(nullptr);
  CopyUDRecordToEntry(entry.Get(), group.Get());
  return entry;
}

TEST(UDStandaloneEntryTest, NewEntryHoldsTheInitialValues) {
  const ComPtr<IDispatch> entry = CreateUDStandaloneEntry(nullptr);
  const auto e = Editable(entry.Get());
  // The initial values aren't uniform: the source part of speech is empty and its sub-part
  // "Unknown", while on the translation side it is the other way round.
  EXPECT_EQ(Text(entry.Get(), &Entry::get_SourcePartOfSpeech), u"");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_SourceSubPartOfSpeech), u"Unknown");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_TranslationPartOfSpeech), u"Unknown");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_TranslationSubPartOfSpeech), u"");
  EXPECT_FALSE(GetUDEntryPreferredPOS(e.Get()));
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_SourceInflection, u"Plural"), u"");
  ScopedBstr text;
  EXPECT_EQ(e->get_Preposition(1, text.Receive()), S_OK);
  EXPECT_EQ(BstrToString(text.Get()), u"");
  // Index 1 is accepted and 2 is refused, by the getter and the setter alike.
  EXPECT_EQ(e->get_Preposition(2, text.Receive()), E_INVALIDARG);
  EXPECT_EQ(e->put_Preposition(2, nullptr), E_INVALIDARG);
  EXPECT_TRUE(GetUDEntrySemanticSlot(e.Get(), u"1").empty());
  ComPtr<IDictionaryLookupResultEntry> readOnly;
  // The entry answers the editable interface but not the plain result interface, so a caller has
  // to ask for the right one.
  EXPECT_EQ(QueryInterfaceInto(entry.Get(), IID_IDictionaryLookupResultEntry, readOnly), E_NOINTERFACE);
}

TEST(UDStandaloneEntryTest, SettersKeepOrRefuseAsDocumented) {
  const ComPtr<IDispatch> entry = CreateUDStandaloneEntry(nullptr);
  const auto e = Editable(entry.Get());
  const ScopedBstr unknown(u"Unknown");
  const ScopedBstr masculine(u"Masculine");
  EXPECT_EQ(e->put_SourceGender(unknown.Get()), S_OK);
  // On an entry without a part of speech, "Unknown" is accepted as the source gender but
  // "Masculine" isn't, and the refusal leaves the earlier value in place.
  EXPECT_EQ(e->put_SourceGender(masculine.Get()), E_INVALIDARG);
  EXPECT_EQ(Text(entry.Get(), &Entry::get_SourceGender), u"Unknown");
  EXPECT_EQ(e->put_PreferredPOS(7), S_OK);
  int32_t preferred = 0;
  EXPECT_EQ(e->get_PreferredPOS(&preferred), S_OK);
  // The number is kept as a yes-or-no value: 7 is accepted and reads back as 1.
  EXPECT_EQ(preferred, 1);
  ScopedBstr misc;
  EXPECT_EQ(e->get_MiscelaneousAttribute(unknown.Get(), misc.Receive()), E_NOTIMPL);

  SetUDEntrySemanticSlot(e.Get(), u"1", {u"human"});
  VARIANT notArray{};
  notArray.vt = VT_I4;
  EXPECT_EQ(e->put_SemanticSlot(ScopedBstr(u"1").Get(), notArray), E_INVALIDARG);
  // A value that isn't an array is refused before the slot changes, so the list set earlier
  // survives.
  EXPECT_EQ(GetUDEntrySemanticSlot(e.Get(), u"1"), std::vector<std::u16string>{u"human"});

  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  ASSERT_EQ(QueryInterfaceInto(entry.Get(), IID_IDictionaryLookupResultEntry_LearningData, learning), S_OK);
  const ScopedBstr past(u"Past");
  // The accepted range runs from -1 to 1 with both ends included. NaN needs its own case because
  // every ordered comparison with it is false, so a test for "below -1 or above 1" alone would let
  // it through.
  for (const float bad : {1.5F, -1.01F, std::nanf("")}) {
    EXPECT_EQ(learning->put_LearningCount(past.Get(), bad), E_INVALIDARG);
  }
  EXPECT_EQ(learning->put_LearningCount(past.Get(), -1.0F), S_OK);
  EXPECT_EQ(learning->put_LearningCount(past.Get(), 1.0F), S_OK);
  float count = 0;
  EXPECT_EQ(learning->get_LearningCount(past.Get(), &count), S_OK);
  EXPECT_EQ(count, 1.0F);
  EXPECT_EQ(learning->ResetLearningCount(past.Get()), S_OK);
  // count still holds 1.0 from the read before, so the 0 expected next can only come from this
  // call.
  EXPECT_EQ(learning->get_LearningCount(past.Get(), &count), S_OK);
  EXPECT_EQ(count, 0.0F);
}

// The part of speech decides what a clone takes over. "Past" goes with "Verb" and is copied, while
// the inflection "Elsewhere" isn't and reads as empty in the copy.
TEST(UDStandaloneEntryTest, CloneCopiesOnlyTheFieldsOfThePartOfSpeech) {
  const ComPtr<IDispatch> entry = CreateUDStandaloneEntry(nullptr);
  const auto e = Editable(entry.Get());
  SetUDEntryText(e.Get(), &Entry::put_SourcePartOfSpeech, u"Verb");
  SetUDEntryText(e.Get(), &Entry::put_SourceInflection, u"Past", u"went");
  SetUDEntryText(e.Get(), &Entry::put_SourceInflection, u"Elsewhere", u"x");
  SetUDEntryText(e.Get(), &Entry::put_SourceInflectionPattern, u"Strong");
  SetUDEntrySemanticSlot(e.Get(), u"3", {u"human"});
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  ASSERT_EQ(QueryInterfaceInto(entry.Get(), IID_IDictionaryLookupResultEntry_LearningData, learning), S_OK);
  EXPECT_EQ(learning->put_LearningCount(ScopedBstr(u"Past").Get(), 0.5F), S_OK);

  ComPtr<IDispatch> copy;
  ASSERT_EQ(e->Clone(copy.Receive()), S_OK);
  const auto c = Editable(copy.Get());
  EXPECT_EQ(GetUDEntryText(c.Get(), &Entry::get_SourceInflection, u"Past"), u"went");
  EXPECT_EQ(GetUDEntryText(c.Get(), &Entry::get_SourceInflection, u"Elsewhere"), u"");
  // "Strong" was set on the original, but the copy shows the initial "Unknown": the inflection
  // pattern isn't carried over for this verb.
  EXPECT_EQ(Text(copy.Get(), &Entry::get_SourceInflectionPattern), u"Unknown");
  EXPECT_EQ(GetUDEntrySemanticSlot(c.Get(), u"3"), std::vector<std::u16string>{u"human"});
  ComPtr<IDictionaryLookupResultEntry_LearningData> copiedLearning;
  ASSERT_EQ(QueryInterfaceInto(copy.Get(), IID_IDictionaryLookupResultEntry_LearningData, copiedLearning), S_OK);
  // Starts at 1, so that the 0 expected below must have been written by the getter. The learning
  // count of 0.5 stays with the original.
  float count = 1;
  EXPECT_EQ(copiedLearning->get_LearningCount(ScopedBstr(u"Past").Get(), &count), S_OK);
  EXPECT_EQ(count, 0.0F);

  // Independent: changing the copy leaves the original.
  SetUDEntryText(c.Get(), &Entry::put_SourceInflection, u"Past", u"gone");
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_SourceInflection, u"Past"), u"went");

  // Changing the part of speech changes what the next clone takes: slot 3 was copied for "Verb"
  // but comes out empty for "Adverb".
  SetUDEntryText(e.Get(), &Entry::put_SourcePartOfSpeech, u"Adverb");
  // Receives a second clone into the same pointer; c keeps its own reference to the first one.
  ASSERT_EQ(e->Clone(copy.Receive()), S_OK);
  EXPECT_TRUE(GetUDEntrySemanticSlot(Editable(copy.Get()).Get(), u"3").empty());
  EXPECT_EQ(e->Clone(nullptr), E_POINTER);
}

TEST(CopyUDRecordToEntryTest, NounRecord) {
  UDEntryInOSS_EX record = record_fixtures::Noun(u"house", u"houses", u"casa");
  // The record's field names don't show their use: for a noun, TextB comes out as the plural of
  // the translation and TextD as its gender.
  record.TextB = u"casas";
  record.TextD = u"Feminine";
  const ComPtr<IDispatch> entry = FromRecord(record);
  const auto e = Editable(entry.Get());
  EXPECT_EQ(Text(entry.Get(), &Entry::get_SourcePartOfSpeech), u"Noun");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_TranslationPartOfSpeech), u"Noun");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_SourceSubPartOfSpeech), u"Unknown");
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_SourceInflection, u"Singular"), u"house");
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_SourceInflection, u"Plural"), u"houses");
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_TranslationInflection, u"Singular"), u"casa");
  EXPECT_EQ(GetUDEntryText(e.Get(), &Entry::get_TranslationInflection, u"Plural"), u"casas");
  EXPECT_EQ(Text(entry.Get(), &Entry::get_TranslationGender), u"Feminine");
}

TEST(CopyUDRecordToEntryTest, SubPartsOfSpeechByType) {
  struct Case {
    UDEntryInOSS_EX record;
    const char16_t* subPOS;
  };
  // The number is the type code, and verbs and adjectives read it differently. Verb type 7 has a
  // text of its own, while 0 and 10 give "Unknown". For adjectives 0 gives "Unknown", 1 "Plain"
  // and 2 "Preposition".
  const Case cases[] = {
      {record_fixtures::Verb(7, {u"get", u"got"}, u"salir"), u"Intransitive/Particle"},
      {record_fixtures::Verb(0, {u"get"}, u"salir"), u"Unknown"},
      {record_fixtures::Verb(10, {u"get"}, u"salir"), u"Unknown"},
      {record_fixtures::Adjective(0, u"red", u"rojo"), u"Unknown"},
      {record_fixtures::Adjective(1, u"red", u"rojo"), u"Plain"},
      {record_fixtures::Adjective(2, u"red", u"rojo"), u"Preposition"},
  };
  for (const Case& c : cases) {
    const ComPtr<IDispatch> entry = FromRecord(c.record);
    EXPECT_EQ(Text(entry.Get(), &Entry::get_SourceSubPartOfSpeech), c.subPOS);
  }
  const ComPtr<IDispatch> verb = FromRecord(cases[0].record);
  EXPECT_EQ(GetUDEntryText(Editable(verb.Get()).Get(), &Entry::get_TranslationInflection, u"Verb Base Form"),
            u"salir");
  // The second source form of the verb record, "got", becomes the inflection "Past".
  EXPECT_EQ(GetUDEntryText(Editable(verb.Get()).Get(), &Entry::get_SourceInflection, u"Past"), u"got");
}

TEST(CopyUDRecordToEntryTest, SemanticsAndPreferredPartOfSpeech) {
  UDEntryInOSS_EX record = record_fixtures::Verb(1, {u"eat"}, u"comer");
  // Record slots count from 0 and entry slots are named from "1", so index 0 is read below as "1"
  // and index 1 as "2". The text "automatic" becomes an empty list, and "food drink" is split at
  // the space into two atoms.
  record.SemanticSlot[0] = u"automatic";
  record.SemanticSlot[1] = u"food drink";
  const ComPtr<IDispatch> entry = FromRecord(record);
  const auto e = Editable(entry.Get());
  EXPECT_TRUE(GetUDEntrySemanticSlot(e.Get(), u"1").empty());
  EXPECT_EQ(GetUDEntrySemanticSlot(e.Get(), u"2"), (std::vector<std::u16string>{u"food", u"drink"}));

  // Each pair holds a code and the expected flag. As the target starts out preferred, the 0
  // expected for codes 0 and 2 proves that the flag was written, while 3 keeps the starting value.
  for (const auto& [codeC, expected] : {std::pair{0u, 0}, {1u, 1}, {2u, 0}, {3u, 1}}) {
    record.CodeC = codeC;
    const ComPtr<IUDEntryGroup> group(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
    const ComPtr<IDispatch> target = CreateUDStandaloneEntry(nullptr);
    SetUDEntryPreferredPOS(Editable(target.Get()).Get(), true);  // 3 leaves this value
    CopyUDRecordToEntry(target.Get(), group.Get());
    EXPECT_EQ(GetUDEntryPreferredPOS(Editable(target.Get()).Get()), expected == 1) << codeC;
  }
}

TEST(CopyUDRecordToEntryTest, PartOfSpeechCodesOutsideTheTableWriteNothing) {
  for (const uint32_t pos : {0u, 8u}) {
    const UDEntryInOSS_EX record = record_fixtures::Simple(pos, u"x", u"y");
    const ComPtr<IUDEntryGroup> group(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
    // Made outside the try block, so that the entry can still be examined after the throw; with
    // FromRecord it would be lost.
    const ComPtr<IDispatch> entry = CreateUDStandaloneEntry(nullptr);
    try {
      CopyUDRecordToEntry(entry.Get(), group.Get());
      // Records a failure without throwing, so the handler below doesn't take it for a refusal.
      ADD_FAILURE() << "POS " << pos << " was accepted";
    } catch (int32_t error) {
      EXPECT_EQ(error, E_INVALIDARG);
    }
    // Still the initial empty text: the code is checked before the part of speech is written.
    EXPECT_EQ(Text(entry.Get(), &Entry::get_SourcePartOfSpeech), u"");
  }
}

TEST(UDEntryLessTest, OrderOfKeysAndEntries) {
  // Builds entries that each differ from base in a single property, so every comparison below
  // shows the effect of that property alone.
  const auto entry = [](const char16_t* pos, const char16_t* preposition1,
                        const char16_t* placement, bool preferred, const char16_t* slot3) {
    const ComPtr<IDispatch> made = CreateUDStandaloneEntry(nullptr);
    const auto e = Editable(made.Get());
    SetUDEntryText(e.Get(), &Entry::put_SourcePartOfSpeech, pos);
    EXPECT_EQ(e->put_Preposition(1, ScopedBstr(preposition1).Get()), S_OK);
    EXPECT_EQ(e->put_AdjectivePlacement(ScopedBstr(placement).Get()), S_OK);
    SetUDEntryPreferredPOS(e.Get(), preferred);
    // A null slot3 leaves the slot empty, which is what the comparison with "animal" relies on.
    if (slot3 != nullptr) SetUDEntrySemanticSlot(e.Get(), u"3", {slot3});
    return made;
  };
  const ComPtr<IDispatch> base = entry(u"Verb", u"a", u"before", false, nullptr);
  const ComPtr<IDispatch> otherPreposition = entry(u"Verb", u"b", u"before", false, nullptr);
  const ComPtr<IDispatch> otherPlacement = entry(u"Verb", u"a", u"after", false, nullptr);
  const ComPtr<IDispatch> preferred = entry(u"Verb", u"a", u"before", true, nullptr);
  const ComPtr<IDispatch> withAtom = entry(u"Verb", u"a", u"before", false, u"animal");

  EXPECT_TRUE(UDEntryLess(base.Get(), otherPreposition.Get()));
  EXPECT_FALSE(UDEntryLess(otherPreposition.Get(), base.Get()));
  // Neither entry is less than the other, so the two count as equal in this order: adjective
  // placement has no part in it.
  EXPECT_FALSE(UDEntryLess(base.Get(), otherPlacement.Get()));
  EXPECT_FALSE(UDEntryLess(otherPlacement.Get(), base.Get()));
  // With all else equal, the entry that isn't preferred comes first.
  EXPECT_TRUE(UDEntryLess(base.Get(), preferred.Get()));
  // "animal" orders before "automatic", the text of an empty slot.
  EXPECT_TRUE(UDEntryLess(withAtom.Get(), base.Get()));

  // With equal last numbers and no entries, the smaller first number comes first: -3 before 7.
  LookupResultKey a{7, {}, 30001};
  LookupResultKey b{-3, {}, 30001};
  EXPECT_TRUE(LookupResultKeyLess(b, a));
  // The last number outweighs the first: 1000 sorts before 10000, although the first numbers, 100
  // and 0, would give the opposite order.
  LookupResultKey compiled{100, {}, 1000};
  LookupResultKey user{0, otherPreposition, 10000};
  EXPECT_TRUE(LookupResultKeyLess(compiled, user));
  EXPECT_FALSE(LookupResultKeyLess(user, compiled));

  bool less = false;
  // The return value tells whether the texts differ and so settle the order; less gives the
  // direction. Equal texts return false, which leaves the decision to a later criterion.
  EXPECT_FALSE(DecideByText(u"ab", u"ab", less));
  // A text that is the beginning of the other comes first.
  EXPECT_TRUE(DecideByText(u"ab", u"abc", less));
  EXPECT_TRUE(less);
  // The character U+00E9 sorts after "z", as its code 0xE9 is greater than 0x7A; this isn't the
  // order of a printed dictionary.
  EXPECT_TRUE(DecideByText(u"\xE9", u"z", less));
  EXPECT_FALSE(less);
}

}  // namespace
