// Reading one preference through whichever preferences interface an object answers.
#include "core/preferences/PreferencesHolder.h"
#include "support/FakePreferences.h"

#include <gtest/gtest.h>

using platform::ComPtr;
using Answers = FakePreferences::Answers;

namespace {

// The argument decides which of the two preferences interfaces the fake hands out when it is
// asked, and so which path the holder takes.
ComPtr<FakePreferences> MakeFake(Answers answers) {
  return ComPtr<FakePreferences>::Adopt(new FakePreferences(answers));
}

}  // namespace

// A preference that is not there reads the same as one stored empty, through either interface, so
// callers cannot tell the two apart.
TEST(ReadPreferenceValue, MissingNullAndEmptyReadAsEmpty) {
  for (const Answers answers : {Answers::OnlyVersion2, Answers::OnlyVersion1}) {
    auto fake = MakeFake(answers);
    fake->values = {{u"LearningDirectory", u"/home/u/learn"}, {u"Empty", u""}};
    const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
    EXPECT_EQ(ReadPreferenceValue(holder, u"LearningDirectory"), u"/home/u/learn");
    EXPECT_EQ(ReadPreferenceValue(holder, u"Empty"), u"");
    EXPECT_EQ(ReadPreferenceValue(holder, u"Absent"), u"");
  }
}

// The failure code is thrown as a plain int32_t. A handler for std::exception would not catch it,
// and a catch clause must name this very type because numeric exceptions are not converted.
TEST(ReadPreferenceValue, OtherFailuresAreThrown) {
  auto fake = MakeFake(Answers::OnlyVersion2);
  fake->failures = {{u"Broken", platform::E_OUTOFMEMORY}};
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  try {
    ReadPreferenceValue(holder, u"Broken");
    FAIL() << "no exception";
  } catch (int32_t result) {
    EXPECT_EQ(result, platform::E_OUTOFMEMORY);
  }
}

// Building the holder does not fail when the object answers neither interface; it keeps the object
// and leaves both pointers null. The error comes only with the first read.
TEST(ReadPreferenceValue, HolderWithoutInterfacesThrowsNoInterface) {
  auto fake = MakeFake(Answers::Neither);
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  EXPECT_TRUE(holder.object);
  EXPECT_FALSE(holder.preferences2);
  EXPECT_FALSE(holder.preferences);
  try {
    ReadPreferenceValue(holder, u"Anything");
    FAIL() << "no exception";
  } catch (int32_t result) {
    EXPECT_EQ(result, platform::E_NOINTERFACE);
  }
}

// At most one of the two pointers is set, so an empty `preferences` does not mean the object
// cannot be read. A null object gives an empty holder and no exception.
TEST(MakePreferencesHolder, AsksForTheOlderInterfaceOnlyWithoutTheNewer) {
  auto both = MakeFake(Answers::Both);
  const PreferencesHolder holder = MakePreferencesHolder(both->AsUnknown());
  EXPECT_TRUE(holder.preferences2);
  EXPECT_FALSE(holder.preferences);
  auto older = MakeFake(Answers::OnlyVersion1);
  EXPECT_TRUE(MakePreferencesHolder(older->AsUnknown()).preferences);
  EXPECT_FALSE(MakePreferencesHolder(nullptr).object);
}

// Leading blanks and one sign are accepted, then digits up to the first other character, so "
// \t+12x" gives 12. In "- 3" the blank after the sign ends the number before it starts, which
// gives 0. Values out of range stop at the 32-bit limits.
TEST(ReadDecimalInteger, ReadsLikeTheCRuntime) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1", 1},      {"7", 7},       {"-2", -2},       {" \t+12x", 12}, {"0", 0},
      {"", 0},       {"yes", 0},     {"true", 0},      {"-0", 0},       {"00", 0},
      {"- 3", 0},    {"99999999999", INT32_MAX},       {"-99999999999", INT32_MIN},
  };
  for (const auto& row : cases) EXPECT_EQ(ReadDecimalInteger(row.text), row.value) << row.text;
}

TEST(PreferencesHolder, ReadFlagAndTextAbsorbEveryFailure) {
  auto fake = MakeFake(Answers::OnlyVersion1);
  fake->values = {{u"On", u"2"}, {u"Off", u"yes"}, {u"Text", u"caf\u00e9"}};
  fake->failures = {{u"Broken", platform::E_OUTOFMEMORY}};
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  // A flag is on when its text reads as a non-zero integer: "2" is on, while "yes" reads as 0 and
  // is off.
  EXPECT_TRUE(holder.ReadFlag(u"On"));
  EXPECT_FALSE(holder.ReadFlag(u"Off"));
  // The same failure code that ReadPreferenceValue throws becomes false here and an empty text
  // below.
  EXPECT_FALSE(holder.ReadFlag(u"Broken"));
  EXPECT_FALSE(holder.ReadFlag(u"Absent"));
  // A key may be narrow or wide, and the text comes back as UTF-8: the single unit U+00E9 becomes
  // the two bytes C3 A9.
  EXPECT_EQ(GetPreferenceText(holder, std::string_view("Text")), "caf\xc3\xa9");
  EXPECT_EQ(GetPreferenceText(holder, u"Broken"), "");

  const PreferencesHolder empty = MakePreferencesHolder(nullptr);
  EXPECT_EQ(GetPreferenceText(empty, u"On"), "");
  EXPECT_FALSE(empty.ReadFlag(u"On"));
}

// Unlike ReadFlag and GetPreferenceText, a write does not hide the lack of an interface; it throws
// the code, so the caller learns that nothing was stored.
TEST(PreferencesHolder, WriteTextGoesThroughTheInterfaceItHolds) {
  for (const Answers answers : {Answers::OnlyVersion2, Answers::OnlyVersion1}) {
    auto fake = MakeFake(answers);
    MakePreferencesHolder(fake->AsUnknown()).WriteText(u"HTML", u"1");
    EXPECT_EQ(fake->values[u"HTML"], u"1");
  }
  auto neither = MakeFake(Answers::Neither);
  try {
    MakePreferencesHolder(neither->AsUnknown()).WriteText(u"HTML", u"1");
    FAIL() << "no exception";
  } catch (int32_t result) {
    EXPECT_EQ(result, platform::E_NOINTERFACE);
  }
}
