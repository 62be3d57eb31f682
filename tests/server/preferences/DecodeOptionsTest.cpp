// Preference tags decoded into the job record, and the default pairs of a new engine.
#include "server/preferences/DecodeOptions.h"
#include "server/preferences/PreferenceTags.h"

#include "support/ScopedDictionaryOpeners.h"
#include "support/FakePreferences.h"

#include "platform/ComPtr.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using platform::ComPtr;
using Answers = FakePreferences::Answers;

namespace {

ComPtr<FakePreferences> MakeFake(Answers answers = Answers::Both) {
  return ComPtr<FakePreferences>::Adopt(new FakePreferences(answers));
}

// Opens nothing and counts the openings.
struct CountingOpener {
  // Declared before the opener so that it is set up first and destroyed last.
  int openings = 0;
  // The lambda holds the address of this object, so an instance must stay where it was created and
  // not be copied. The openers are in place for as long as it lives.
  ScopedDictionaryOpeners installed{DictionaryOpeners{
      [this](DecorePrefsCache&, platform::IUnknown*, platform::IDispatch*) { ++openings; }, {}}};
};

// Each call starts with an empty cache, so no opened dictionaries carry over and the opener runs
// every time. An opener must be installed before this is called.
DecorePrefs Decode(FakePreferences* fake) {
  DecorePrefsCache cache;
  DecorePrefs out;
  return DecodeOptions(cache, out, fake->AsUnknown(), nullptr);
}

}  // namespace

TEST(FillDefaultPreferences, WritesTheDefaultPairsInOrder) {
  // The fake answers to version 1 alone, which shows that filling in the defaults needs nothing
  // from the newer interface.
  auto fake = MakeFake(Answers::OnlyVersion1);
  FillDefaultPreferences(fake->AsUnknown());
  const std::vector<std::u16string> order = {
      u"Dictionary_0", u"Dictionary_1", u"TranslationSpeed", u"UseLearning", u"HTML", u"SGML",
      u"Politeness", u"ImperativePlurality", u"TransDialog", u"InputTextDomainType",
      u"LearningStrength", u"AutomaticallyAdjustLearningValuesBasedOnUserActions", u"ShowGLOMs",
      u"HonorPriority", u"UseFuzzy", u"AllowFuzzyMatchOfAnyFormality", u"FuzzyStrength",
      u"HandleInputEMailPrefixes"};
  // Comparing the whole list also catches an additional, missing or repeated write, which looking
  // at single values would not.
  EXPECT_EQ(fake->writes, order);
  EXPECT_EQ(fake->values[u"Dictionary_0"], u"builtin://Quenbrook E to S Dictionary.sdes");
  EXPECT_EQ(fake->values[u"Dictionary_1"], u"");
  EXPECT_EQ(fake->values[u"HonorPriority"], u"1");

  auto neither = MakeFake(Answers::Neither);
  // The failure is thrown as a plain HRESULT, which is an int32_t, and not as an exception class,
  // so callers must catch that type.
  EXPECT_THROW(FillDefaultPreferences(neither->AsUnknown()), int32_t);
}

TEST(DecodeOptions, DefaultPairsDecodeToTheDocumentedRecord) {
  CountingOpener opener;
  auto fake = MakeFake();
  FillDefaultPreferences(fake->AsUnknown());
  const DecorePrefs prefs = Decode(fake.Get());
  EXPECT_EQ(prefs.translationSpeed, 50);
  EXPECT_EQ(prefs.politeness, 5);
  EXPECT_EQ(prefs.imperativePlurality, 0);
  EXPECT_EQ(prefs.inputTextDomainType, 1);
  // No default pair has the ProperNouns tag, so this 1 is what decoding uses when the tag is
  // absent.
  EXPECT_EQ(prefs.properNounMode, 1);
  // The single HonorPriority pair sets both fields.
  EXPECT_EQ(prefs.honorPriorityA, 1);
  EXPECT_EQ(prefs.honorPriorityB, 1);
  EXPECT_EQ(prefs.showGLOMs, 0);
  EXPECT_EQ(prefs.useFuzzy, 0);
  EXPECT_EQ(prefs.fuzzyOfAnyFormality, 0);
  EXPECT_EQ(prefs.fuzzyStrength, 85);
  EXPECT_EQ(prefs.learningStrength, 1);
  EXPECT_EQ(prefs.furtherWords, (std::array<int32_t, 3>{0, 2, 0}));
  EXPECT_EQ(opener.openings, 1);
}

