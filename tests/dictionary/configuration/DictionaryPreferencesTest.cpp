// Numbered dictionary preferences and dictionary kinds by name, through fake preferences objects.
#include "dictionary/configuration/DictionaryNameClassifier.h"
#include "dictionary/configuration/DictionaryPreferences.h"
#include "platform/CodePage.h"
#include "support/FakePreferences.h"

#include <gtest/gtest.h>

using platform::ComPtr;

namespace {

using Answers = FakePreferences::Answers;

// The fake with one reference owned by the test.
ComPtr<FakePreferences> MakeFake(Answers answers) {
  // Adopt takes over the reference a new object starts with and adds none. The count is therefore
  // 1 here, which is what ReleasesEveryReference expects to find again at its end.
  return ComPtr<FakePreferences>::Adopt(new FakePreferences(answers));
}

// Each TEST_P on this fixture runs once for every set of interfaces the fake may answer to, so
// both ways of reading must give the same results.
class NumberedPreferences : public ::testing::TestWithParam<Answers> {};

}  // namespace

// Indexes are tried from 0 upwards until one has no value. Dictionary_2 is missing, so
// Dictionary_3 is never reached although it is set.
TEST_P(NumberedPreferences, EndAtTheFirstGap) {
  auto fake = MakeFake(GetParam());
  fake->values = {{u"Dictionary_0", u"file:///d/Main.sdes"},
                  {u"Dictionary_1", u"/d/Tech.tdes"},
                  {u"Dictionary_3", u"/d/Later.qbues"}};
  EXPECT_EQ(GetDictionaryLocators(fake->AsUnknown()),
            (std::vector<std::string>{"file:///d/Main.sdes", "/d/Tech.tdes"}));
}

// An empty value ends the list just as a missing one does. At index 0 that leaves nothing, even
// with Dictionary_1 set.
TEST_P(NumberedPreferences, EmptyFirstValueGivesAnEmptyList) {
  auto fake = MakeFake(GetParam());
  fake->values = {{u"Dictionary_0", u""}, {u"Dictionary_1", u"/d/Tech.tdes"}};
  EXPECT_TRUE(GetDictionaryLocators(fake->AsUnknown()).empty());
}

TEST_P(NumberedPreferences, OtherFailuresReachTheCaller) {
  auto fake = MakeFake(GetParam());
  fake->values = {{u"Dictionary_0", u"/d/Main.sdes"}, {u"Dictionary_1", u"/d/Tech.tdes"}};
  fake->failures = {{u"Dictionary_1", platform::E_FAIL}};
  // The result is thrown as a plain int32_t, and EXPECT_THROW would check only that type, so the
  // value is caught and compared by hand. Index 0 was read successfully before the failure, but
  // the caller gets no partial list.
  try {
    GetDictionaryLocators(fake->AsUnknown());
    FAIL() << "a failing read was taken for the end of the list";
  } catch (int32_t result) {
    EXPECT_EQ(result, platform::E_FAIL);
  }
}

TEST_P(NumberedPreferences, AnyPrefixAndWideTextPassThrough) {
  auto fake = MakeFake(GetParam());
  fake->values = {{u"Lista_0", u"/d/\u00D1and\u00FA \u65E5.qbues"}, {u"Lista_1", u"x"}};
  // ReadNumberedPreferences takes the name prefix from its caller and returns the UTF-16 values as
  // stored, without narrowing them.
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  EXPECT_EQ(ReadNumberedPreferences(holder, u"Lista_"),
            (std::vector<std::u16string>{u"/d/\u00D1and\u00FA \u65E5.qbues", u"x"}));
  // Locators are narrowed with the system code page, so nothing outside 1252 is lost.
  fake->values = {{u"Dictionary_0", u"/d/\u00D1\u65E5.qbues"}};
  // The expected bytes are UTF-8: U+00D1 becomes C3 91 and U+65E5 becomes E6 97 A5.
  EXPECT_EQ(GetDictionaryLocators(fake->AsUnknown()),
            std::vector<std::string>{"/d/\xC3\x91\xE6\x97\xA5.qbues"});
}

// Answers::Neither is left out because these tests expect values to be found; it has its own test
// below.
INSTANTIATE_TEST_SUITE_P(EitherInterface, NumberedPreferences,
                         ::testing::Values(Answers::OnlyVersion2, Answers::OnlyVersion1,
                                           Answers::Both));

TEST(NumberedPreferencesHolder, ReadsThroughVersion2WhenBothAnswer) {
  auto fake = MakeFake(Answers::Both);
  fake->values = {{u"Dictionary_0", u"/d/Main.sdes"}};
  EXPECT_EQ(ReadDictionaryPreferences(MakePreferencesHolder(fake->AsUnknown())).size(), 1u);
  EXPECT_EQ(fake->reads2, 2);  // index 0 and the missing index 1
  // The missing index 1 is not asked for again through version 1: once version 2 answers, it alone
  // decides where the list ends.
  EXPECT_EQ(fake->reads1, 0);
}

