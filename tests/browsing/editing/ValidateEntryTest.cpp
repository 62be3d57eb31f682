// Validation of editable entries: the conversion's own refusals and the record rules, each
// reported with its engine code and field code.
#include "EditingFixture.h"

#include "browsing/editing/RecordFromUDEntry.h"

#include <optional>

using namespace platform;

namespace {

// Feeds entries to ValidateEntry and RecordFromUDEntry and compares the answers with fixed
// expectations. The table-driven test pairs each entry with its result code and the exact list of
// engine and field codes sent to the sink, then repeats the call without a sink. The other tests
// convert entries straight to records and check single fields: subtype numbers, texts, slots and
// learning counts. Both kinds start from House and change only the part under test.
struct ValidationCase {
  const char* what;
  std::optional<EntryFields> fields;  // nothing: an object that is not an entry
  HRESULT result;
  std::vector<std::pair<int32_t, int32_t>> reports;  // engine code, field code
};

// The translation is fixed, so verb cases differ only in subtype and source forms.
EntryFields Verb(const std::u16string& subPOS, const std::u16string& infinitive,
                 const std::u16string& past) {
  EntryFields fields;
  fields.pos = u"Verb";
  fields.subPOS = subPOS;
  fields.source = {{u"Infinitive", infinitive}, {u"Past", past}};
  fields.translation = {{u"Verb Base Form", u"ir"}};
  return fields;
}

class ValidateEntryTest : public EditingFixture {};

TEST_F(ValidateEntryTest, ReportsEveryFailedRuleWithItsCodes) {
  EntryFields noGender = House();
  noGender.translationGender.clear();
  EntryFields nineAtoms = House();
  // Nine atoms in one slot, one above the limit of 8.
  nineAtoms.slots[u"1"] = {u"abstract", u"action", u"animate", u"artifact", u"business",
                           u"cognition", u"document", u"food", u"vehicle"};
  EntryFields fond;
  fond.pos = u"Adjective";
  fond.subPOS = u"Preposition";
  fond.source = {{u"Adjective Base Form", u"fond"}};
  fond.translation = {{u"Adjective Base Form", u"aficionado"}};
  EntryFields special;
  special.pos = u"Special";

  // S_FALSE comes with reports in each row that has it, while E_INVALIDARG may come with none, as
  // for the fresh entry and Special. Reports are compared in order, so the three for the object
  // that is not an entry must arrive as 112, 108, 109.
  const std::vector<ValidationCase> cases = {
      {"not an entry", std::nullopt, S_FALSE, {{112, 1}, {108, 8}, {109, 10}}},
      {"a valid noun", House(), S_OK, {}},
      {"a fresh entry", EntryFields{}, E_INVALIDARG, {}},
      {"Special", special, E_INVALIDARG, {}},
      {"noun without gender", noGender, E_INVALIDARG, {{125, -1}}},
      {"lower-case subtype", Verb(u"transitive", u"go", u"went"), E_INVALIDARG, {{124, 2}}},
      {"nine atoms", nineAtoms, S_FALSE, {{104, 9}}},
      {"fond", fond, S_FALSE, {{101, 8}}},
      {"give up / gave", Verb(u"Transitive/Particle", u"give up", u"gave"), S_FALSE, {{102, 8}}},
      {"go / went", Verb(u"Intransitive/Particle", u"go", u"went"), S_OK, {}},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // manager_ stands in as a dispatch object that is not an entry.
    const ComPtr<IDispatch> entry = c.fields ? MakeEntry(*c.fields) : manager_;
    const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
    EXPECT_EQ(Editing()->ValidateEntry(entry.Get(), static_cast<ITranslationError*>(sink.Get())),
              c.result);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const auto& report : sink->reports) {
      got.emplace_back(report->code, FieldCode(*report));
      EXPECT_EQ(report->severity, 3);
      ComPtr<IDispatch> which;
      // Checked before the next line dereferences the details.
      ASSERT_TRUE(Details(*report));
      Details(*report)->get_WhichEntry(which.Receive());
      // Even the object that is not an entry is handed back as the culprit.
      EXPECT_EQ(which.Get(), entry.Get());
    }
    // An accepted entry must leave the sink empty, since its expected list is empty.
    EXPECT_EQ(got, c.reports);
    // Without a sink the answer is the same.
    EXPECT_EQ(Editing()->ValidateEntry(entry.Get(), nullptr), c.result);
  }
}

