// The user-dictionary entry group: its slots' ranges and null pointers, the comparison, reading
// it back into a record, and validation with reports to a client's error sink.
#include "userdict/COM_UDEntryGroup_EJ.h"

#include <gtest/gtest.h>

#include <functional>

#include "RecordFixtures.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"
#include "support/RecordingTranslationError.h"
#include "userdict/RecordFromEntryGroup.h"

using namespace platform;

namespace {

using namespace record_fixtures;

// Wraps the record in a COM object, so the tests reach it through the interface as a client would.
ComPtr<COM_UDEntryGroup_EJ> Group(const UDEntryInOSS_EX& record) {
  return MakeComObject<COM_UDEntryGroup_EJ>(record);
}

TEST(EntryGroup, SlotsCheckTheirRangesAndPointers) {
  const ComPtr<COM_UDEntryGroup_EJ> group = Group(Noun(u"cat", u"cats", u"gato"));
  IUDEntryGroup& g = *group.Get();
  int32_t number = 0;
  ScopedBstr text;
  ScopedBstr value(u"x");
  // The calls are stored as lambdas and run in table order on one group, so they share its state
  // and the variables number and text. The order of the checks differs by method:
  // get_SourceInflection looks at the index first, so 5 with null gives E_FAIL and 4 with null
  // E_POINTER, while SourceInflectionCountForPOS looks at the pointer first, so 9 with null gives
  // E_POINTER.
  struct Case {
    const char* call;
    std::function<HRESULT()> run;
    HRESULT expected;
  } cases[] = {
      {"put_POS 0", [&] { return g.put_POS(0); }, E_FAIL},
      {"put_POS 8", [&] { return g.put_POS(8); }, E_FAIL},
      {"put_POS 3", [&] { return g.put_POS(3); }, S_OK},
      {"get_POS null", [&] { return g.get_POS(nullptr); }, E_POINTER},
      {"get_SourceInflection 5, null", [&] { return g.get_SourceInflection(5, nullptr); }, E_FAIL},
      {"get_SourceInflection 4, null", [&] { return g.get_SourceInflection(4, nullptr); }, E_POINTER},
      {"get_SourceInflection -1", [&] { return g.get_SourceInflection(-1, text.Receive()); }, E_FAIL},
      {"put_SourceInflection 5", [&] { return g.put_SourceInflection(5, value.Get()); }, E_FAIL},
      {"SourceInflectionCountForPOS 9, null", [&] { return g.SourceInflectionCountForPOS(9, nullptr); }, E_POINTER},
      {"SourceInflectionCountForPOS 9", [&] { return g.SourceInflectionCountForPOS(9, &number); }, E_FAIL},
      {"SourceInflectionCountForPOS 4", [&] { return g.SourceInflectionCountForPOS(4, &number); }, S_OK},
      {"get_LearningCount 5", [&] { return g.get_LearningCount(5, &number); }, E_FAIL},
      {"put_LearningFlags 5", [&] { return g.put_LearningFlags(5, 1); }, E_FAIL},
      {"put_VerbType 10", [&] { return g.put_VerbType(10); }, E_FAIL},
      {"put_VerbType 9", [&] { return g.put_VerbType(9); }, S_OK},
      {"put_SubTypeB 3", [&] { return g.put_SubTypeB(3); }, E_FAIL},
      {"put_AdjectiveType -1", [&] { return g.put_AdjectiveType(-1); }, E_FAIL},
      {"put_CodeC 3", [&] { return g.put_CodeC(3); }, E_FAIL},
      {"get_Preposition 2", [&] { return g.get_Preposition(2, text.Receive()); }, E_FAIL},
      {"put_Preposition 2", [&] { return g.put_Preposition(2, value.Get()); }, E_FAIL},
      {"get_SemanticSlot 3", [&] { return g.get_SemanticSlot(3, text.Receive()); }, E_FAIL},
      {"put_SemanticSlot 2", [&] { return g.put_SemanticSlot(2, value.Get()); }, S_OK},
      {"get_ReservedText null", [&] { return g.get_ReservedText(7, nullptr); }, E_POINTER},
      {"put_ReservedText", [&] { return g.put_ReservedText(7, value.Get()); }, S_OK},
      {"get_TextD null", [&] { return g.get_TextD(nullptr); }, E_POINTER},
      {"Clone null", [&] { return g.Clone(nullptr); }, E_POINTER},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
  // Five is the count of forms for POS 4. The later get_LearningCount with index 5 gets the same
  // variable and must leave it alone when it fails.
  EXPECT_EQ(number, 5);
  ASSERT_EQ(g.get_ReservedText(0, text.Receive()), S_OK);
  // Checked apart from the length, because SysStringLen gives 0 for a null string too.
  ASSERT_NE(text.Get(), nullptr);
  EXPECT_EQ(SysStringLen(text.Get()), 0u) << "always an empty text";
}

TEST(EntryGroup, AFailedSetterLeavesTheValidationCache) {
  const ComPtr<COM_UDEntryGroup_EJ> group = Group(Noun(u"cat", u"cats", u"gato"));
  // Sets the Validated flag that the two setter calls below are measured against.
  ASSERT_EQ(group->Validate(nullptr, nullptr), S_OK);
  EXPECT_EQ(group->put_POS(8), E_FAIL);
  EXPECT_TRUE(group->Record().Validated);
  EXPECT_EQ(group->Record().POS, 3u);
  // The POS is 3 already, yet the successful call still clears the flag: a setter drops the
  // validation whether or not the value changes.
  EXPECT_EQ(group->put_POS(3), S_OK);
  EXPECT_FALSE(group->Record().Validated);
}

TEST(EntryGroup, HeadwordIsTheFirstNonEmptyFormOfAllFive) {
  UDEntryInOSS_EX record = Simple(2, u"", u"x");
  // Forms 0 to 2 stay empty, so the search has to go on to index 3.
  record.SourceInflection[3] = u"late";
  const ComPtr<COM_UDEntryGroup_EJ> group = Group(record);
  int32_t index = -1;
  ScopedBstr headword;
  EXPECT_EQ(group->get_HeadwordIndex(&index), S_OK);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(group->get_Headword(headword.Receive()), S_OK);
  EXPECT_EQ(BstrToString(headword.Get()), u"late");
  ScopedBstr none;
  EXPECT_EQ(group->put_SourceInflection(3, none.Get()), S_OK);
  EXPECT_EQ(group->get_HeadwordIndex(&index), S_OK);
  // With the five forms all empty the index falls back to 0 and the call still succeeds, so a
  // result of 0 does not prove that there is a headword.
  EXPECT_EQ(index, 0);
}

// IsSameEntry and the record's == answer different questions. The always-use code, the learning
// weight and an adverb's TextB set two entries apart for IsSameEntry but not for ==, while a
// noun's TextD counts for both.
TEST(EntryGroup, SameEntryLooksFurtherThanRecordEquality) {
  const UDEntryInOSS_EX cat = Noun(u"cat", u"cats", u"gato");
  UDEntryInOSS_EX alwaysUse = cat;
  alwaysUse.CodeC = 1;
  UDEntryInOSS_EX used = cat;
  used.LearningCount[0] = 1;
  UDEntryInOSS_EX weighted = cat;
  // With a flag set, 5 is a finished weight of 5/2048, about 0.00244. The count of 1 without a
  // flag stands for one step of 0.0025. The two differ as weights, yet both are stored as the word
  // 5.
  weighted.LearningCount[0] = 5;
  weighted.LearningFlags[0] = 0x1;
  UDEntryInOSS_EX gender = cat;
  gender.TextD = u"Feminine";
  UDEntryInOSS_EX adverb = Simple(2, u"fast", u"rápido");
  UDEntryInOSS_EX adverbWithB = adverb;
  adverbWithB.TextB = u"x";
  struct Case {
    const char* what;
    UDEntryInOSS_EX a, b;
    bool sameEntry, equalRecords;
  } cases[] = {
      {"identical", cat, cat, true, true},
      {"always-use differs", cat, alwaysUse, false, true},
      {"use count 1 against weight 5/2048", used, weighted, false, true},
      {"noun gender", cat, gender, false, false},
      {"inflected translation of an adverb", adverb, adverbWithB, false, true},
  };
  for (const Case& c : cases) {
    const ComPtr<COM_UDEntryGroup_EJ> a = Group(c.a);
    const ComPtr<COM_UDEntryGroup_EJ> b = Group(c.b);
    EXPECT_EQ(a->IsSameEntry(b.Get()), c.sameEntry ? S_OK : S_FALSE) << c.what;
    EXPECT_EQ(c.a == c.b, c.equalRecords) << c.what;
  }
  // Stored through RecordFromEntryGroup, the use count and the weight become the same word.
  EXPECT_EQ(RecordFromEntryGroup(Group(used).Get()).LearningCount[0],
            RecordFromEntryGroup(Group(weighted).Get()).LearningCount[0]);
  // A COM object that is no entry group gives S_FALSE, the same answer as a different entry, and
  // not a failure code.
  const ComPtr<RecordingTranslationError> notAnEntry = MakeComObject<RecordingTranslationError>();
  EXPECT_EQ(Group(cat)->IsSameEntry(static_cast<ITranslationError*>(notAnEntry.Get())), S_FALSE);
}

TEST(EntryGroup, RecordFromEntryGroupStoresFixedPointWeights) {
  UDEntryInOSS_EX record = Verb(1, {u"run", u"ran", u"run", u"runs", u"running"}, u"correr");
  // The flags decide how a count is read. Without a flag it is a number of uses: 1 gives 0.0025 *
  // 2048 = 5.12, stored as 5, and 100 gives 453. The value 0xFFFFFFFF is -1 as a signed number and
  // takes no step, so it gives 0. The 7 has flags and is already a fixed-point word, so it stays.
  record.LearningCount = {1, 100, 0xFFFFFFFF, 7, 0};
  record.LearningFlags = {0, 0, 0, 0xB, 0};
  record.AdjectivePlacement = u"After";
  record.CodeC = 2;
  const UDEntryInOSS_EX back = RecordFromEntryGroup(Group(record).Get());
  EXPECT_EQ(back.LearningCount, (std::array<uint32_t, 5>{5, 453, 0, 7, 0}));
  // The five flags are set alike, even for the forms with weight 0, so a stored word is not taken
  // for a use count when it is read again.
  EXPECT_EQ(back.LearningFlags, (std::array<uint32_t, 5>{0xB, 0xB, 0xB, 0xB, 0xB}));
  // The records compare equal although their learning counts differ, so the counts and flags need
  // the separate checks above.
  EXPECT_EQ(back, record);
  EXPECT_EQ(back.CodeC, 2u);
  EXPECT_EQ(back.AdjectivePlacement, u"After");
  EXPECT_FALSE(back.Validated);
}

TEST(EntryGroup, CloneCopiesTheRecordAndItsStatus) {
  const ComPtr<COM_UDEntryGroup_EJ> group = Group(Noun(u"cat", u"cats", u"gato"));
  // Without this the clone's flag would be false in any case, and the check of the copied status
  // would prove nothing.
  group->Validate(nullptr, nullptr);
  ComPtr<IUDEntryGroup> clone;
  ASSERT_EQ(group->Clone(clone.Receive()), S_OK);
  EXPECT_EQ(group->IsSameEntry(clone.Get()), S_OK);
  // The cast relies on Clone making an object of the same class as the group.
  EXPECT_TRUE(static_cast<COM_UDEntryGroup_EJ*>(clone.Get())->Record().Validated);
  EXPECT_EQ(clone->put_TextA(ScopedBstr(u"felino").Get()), S_OK);
  // A change to the clone must not reach the original, so the two now differ.
  EXPECT_EQ(group->IsSameEntry(clone.Get()), S_FALSE);
}

}  // namespace