TEST(DecodeOptions, ValuesDecodeAsTheTagsSay) {
  CountingOpener opener;
  using Field = std::function<int32_t(const DecorePrefs&)>;
  const Field speed = [](const DecorePrefs& p) { return p.translationSpeed; };
  const Field politeness = [](const DecorePrefs& p) { return p.politeness; };
  const Field plurality = [](const DecorePrefs& p) { return p.imperativePlurality; };
  const Field domain = [](const DecorePrefs& p) { return p.inputTextDomainType; };
  const Field properNouns = [](const DecorePrefs& p) { return p.properNounMode; };
  const Field glOMs = [](const DecorePrefs& p) { return int32_t{p.showGLOMs}; };
  // Packs two fields into one number so that one expectation covers both: 11 means both are set,
  // 10 would mean only the first.
  const Field honour = [](const DecorePrefs& p) { return p.honorPriorityA * 10 + p.honorPriorityB; };
  const Field fuzzy = [](const DecorePrefs& p) { return int32_t{p.useFuzzy}; };
  const Field strength = [](const DecorePrefs& p) { return p.fuzzyStrength; };
  // Words are matched without regard to case, as faster and FASTEST show. Flags are read as
  // numbers: 2, -1 and a 7 after a space all give 1, while yes is no number and gives 0. An absent
  // tag gives the field's own default, which is not always 0.
  const struct {
    const char16_t* tag;
    const char16_t* value;  // null: the tag is absent
    Field field;
    int32_t expected;
  } cases[] = {
      {u"TranslationSpeed", u"faster", speed, 75},
      {u"TranslationSpeed", u"Fast", speed, 50},
      {u"TranslationSpeed", u"FASTEST", speed, 100},
      {u"TranslationSpeed", u"Best", speed, 0},
      {u"Politeness", u"argentinapolite", politeness, 3},
      {u"Politeness", u"", politeness, 5},
      {u"ImperativePlurality", u"Plural", plurality, 1},
      {u"InputTextDomainType", u"General", domain, 0},
      {u"ProperNouns", nullptr, properNouns, 1},
      {u"ProperNouns", u"JapEng", properNouns, 2},
      {u"ProperNouns", u"English", properNouns, 0},
      {u"ShowGLOMs", u"yes", glOMs, 0},
      {u"ShowGLOMs", u"2", glOMs, 1},
      {u"ShowGLOMs", nullptr, glOMs, 0},
      {u"HonorPriority", nullptr, honour, 0},
      {u"HonorPriority", u"-1", honour, 11},
      {u"UseFuzzy", u" 7", fuzzy, 1},
      {u"FuzzyStrength", u"Loose", strength, 50},
      {u"FuzzyStrength", u"Closer", strength, 85},
  };
  for (const auto& row : cases) {
    // A new fake per row holds at most the one tag under test, so no other pair can influence the
    // field.
    auto fake = MakeFake();
    if (row.value != nullptr) fake->values[row.tag] = row.value;
    EXPECT_EQ(row.field(Decode(fake.Get())), row.expected)
        << std::string(row.tag, row.tag + std::char_traits<char16_t>::length(row.tag));
  }
}

TEST(DecodeOptions, UnreadableTagsCountAsAbsent) {
  CountingOpener opener;
  auto fake = MakeFake();
  fake->values = {{u"TranslationSpeed", u"Fastest"}, {u"HonorPriority", u"1"}};
  // If they could be read, these values would decode to 100 and 1. The failing reads give 50 and 0
  // instead, the same as for absent tags, and no error reaches the caller.
  fake->failures = {{u"TranslationSpeed", platform::E_OUTOFMEMORY},
                    {u"HonorPriority", platform::E_FAIL}};
  const DecorePrefs prefs = Decode(fake.Get());
  EXPECT_EQ(prefs.translationSpeed, 50);
  EXPECT_EQ(prefs.honorPriorityA, 0);

  auto neither = MakeFake(Answers::Neither);
  // An object with neither interface also decodes to defaults, whereas FillDefaultPreferences
  // throws for it.
  EXPECT_EQ(Decode(neither.Get()).politeness, 5);
}

TEST(DecodeOptions, OpensTheDictionariesOncePerCache) {
  bool fail = true;
  int openings = 0;
  ScopedDictionaryOpeners installed(DictionaryOpeners{
      [&](DecorePrefsCache& cache, platform::IUnknown*, platform::IDispatch*) {
        ++openings;
        // The name is registered before the throw, so a failed call can leave names in the cache.
        // The dictionariesOpened flag, and not this list, tells whether opening succeeded.
        cache.dictionarySet.registeredNames.push_back("builtin://x.sdes");
        if (fail) throw platform::E_ACCESSDENIED;
      },
      {}});
  auto fake = MakeFake();
  DecorePrefsCache cache;
  DecorePrefs out;
  EXPECT_THROW(DecodeOptions(cache, out, fake->AsUnknown(), nullptr), int32_t);
  EXPECT_FALSE(cache.dictionarySet.dictionariesOpened);
  fail = false;
  // The failed call was opening 1 and left the flag unset, so this one tries again as opening 2.
  // The third call finds the flag set in the same cache and skips the opener.
  DecodeOptions(cache, out, fake->AsUnknown(), nullptr);
  DecodeOptions(cache, out, fake->AsUnknown(), nullptr);
  EXPECT_TRUE(cache.dictionarySet.dictionariesOpened);
  EXPECT_EQ(openings, 2);
}

TEST(DecodeOptions, WithoutAnOpenerNothingIsDecoded) {
  ScopedDictionaryOpeners none{DictionaryOpeners{}};
  auto fake = MakeFake();
  DecorePrefsCache cache;
  DecorePrefs out;
  // A missing opener is an error and, unlike an unreadable tag, is not covered by a default.
  EXPECT_THROW(DecodeOptions(cache, out, fake->AsUnknown(), nullptr), int32_t);
}

TEST(PreferenceTags, DictionaryTagsAreNumbered) {
  EXPECT_EQ(DictionaryTag(0), u"Dictionary_0");
  // The number is written in decimal without padding, so in a plain text sort Dictionary_12 comes
  // before Dictionary_2.
  EXPECT_EQ(DictionaryTag(12), u"Dictionary_12");
}