TEST_F(ValidateEntryTest, NineAtomsNameTheLimitAndFieldsAreConvertedPerRow) {
  EntryFields nine = House();
  nine.slots[u"1"] = {u"abstract", u"action", u"animate", u"artifact", u"business",
                      u"cognition", u"document", u"food", u"vehicle"};
  const ComPtr<IDispatch> entry = MakeEntry(nine);
  const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  Editing()->ValidateEntry(entry.Get(), static_cast<ITranslationError*>(sink.Get()));
  ASSERT_EQ(sink->reports.size(), 1u);
  ScopedBstr misc;
  Details(*sink->reports[0])->get_MiscData(misc.Receive());
  // The extra data holds the limit, 8, and not the nine atoms found.
  EXPECT_EQ(BstrToString(misc.Get()), u"8");

  EntryFields preposition;
  preposition.pos = u"Preposition";
  preposition.source = {{u"Preposition Base Form", u"near"}};
  preposition.translation = {{u"Preposition Base Form", u"cerca de"}};
  // Only Adverbish gives 2 here; the empty subtype and the two other names give 1.
  for (const auto& [subPOS, expected] : std::vector<std::pair<std::u16string, uint32_t>>{
           {u"Adjectivish", 1}, {u"", 1}, {u"Other", 1}, {u"Adverbish", 2}}) {
    preposition.subPOS = subPOS;
    // The conversion runs without a sink.
    EXPECT_EQ(RecordFromUDEntry(MakeEntry(preposition).Get(), nullptr).SubTypeB, expected);
  }

  const UDEntryInOSS_EX house = RecordFromUDEntry(MakeEntry(House()).Get(), nullptr);
  EXPECT_EQ(house.POS, UDEntryInOSS_EX::kNoun);
  EXPECT_EQ(house.TextA, u"casa");
  EXPECT_EQ(house.TextB, u"casas");
  EXPECT_EQ(house.TextD, u"Feminine");
  EXPECT_EQ(house.SemanticSlot[0], u"automatic");
  // TextC stays empty although the texts on either side of it are filled.
  EXPECT_TRUE(house.TextC.empty());
  EXPECT_EQ(house.CodeC, 0u);
}

TEST_F(ValidateEntryTest, LearningWeightsBecomeFixedPointWords) {
  EntryFields house = House();
  // A weight is multiplied by 2048 and cut to a whole number: 0.5 gives 1024, and 0.0004 gives
  // 0.8192, which becomes 0 where rounding would give 1.
  house.learning = {{u"Singular", 0.5f}, {u"Plural", 0.0004f}};
  house.preferred = true;
  const UDEntryInOSS_EX record = RecordFromUDEntry(MakeEntry(house).Get(), nullptr);
  EXPECT_EQ(record.LearningCount[0], 1024u);
  EXPECT_EQ(record.LearningFlags[0], 0xBu);
  EXPECT_EQ(record.LearningCount[1], 0u);
  // The flags are the same as for the first form, although this count came out as 0.
  EXPECT_EQ(record.LearningFlags[1], 0xBu);
  house.learning = {{u"Singular", 1.0f}};
  // The full weight 1.0 gives 2048, so the count does not stop at 2047.
  EXPECT_EQ(RecordFromUDEntry(MakeEntry(house).Get(), nullptr).LearningCount[0], 2048u);
  // record was converted before learning was changed. The 1 comes from preferred; the plain House
  // entry above gives 0.
  EXPECT_EQ(record.CodeC, 1u);
}

}  // namespace
