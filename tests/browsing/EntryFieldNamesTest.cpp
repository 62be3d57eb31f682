// The entry schema's name tables, the text of semantic atoms and the narrow/wide conversions.
#include "browsing/EntryFieldNames.h"

#include "core/text/WideNarrow.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::u16string>;

TEST(EntryFieldNamesTest, ConversionsUseCodePage1252) {
  // Null and empty input both give an empty string, so callers need no check of their own.
  EXPECT_EQ(WideToNarrowString(nullptr), "");
  EXPECT_EQ(WideToNarrowString(u""), "");
  EXPECT_EQ(WideToNarrowString(u"caf\u00e9"), "caf\xe9");
  // A character that code page 1252 lacks becomes a question mark, so this direction can lose
  // text.
  EXPECT_EQ(WideToNarrowString(u"\u4e00"), "?");
  EXPECT_EQ(NarrowToWideString("\xf1"), u"\u00f1");
  EXPECT_EQ(NarrowToWideString(nullptr), u"");
}

TEST(EntryFieldNamesTest, InflectionNamesByPartOfSpeech) {
  EXPECT_EQ(SourceInflectionNamesForPOS(u"Noun"), (Names{u"Singular", u"Plural"}));
  EXPECT_EQ(TranslationInflectionNamesForPOS(u"Noun"), (Names{u"Singular", u"Plural"}));
  EXPECT_EQ(SourceInflectionNamesForPOS(u"Verb"),
            (Names{u"Infinitive", u"Past", u"Past Participle", u"3rd Person",
                   u"Present Participle"}));
  // The translation side has the same names as the source side, with Verb Base Form placed first.
  // The order is part of the check.
  EXPECT_EQ(TranslationInflectionNamesForPOS(u"Verb"),
            (Names{u"Verb Base Form", u"Infinitive", u"Past", u"Past Participle", u"3rd Person",
                   u"Present Participle"}));
  EXPECT_EQ(SourceInflectionNamesForPOS(u"Special"), (Names{u"Special POS"}));
  EXPECT_EQ(TranslationInflectionNamesForPOS(u"Prepositional Phrase"),
            (Names{u"Prepositional Phrase Base Form"}));
  // The names are matched exactly, so lower case finds nothing. "Unknown" can appear as a display
  // name but has no fields either, and the result is an empty list, not an error.
  for (const char16_t* unknown : {u"noun", u"", u"Unknown"}) {
    EXPECT_TRUE(SourceInflectionNamesForPOS(unknown).empty());
    EXPECT_TRUE(TranslationInflectionNamesForPOS(unknown).empty());
    EXPECT_TRUE(SemanticSlotNamesForPOS(unknown).empty());
  }
}

TEST(EntryFieldNamesTest, SemanticSlotsByPartOfSpeech) {
  EXPECT_EQ(SemanticSlotNamesForPOS(u"Verb"), (Names{u"1", u"2", u"3"}));
  EXPECT_EQ(SemanticSlotNamesForPOS(u"Adjective"), (Names{u"1", u"2"}));
  EXPECT_EQ(SemanticSlotNamesForPOS(u"Noun"), (Names{u"1"}));
  EXPECT_EQ(SemanticSlotNamesForPOS(u"Preposition"), (Names{u"1"}));
  EXPECT_TRUE(SemanticSlotNamesForPOS(u"Adverb").empty());
  EXPECT_EQ(EntryPOSNames(), (Names{u"Noun", u"Verb", u"Adjective", u"Adverb", u"Preposition",
                                    u"Conjunction", u"Prepositional Phrase", u"Special"}));
}

TEST(EntryFieldNamesTest, SemanticAtomsFromText) {
  // The word "automatic" stands for no atoms at all. Anywhere in the text it empties the whole
  // list, so "a automatic b" gives nothing, not "a" and "b". The comparison is exact, and
  // "Automatic" is an ordinary atom.
  const struct {
    const char* text;
    Names atoms;
  } cases[] = {
      {"", {}},
      {" \t\n ", {}},
      {" a  b ", {u"a", u"b"}},
      {"automatic", {}},
      {"a automatic b", {}},
      {"Automatic", {u"Automatic"}},
      {"vehicle\ttime", {u"vehicle", u"time"}},
      {"se\xf1or", {u"se\u00f1or"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SemanticAtomsFromText(c.text), c.atoms) << c.text;
  EXPECT_TRUE(SemanticAtomsFromText(nullptr).empty());
}

TEST(EntryFieldNamesTest, SemanticAtomsToTextAndBack) {
  // An empty list is written as the word that reads back as an empty list.
  EXPECT_EQ(SemanticAtomsToText({}), u"automatic");
  EXPECT_EQ(SemanticAtomsToText({u"a", u"b"}), u"a b");
  // Empty atoms are skipped along with their separator, so no leading space appears.
  EXPECT_EQ(SemanticAtomsToText({u"", u"b"}), u"b");
  const Names atoms = {u"vehicle", u"time"};
  // Both c_str pointers refer to temporaries, which live until the whole expression has been
  // evaluated.
  EXPECT_EQ(SemanticAtomsFromText(WideToNarrowString(SemanticAtomsToText(atoms).c_str()).c_str()),
            atoms);
}

}  // namespace
