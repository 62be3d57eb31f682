/*
 * Checks the names a client can set on words and phrases, their conversion to and from the
 * engine's records, and the requests built on them. A client describes a setting as start, length
 * and name in three parallel safe arrays; a record holds a code, a start and an end. AdjustPOSes
 * answers in the same variants it reads, so its tests fill the fixture's variants, call, and read
 * them again. The engine context supplies the preferences and collects the error reports that go
 * with a failing result.
 */
#include "server/translation/jobs/POSSettingRequests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "core/symbols/PublicSymbolTable.h"
#include "platform/SafeArray.h"
#include "server/CheckCodePage.h"
#include "server/translation/jobs/POSSettingTable.h"
#include "server/translation/jobs/SafeArrayView.h"

using namespace platform;

namespace {

// A missing name has to be recorded as a failure: the 0 returned for it maps to "MiscOther", which
// is just what the "AUX" and "INTERJ" cases expect, so they would pass unnoticed.
uint32_t PublicIdNamed(const char* name) {
  for (const PublicSymbolRow& row : PublicSymbolTable) {
    if (std::strcmp(row.name, name) == 0) return row.id;
  }
  ADD_FAILURE() << "no public symbol " << name;
  return 0;
}

std::vector<uint32_t> Words(const VARIANT& value) { return SafeArrayView(value).ReadWords(); }
std::vector<std::u16string> Strings(const VARIANT& value) {
  return SafeArrayView(value).ReadStrings();
}

TEST(POSSettingTableTest, NamesKindsAndCodesInClientOrder) {
  const std::vector<std::u16string> expected = {
      u"Noun",          u"Verb",        u"Adjective",        u"Adverb",        u"Auxiliary",
      u"Conjunction",   u"Group",       u"Noun Phrase",      u"Verb Phrase",   u"Adjective Phrase",
      u"Adverb Phrase", u"Prepositional Phrase", u"Untranslated"};
  std::vector<std::u16string> names;
  for (const POSSettingRow& row : POSSettingTable()) {
    names.emplace_back(row.name);
    // Each name owns two neighbouring kinds, begin and then end, so a row's end kind can be worked
    // out from its begin kind.
    EXPECT_EQ(row.endKind, row.beginKind + 1);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(LookupPOSSetting(u"Adjective Phrase").beginKind, 65);
  EXPECT_EQ(LookupPOSSetting(u"Prepositional Phrase").code, 67);
  EXPECT_EQ(LookupPOSSetting(u"Untranslated").code, kPOSLiteralFlag);
  // Three near misses: wrong case, empty, and a trailing blank. The lookup neither folds case nor
  // trims.
  for (const char16_t* unknown : {u"noun", u"", u"Noun "}) {
    EXPECT_EQ(LookupPOSSetting(unknown).name, u"Group") << "unknown names mark a group";
  }
}

TEST(POSSettingTableTest, TriplesAndRecordsConvertBothWays) {
  // The end is start plus length, so 5 and 2 give 7. Both are cut to 16 bits: 70000 becomes 4464
  // and 140000 becomes 8928. Unlike LookupPOSSetting, which answers "Group" for an unknown name,
  // the conversion leaves the entry out.
  const std::vector<POSSetting> records = POSSettingsFromTriples({
      {0, 4, u"Noun"},
      {2, 3, u"noun"},  // case matters: dropped
      {70000, 70000, u"Verb Phrase"},  // cut to 16 bits
      {5, 2, u"Untranslated"},
  });
  EXPECT_EQ(records, (std::vector<POSSetting>{{1, 0, 4},
                                              {66, uint16_t(70000), uint16_t(140000)},
                                              {kPOSLiteralFlag, 5, 7}}));

  // The length is end minus start, so 5 to 9 gives 4. Four records still make four triples,
  // because one yields two and another none. Here 65 is a code and means "Noun Phrase"; as a begin
  // kind the same number belongs to "Adjective Phrase".
  const std::vector<POSSettingTriple> triples = TriplesFromPOSSettings({
      {1, 0, 4},
      {kPOSLiteralFlag | 65, 5, 9},  // both: "Untranslated" first
      {0x7F, 1, 2},                  // no class of the table
      {kPOSLiteralFlag, 3, 4},
  });
  EXPECT_EQ(triples, (std::vector<POSSettingTriple>{{0, 4, u"Noun"},
                                                    {5, 4, u"Untranslated"},
                                                    {5, 4, u"Noun Phrase"},
                                                    {3, 1, u"Untranslated"}}));
}

TEST(POSSettingRequestsTest, SettableNamesAreTheTableInOrder) {
  FakeEngineContext engine;
  ScopedVariant names;
  ASSERT_EQ(GetSettablePOSNames(engine, names.Get()), S_OK);
  EXPECT_EQ(names->vt, VT_ARRAY | VT_BSTR);
  const std::vector<std::u16string> got = Strings(*names.Get());
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(got.size(), 13u);
  EXPECT_EQ(got[9], u"Adjective Phrase");
  EXPECT_EQ(got[10], u"Adverb Phrase");
  EXPECT_EQ(got[11], u"Prepositional Phrase");
}

TEST(POSSettingRequestsTest, HighLevelNamesOfFineIds) {
  FakeEngineContext engine;
  struct Case {
    const char* symbol;
    const char16_t* name;
  };
  // These names are a different list from the settable ones: "Preposition" and "MiscOther" are not
  // in that table, and "AUX" does not come out as "Auxiliary".
  const Case cases[] = {
      {"ADJ", u"Adjective"},   {"PREP", u"Preposition"}, {"CONJ", u"Conjunction"},
      {"AUX", u"MiscOther"},   {"INTERJ", u"MiscOther"}, {"ADV", u"Adverb"},
  };
  for (const Case& c : cases) {
    ScopedBstr name;
    ASSERT_EQ(GetHighLevelPOSName(engine, PublicIdNamed(c.symbol), name.Receive()), S_OK);
    EXPECT_EQ(BstrToString(name.Get()), c.name) << c.symbol;
  }
  for (uint32_t unnamed : {0u, 40000u, 0xFFFFFFF0u}) {
    ScopedBstr name;
    EXPECT_EQ(GetHighLevelPOSName(engine, unnamed, name.Receive()), S_OK)
        << "an id without a name maps to symbol 0";
    EXPECT_EQ(BstrToString(name.Get()), u"MiscOther");
  }
}

class AdjustPOSesTest : public ::testing::Test {
protected:
  // Without a system dictionary named in the preferences AdjustPOSes fails with a report, as the
  // last test shows.
  AdjustPOSesTest() { engine_.Put(u"Dictionary_0", u"x.sdes"); }

  // Each call builds all three arrays anew, so what an earlier call left in the variants does not
  // carry over. Afterwards they hold the answer, or on a mismatch still the input.
  HRESULT Adjust(const char16_t* sentence, const std::vector<uint32_t>& starts,
                 const std::vector<uint32_t>& lengths, const std::vector<std::u16string>& names) {
    BuildSafeArrayOfUI4(starts, starts_.Get());
    BuildSafeArrayOfUI4(lengths, lengths_.Get());
    BuildSafeArrayOfBSTR(names, names_.Get());
    const ScopedBstr text(sentence);
    return AdjustPOSes(engine_, text.Get(), starts_.Get(), lengths_.Get(), names_.Get());
  }

  DictionarySetFiles files_;
  FakeEngineContext engine_;
  ScopedVariant starts_, lengths_, names_;
};

TEST_F(AdjustPOSesTest, SettingsAreWidenedToWordsAndUnknownNamesDropped) {
  // "The big dog barks.": The 0-3, big 4-7, dog 8-11, barks 12-17.
  ASSERT_EQ(Adjust(u"The big dog barks.", {0, 9, 4}, {11, 1, 3},
                   {u"Noun Phrase", u"Noun", u"adjective"}),
            S_OK);
  // The noun was set on one character, 9 to 10, inside "dog" and grows to the whole word, 8 to 11.
  // The noun phrase already ends at word limits and stays. The lower-case "adjective" is no known
  // name, so its entry goes from all three arrays.
  EXPECT_EQ(Words(*starts_.Get()), (std::vector<uint32_t>{0, 8}));
  EXPECT_EQ(Words(*lengths_.Get()), (std::vector<uint32_t>{11, 3}));
  EXPECT_EQ(Strings(*names_.Get()), (std::vector<std::u16string>{u"Noun Phrase", u"Noun"}));
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(AdjustPOSesTest, EmptyArraysComeBackEmpty) {
  ASSERT_EQ(Adjust(u"The big dog barks.", {}, {}, {}), S_OK);
  // An empty answer is still an array of the right element type, not an empty variant.
  EXPECT_EQ(starts_->vt, VT_ARRAY | VT_UI4);
  EXPECT_TRUE(Words(*starts_.Get()).empty());
  EXPECT_TRUE(Words(*lengths_.Get()).empty());
  EXPECT_TRUE(Strings(*names_.Get()).empty());
}

TEST_F(AdjustPOSesTest, MismatchedArraysLeaveTheVariantsAlone) {
  struct Case {
    std::vector<uint32_t> starts, lengths;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {{0, 4, 8}, {3, 3}, {u"Noun", u"Noun", u"Noun"}},
      {{0, 4}, {3, 3}, {u"Noun"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Adjust(u"The big dog barks.", c.starts, c.lengths, c.names), E_INVALIDARG);
    EXPECT_EQ(Words(*starts_.Get()), c.starts);
    EXPECT_EQ(Strings(*names_.Get()), c.names);
  }

  // Names that are no strings.
  BuildSafeArrayOfUI4({0}, starts_.Get());
  BuildSafeArrayOfUI4({3}, lengths_.Get());
  // The three counts agree at one each, so the element type of the names is the only reason left
  // to refuse the call.
  BuildSafeArrayOfUI4({1}, names_.Get());
  const ScopedBstr text(u"The dog.");
  EXPECT_EQ(AdjustPOSes(engine_, text.Get(), starts_.Get(), lengths_.Get(), names_.Get()),
            E_INVALIDARG);
  EXPECT_EQ(Words(*names_.Get()), (std::vector<uint32_t>{1}));
}

TEST_F(AdjustPOSesTest, AMissingCodePageIsReportedAndFails) {
  const CodePageProbe previous = SetCodePageProbe([](uint32_t) { return false; });
  const HRESULT result = Adjust(u"The dog.", {}, {}, {});
  // Put back before the first check: a failing ASSERT returns at once and would leave the false
  // probe in place for later tests.
  SetCodePageProbe(previous);
  EXPECT_EQ(result, E_FAIL);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 33);
}

TEST_F(AdjustPOSesTest, NoSystemDictionaryIsReportedOnce) {
  FakeEngineContext bare;  // preferences without dictionaries
  ScopedVariant starts, lengths, names;
  BuildSafeArrayOfUI4({}, starts.Get());
  BuildSafeArrayOfUI4({}, lengths.Get());
  BuildSafeArrayOfBSTR({}, names.Get());
  const ScopedBstr text(u"The dog.");
  EXPECT_EQ(AdjustPOSes(bare, text.Get(), starts.Get(), lengths.Get(), names.Get()), E_FAIL);
  // Nothing was put into this context, and Put is the other caller of EnsurePreferences, so the
  // one call counted comes from the request itself.
  EXPECT_EQ(bare.ensureCalls, 1);
  ASSERT_EQ(bare.errors->reports.size(), 1u);
  EXPECT_EQ(bare.errors->reports[0]->code, 11);
}

}  // namespace
