// Reading one preference through whichever preferences interface an object answers.
#include "core/PreferencesHolder.h"
#include "support/FakePreferences.h"

#include <gtest/gtest.h>

using platform::ComPtr;
using Answers = FakePreferences::Answers;

namespace {

// Builds fakes that answer the newer preferences interface, the older one, both or neither, wraps
// them in a holder and reads values through it. The holder settles which interface is used when it
// is made, and ReadPreferenceValue then works from that choice, throwing the result code as a
// plain int32_t when it cannot read.
ComPtr<FakePreferences> MakeFake(Answers answers) {
  return ComPtr<FakePreferences>::Adopt(new FakePreferences(answers));
}

}  // namespace

TEST(ReadPreferenceValue, MissingNullAndEmptyReadAsEmpty) {
  // The same expectations run over each interface, so both reading paths must agree.
  for (const Answers answers : {Answers::OnlyVersion2, Answers::OnlyVersion1}) {
    auto fake = MakeFake(answers);
    fake->values = {{u"LearningDirectory", u"/home/u/learn"}, {u"Empty", u""}};
    const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
    EXPECT_EQ(ReadPreferenceValue(holder, u"LearningDirectory"), u"/home/u/learn");
    EXPECT_EQ(ReadPreferenceValue(holder, u"Empty"), u"");
    // An absent name is not an error: it reads just like a stored empty value.
    EXPECT_EQ(ReadPreferenceValue(holder, u"Absent"), u"");
  }
}

TEST(ReadPreferenceValue, OtherFailuresAreThrown) {
  auto fake = MakeFake(Answers::OnlyVersion2);
  fake->failures = {{u"Broken", platform::E_OUTOFMEMORY}};
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  try {
    ReadPreferenceValue(holder, u"Broken");
    // Reached only if nothing was thrown; without it the test would pass silently.
    FAIL() << "no exception";
  } catch (int32_t result) {
    EXPECT_EQ(result, platform::E_OUTOFMEMORY);
  }
}

TEST(ReadPreferenceValue, HolderWithoutInterfacesThrowsNoInterface) {
  auto fake = MakeFake(Answers::Neither);
  const PreferencesHolder holder = MakePreferencesHolder(fake->AsUnknown());
  // The object is kept even though it answers neither interface, so the failure appears on reading
  // and not here.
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

TEST(MakePreferencesHolder, AsksForTheOlderInterfaceOnlyWithoutTheNewer) {
  auto both = MakeFake(Answers::Both);
  const PreferencesHolder holder = MakePreferencesHolder(both->AsUnknown());
  EXPECT_TRUE(holder.preferences2);
  EXPECT_FALSE(holder.preferences);
  auto older = MakeFake(Answers::OnlyVersion1);
  EXPECT_TRUE(MakePreferencesHolder(older->AsUnknown()).preferences);
  // A null object gives an empty holder and does not throw.
  EXPECT_FALSE(MakePreferencesHolder(nullptr).object);
}
