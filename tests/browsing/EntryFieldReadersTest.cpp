// Reading an editable entry's inflections and semantic slots by the schema's names.
#include "browsing/EntryFieldReaders.h"

#include "FakeEditableEntry.h"

#include "platform/ComPtr.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Atoms = std::vector<std::u16string>;

// Adopt takes over the first reference of the new fake, so the entry goes away with the returned
// pointer.
ComPtr<FakeEditableEntry> Entry() {
  return ComPtr<FakeEditableEntry>::Adopt(new FakeEditableEntry);
}

// The cast names the interface whose IDispatch part is handed over, which keeps the choice
// definite.
IDispatch* AsDispatch(FakeEditableEntry* entry) {
  return static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry);
}

TEST(EntryFieldReadersTest, InflectionMapHoldsExactlyTheNamesOfThePartOfSpeech) {
  const ComPtr<FakeEditableEntry> entry = Entry();
  entry->sourcePOS = u"Noun";
  // The past form is stored although a noun has no such name. It must not show up, since the map
  // is built from the names of the part of speech and not from what the entry holds.
  entry->source = {{u"Singular", u"house"}, {u"Plural", u"houses"}, {u"Past", u"stray"}};
  const std::map<std::u16string, std::u16string> expected = {{u"Singular", u"house"},
                                                             {u"Plural", u"houses"}};
  EXPECT_EQ(ReadInflectionMap(InflectionSide::Source, AsDispatch(entry.Get())), expected);

  // A getter that fails leaves its name in the map with an empty text. One bad field neither drops
  // the key nor stops the reading.
  entry->failures[u"Plural"] = E_FAIL;
  const std::map<std::u16string, std::u16string> withFailure = {{u"Singular", u"house"},
                                                                {u"Plural", u""}};
  EXPECT_EQ(ReadInflectionMap(InflectionSide::Source, AsDispatch(entry.Get())), withFailure);

  // The translation side goes by its own part of speech, so the source can remain a noun. A verb
  // has six translation names, and the five without a stored text come back empty.
  entry->translationPOS = u"Verb";
  entry->translation = {{u"Verb Base Form", u"andar"}};
  const auto verb = ReadInflectionMap(InflectionSide::Translation, AsDispatch(entry.Get()));
  EXPECT_EQ(verb.size(), 6u);
  EXPECT_EQ(verb.at(u"Verb Base Form"), u"andar");
  EXPECT_EQ(verb.at(u"Past"), u"");
}

TEST(EntryFieldReadersTest, SemanticSlotMapByTheSourcePartOfSpeech) {
  const ComPtr<FakeEditableEntry> entry = Entry();
  entry->sourcePOS = u"Adjective";
  // An adjective has slots 1 and 2, so the third is ignored. Slot 2 holds atoms but its getter is
  // made to fail, which gives an empty list under its name.
  entry->slots = {{u"1", {u"vehicle"}}, {u"2", {u"time", u"place"}}, {u"3", {u"stray"}}};
  entry->failures[u"2"] = E_FAIL;
  const std::map<std::u16string, Atoms> expected = {{u"1", {u"vehicle"}}, {u"2", {}}};
  EXPECT_EQ(ReadSemanticSlotMap(AsDispatch(entry.Get())), expected);
  entry->sourcePOS = u"Adverb";
  EXPECT_TRUE(ReadSemanticSlotMap(AsDispatch(entry.Get())).empty());
}

TEST(EntryFieldReadersTest, AccessorsConvertAndRaise) {
  const ComPtr<FakeEditableEntry> entry = Entry();
  IDictionaryLookupResultEntry_UDEntry* editable = entry.Get();
  // The member pointer picks the property. Inflections go through the same helpers with the form's
  // name as an extra argument.
  SetUDEntryText(editable, &IDictionaryLookupResultEntry_UDEntry::put_SourcePartOfSpeech, u"Verb");
  EXPECT_EQ(GetUDEntryText(editable, &IDictionaryLookupResultEntry_UDEntry::get_SourcePartOfSpeech),
            u"Verb");
  SetUDEntryText(editable, &IDictionaryLookupResultEntry_UDEntry::put_SourceInflection, u"Past",
                 u"walked");
  EXPECT_EQ(GetUDEntryText(editable, &IDictionaryLookupResultEntry_UDEntry::get_SourceInflection,
                           u"Past"),
            u"walked");
  SetUDEntrySemanticSlot(editable, u"1", {u"a", u"b"});
  EXPECT_EQ(GetUDEntrySemanticSlot(editable, u"1"), (Atoms{u"a", u"b"}));
  SetUDEntryPreferredPOS(editable, true);
  EXPECT_EQ(entry->preferredPOS, 1);
  EXPECT_TRUE(GetUDEntryPreferredPOS(editable));

  // A failed getter is raised as its result code, thrown as a plain int32_t.
  EXPECT_THROW(GetUDEntryText(editable, &IDictionaryLookupResultEntry_UDEntry::get_SourceGender),
               int32_t);
  // EXPECT_THROW checks only the type, so the value is caught and compared by hand. FAIL is
  // reached only when nothing was thrown.
  try {
    GetUDEntryPreferredPOS(nullptr);
    FAIL() << "a null entry was read";
  } catch (int32_t result) {
    EXPECT_EQ(result, E_NOINTERFACE);
  }
  try {
    // A missing entry raises an error, unlike a single failing field, which just reads as empty.
    ReadInflectionMap(InflectionSide::Source, nullptr);
    FAIL() << "a null entry was read";
  } catch (int32_t result) {
    EXPECT_EQ(result, E_NOINTERFACE);
  }
}

}  // namespace