TEST(NumberedPreferencesHolder, NoObjectOrNoPreferencesInterfaceGivesNothing) {
  auto fake = MakeFake(Answers::Neither);
  // The value is set so that the empty result can come only from the unanswered interface, not
  // from empty preferences.
  fake->values = {{u"Dictionary_0", u"/d/Main.sdes"}};
  EXPECT_TRUE(GetDictionaryLocators(fake->AsUnknown()).empty());
  EXPECT_TRUE(GetDictionaryLocators(nullptr).empty());
  EXPECT_TRUE(ReadDictionaryPreferences(PreferencesHolder{}).empty());
}

TEST(NumberedPreferencesHolder, ReleasesEveryReference) {
  auto fake = MakeFake(Answers::Both);
  fake->values = {{u"Dictionary_0", u"/d/Main.sdes"}};
  GetDictionaryLocators(fake->AsUnknown());
  // The one reference left is the test's own. Those taken while the locators were read must be
  // gone by the time the call's full expression ends.
  EXPECT_EQ(fake->References(), 1u);
}

TEST(DictionaryNameClassifier, ExtensionsWithoutThePreferencesInterface) {
  // A default-constructed classifier holds no preferences object, so the extension alone decides,
  // whatever its letter case. Empty and null names belong to no kind.
  const DictionaryNameClassifier classifier;
  struct Case {
    const char16_t* name;
    bool system;
    bool technical;
    bool user;
  };
  const Case cases[] = {
      {u"C:\\dicts\\main.sd", true, false, false},
      {u"/dicts/Main.SD", true, false, false},
      {u"/dicts/Main.sdes", true, false, false},
      {u"Main.SDES", true, false, false},
      {u"/dicts/Main.sdx", false, false, false},  // only begins with ".sd"
      {u"/dicts/Law.td", false, true, false},
      {u"/dicts/Law.TdEs", false, true, false},
      {u"/dicts/Mine.dic", false, false, true},
      {u"/dicts/Mine.DIC", false, false, true},
      {u"/dicts/Mine.qbu", false, false, true},
      {u"/dicts/Mine.QBUES", false, false, true},
      {u"/dicts/Mine", false, false, false},
      {u"/dicts.sd/Mine", false, false, false},  // the dot is in a directory
      {u"C:main.dic", false, false, true},
      {u"", false, false, false},
      {nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    // The null case needs its own label, since there is no text to convert for the failure
    // message.
    const std::string shown = c.name == nullptr ? "(null)" : platform::Utf16ToUtf8(c.name);
    EXPECT_EQ(IsSystemDictionaryPath(classifier, c.name), c.system) << shown;
    EXPECT_EQ(IsTechnicalDictionaryPath(classifier, c.name), c.technical) << shown;
    EXPECT_EQ(IsUserDictionaryPath(classifier, c.name), c.user) << shown;
  }
}

TEST(DictionaryNameClassifier, ThePreferencesObjectDecidesWhenItCan) {
  auto fake = MakeFake(Answers::OnlyVersion2);
  const auto classifier = DictionaryNameClassifier::FromPreferencesObject(fake->AsUnknown());
  ASSERT_NE(classifier.Preferences(), nullptr);
  // Both answers contradict the extension on purpose: 0 makes a .sdes name no system dictionary,
  // and -1 makes a .txt name a user dictionary. This shows that the extension is not consulted
  // when the object can answer.
  fake->nameQueryAnswer = 0;
  EXPECT_FALSE(IsSystemDictionaryPath(classifier, u"/d/Main.sdes"));
  EXPECT_EQ(fake->lastNameAsked, u"/d/Main.sdes");
  fake->nameQueryAnswer = -1;
  EXPECT_TRUE(IsUserDictionaryPath(classifier, u"/d/Anything.txt"));
  // A failing query is thrown to the caller as int32_t; it does not fall back to the extension,
  // which would have said technical here.
  fake->nameQueryResult = platform::E_UNEXPECTED;
  EXPECT_THROW(IsTechnicalDictionaryPath(classifier, u"/d/Law.tdes"), int32_t);
}

TEST(DictionaryNameClassifier, ObjectWithoutVersion2FallsBackToExtensions) {
  auto fake = MakeFake(Answers::OnlyVersion1);
  fake->nameQueryResult = platform::E_FAIL;  // never asked
  const auto classifier = DictionaryNameClassifier::FromPreferencesObject(fake->AsUnknown());
  // Without version 2 the classifier keeps no object at all, so the failure prepared above cannot
  // surface and the .sdes extension decides.
  EXPECT_EQ(classifier.Preferences(), nullptr);
  EXPECT_TRUE(IsSystemDictionaryPath(classifier, u"/d/Main.sdes"));
}
