// Display names of grammar codes, form letters, particles and genders.
#include "browsing/EntryDisplayNames.h"

#include "platform/Bstr.h"

#include <gtest/gtest.h>

namespace {

// One grammar code with the names expected for it. prepositionCodes is null for cases that have no
// such codes.
struct CodeCase {
  const char* code;
  const char* prepositionCodes;
  std::u16string pos;
  std::u16string subPos;
};

TEST(EntryDisplayNamesTest, GrammarCodesToPartsOfSpeech) {
  // Many cases are pairs that look alike. "NX" is a noun by its first letter but "NEG" is not, and
  // "QUADJmore" is an adjective but "ADJUNCT" is not. A verb needs VT or VI with a number: "VT99"
  // is a verb of subtype Special, while "VTa" is no verb. For PREP the fourth flag gives
  // Adjectivish and the fifth Adverbish; with both set, as in "00011", the fourth wins.
  const CodeCase cases[] = {
      {"N", nullptr, u"Noun", u"Unknown"},
      {"NX", nullptr, u"Noun", u"Unknown"},
      {"NEG", nullptr, u"Special", u"Unknown"},
      {"NEG-PRN-ALL", nullptr, u"Noun", u"Unknown"},
      {"PRN2", nullptr, u"Noun", u"Unknown"},
      {"VT01", nullptr, u"Verb", u"Transitive"},
      {"VT07", nullptr, u"Verb", u"Transitive/Particle"},
      {"VT07e", nullptr, u"Verb", u"Transitive/Particle/Preposition"},
      {"VT16", nullptr, u"Verb", u"TransitiveReporting"},
      {"VI04", nullptr, u"Verb", u"Intransitive/Particle/Preposition"},
      {"VT99", nullptr, u"Verb", u"Special"},
      {"VX01", nullptr, u"Special", u"Unknown"},
      {"VTa", nullptr, u"Special", u"Unknown"},
      {"ADJ", nullptr, u"Adjective", u"Plain"},
      {"ADJ04", nullptr, u"Adjective", u"Preposition"},
      {"ADJ05", nullptr, u"Adjective", u"Special"},
      {"QUADJmore", nullptr, u"Adjective", u"Special"},
      {"ADJUNCT", nullptr, u"Special", u"Unknown"},
      {"NEG-ADV-MODIFIER", nullptr, u"Adverb", u"Unknown"},
      {"LOCALTIME", nullptr, u"Prepositional Phrase", u"Unknown"},
      {"NEG-LOC", nullptr, u"Prepositional Phrase", u"Unknown"},
      {"PP", nullptr, u"Prepositional Phrase", u"Unknown"},
      {"SCONJ", nullptr, u"Conjunction", u"Unknown"},
      {"PREP", "0001", u"Preposition", u"Adjectivish"},
      {"PREP", "00001", u"Preposition", u"Adverbish"},
      {"PREP", "00011", u"Preposition", u"Adjectivish"},
      {"PREP", "001", u"Preposition", u"Unknown"},
      {"PREP", nullptr, u"Preposition", u"Unknown"},
      {"", nullptr, u"Special", u"Unknown"},
  };
  for (const CodeCase& c : cases) {
    std::u16string pos;
    std::u16string subPos;
    GrammarCodeToPOSNames(c.code, pos, &subPos, c.prepositionCodes);
    EXPECT_EQ(pos, c.pos) << c.code;
    EXPECT_EQ(subPos, c.subPos) << c.code;
    // The short form takes no preposition codes and must still agree, since those codes affect
    // only the subtype.
    EXPECT_EQ(POSNameForGrammarCode(c.code), c.pos) << c.code;
  }
}

TEST(EntryDisplayNamesTest, FormLettersSelectInflections) {
  // Each name looks at one position in the letters: Plural and 3rd Person at the first, Past at
  // the second, Infinitive and Present Participle at the third, Past Participle at the fourth. So
  // "x2" is a past form but "2" is not, and "xxD" is one letter short. Empty letters count as
  // singular.
  const struct {
    const char16_t* name;
    const char* letters;
    bool selected;
  } cases[] = {
      {u"Singular", "", true},      {u"Singular", "P", false},   {u"Singular", "S2", true},
      {u"Plural", "P", true},       {u"Plural", "", false},      {u"3rd Person", "", false},
      {u"3rd Person", "S", true},   {u"Past", "2", false},       {u"Past", "x2", true},
      {u"Infinitive", "xxI", true}, {u"Present Participle", "xxG", true},
      {u"Past Participle", "xxxD", true}, {u"Past Participle", "xxD", false},
      {u"Match Any Inflection", "", true}, {u"Special POS", "P", true},
      {u"Verb Base Form", "xxI", false},   {u"singular", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InflectionNameSelectsForm(c.name, c.letters), c.selected) << c.letters;
  }
  EXPECT_TRUE(POSAcceptsSourceInflection(u"Noun", u"Plural"));
  EXPECT_TRUE(POSAcceptsSourceInflection(u"Adverb", u"Match Any Inflection"));
  EXPECT_FALSE(POSAcceptsSourceInflection(u"Noun", u"Past"));
  // Verb Base Form is a name for translations only, so the source side turns it down even for a
  // verb.
  EXPECT_FALSE(POSAcceptsSourceInflection(u"Verb", u"Verb Base Form"));
}

TEST(EntryDisplayNamesTest, FormTextCarriesParticlesOfVerbsAndParticleAdjectives) {
  // Underscores become spaces, and the particle and preposition are appended only for codes that
  // take them. "house" as a noun therefore stays bare although both are passed.
  EXPECT_EQ(FormTextWithParticles("give_in", "VT07", "up_to", ""), u"give_in up to");
  EXPECT_EQ(FormTextWithParticles("look", "VI04", "out", "for"), u"look out for");
  EXPECT_EQ(FormTextWithParticles("fond", "ADJ05", "of", ""), u"fond of");
  EXPECT_EQ(FormTextWithParticles("house", "N", "of", "x"), u"house");
  // The narrow text is read as code page 1252, where the byte E9 is an accented e. With an empty
  // code the particle is dropped.
  EXPECT_EQ(FormTextWithParticles("caf\xe9", "", "of", ""), u"caf\u00e9");
}

TEST(EntryDisplayNamesTest, GendersOnlyForNounsAndAdjectives) {
  EXPECT_EQ(TranslationGenderName(u"Noun", 0), u"Masculine");
  // Code 3 is also Feminine, just as code 1 is for "gata" in the dictionary lookup tests.
  EXPECT_EQ(TranslationGenderName(u"Adjective", 3), u"Feminine");
  EXPECT_EQ(TranslationGenderName(u"Verb", 1), u"Unknown");
}

TEST(EntryDisplayNamesTest, NarrowTextBecomesABstrThroughCodePage1252) {
  platform::ScopedBstr text;
  *text.Receive() = NarrowToBSTR1252("a\xf1o");
  EXPECT_EQ(platform::BstrToString(text.Get()), u"a\u00f1o");
  *text.Receive() = NarrowToBSTR1252(nullptr);
  // A length of 0 alone would not tell the two apart, because SysStringLen also gives 0 for a null
  // BSTR. Null input must become an allocated empty string.
  ASSERT_NE(text.Get(), nullptr);
  EXPECT_EQ(platform::SysStringLen(text.Get()), 0u);
}

}  // namespace
