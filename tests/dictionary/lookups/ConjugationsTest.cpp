// Spanish verb tables in dictionaries: the slots, the packed text, the "verb-forms" source
// statements and finding a form across entries and dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/source/DictionarySourceParser.h"

namespace {

// Turns a tense, person and number into the table index the tests below store and look up forms
// under. It is meant only for combinations that exist: value() throws on an empty result, so an
// impossible one, such as a first person singular imperative, ends the test instead of giving a
// wrong index.
std::size_t Slot(SpanishTense tense, int person, bool plural) {
  return FiniteFormSlot(tense, person, plural).value();
}

// Counts how often each slot is claimed when every tense marks its own range, starting at its
// first slot and running for its form count. A count of 0 would be a gap and 2 an overlap of two
// tenses; at() throws if a range runs past the table.
TEST(Conjugations, SlotsCoverEveryTenseOnce) {
  std::vector<int> uses(kConjugationSlots, 0);
  for (std::size_t t = 0; t < kSpanishTenseCount; ++t) {
    const auto tense = static_cast<SpanishTense>(t);
    EXPECT_EQ(SpanishTenseNamed(SpanishTenseName(tense)), tense);
    for (std::size_t i = 0; i < SpanishTenseFormCount(tense); ++i) ++uses.at(SpanishTenseFirstSlot(tense) + i);
  }
  EXPECT_EQ(uses, std::vector<int>(kConjugationSlots, 1));
  // The present fills slots 0 to 5, so the preterite starts at 6 and its sixth form, the third
  // person plural, is 6 + 5 = 11.
  EXPECT_EQ(Slot(SpanishTense::kPresent, 1, false), 0u);
  EXPECT_EQ(Slot(SpanishTense::kPreterite, 3, true), 11u);
  EXPECT_EQ(ParticipleSlot(true, true), kConjugationSlots - 1);
  EXPECT_FALSE(FiniteFormSlot(SpanishTense::kImperative, 1, false));  // no "yo" command
  // Persons count from 1, so 0 has no slot. The gerund has no person at all and is reached through
  // GerundSlot instead.
  EXPECT_FALSE(FiniteFormSlot(SpanishTense::kPresent, 0, false));
  EXPECT_FALSE(FiniteFormSlot(SpanishTense::kGerund, 1, false));
  EXPECT_FALSE(SpanishTenseNamed("pluperfect"));
}

TEST(Conjugations, PackedTablesGiveBackEveryForm) {
  struct Case {
    const char* infinitive;
    std::vector<std::pair<std::size_t, std::string>> forms;
  };
  const Case cases[] = {
      {"reconocer", {{Slot(SpanishTense::kPresent, 1, false), "reconozco"},
                     {Slot(SpanishTense::kPresent, 3, true), "reconocen"},
                     {GerundSlot(), "reconociendo"},
                     {ParticipleSlot(true, true), "reconocidas"}}},
      // Forms shorter than the infinitive, or sharing nothing with it.
      {"ir", {{Slot(SpanishTense::kPresent, 1, false), "voy"}, {Slot(SpanishTense::kImperative, 2, false), "ve"},
              {Slot(SpanishTense::kImperfect, 1, false), "iba"}, {Slot(SpanishTense::kPresent, 3, false), "va"}}},
      // More shared characters than the letter can count.
      {"abcdefghijklmnopqrstuvwxyzar", {{Slot(SpanishTense::kFuture, 2, true), "abcdefghijklmnopqrstuvwxyzar\xE9is"}}},
      {"o\xEDr", {{Slot(SpanishTense::kPresent, 1, false), "oigo"}, {Slot(SpanishTense::kPreterite, 3, true), "oyeron"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.infinitive);
    ConjugationTable table;
    // Slots not named by the case stay empty strings, and the loop below checks that these come
    // back empty as well as that the named forms come back unchanged.
    for (const auto& [slot, form] : c.forms) table[slot] = form;
    const std::string packed = PackConjugation(c.infinitive, table);
    for (std::size_t slot = 0; slot < kConjugationSlots; ++slot)
      EXPECT_EQ(UnpackConjugatedForm(c.infinitive, packed, slot), table[slot]) << slot;
  }
  ConjugationTable one;
  one[0] = "reconozco";
  // The form shares its first 6 characters, "recono", with the infinitive. The letter counts them
  // from A = 0, so 6 is G, and the rest of the form, "zco", follows it.
  EXPECT_EQ(PackConjugation("reconocer", one), "Gzco");  // trailing empty slots take no room
}

TEST(Conjugations, DamagedTablesGiveNoForm) {
  // Z stands for 25 kept characters, but "ir" has only 2 to give. The result is an empty form, the
  // same answer as for a slot that was never filled, so a caller can't tell the two apart.
  EXPECT_EQ(UnpackConjugatedForm("ir", "Zxyz", 0), "");  // keeps more than the infinitive has
  EXPECT_EQ(UnpackConjugatedForm("ir", "7abc", 0), "");  // no count letter
  // A keeps none of the infinitive and no ending follows, so there is nothing to build a form
  // from.
  EXPECT_EQ(UnpackConjugatedForm("ir", "A", 0), "");
  EXPECT_EQ(UnpackConjugatedForm("ir", "Avoy", kConjugationSlots + 5), "");
  EXPECT_EQ(UnpackConjugatedForm("ir", "", 3), "");
}

TEST(Conjugations, SourceStatementsMakeAHiddenBlockedEntry) {
  const CompiledDictionaryDescription d = ParseDictionarySource(
      "entry recognize\n"
      "  pos VT01\n"
      "verb-forms reconocer\n"
      "  present reconozco - - - - reconocen\n"
      "  imperative - reconoce reconozca reconozcamos - -\n"
      "  gerund reconociendo\n"
      "  participle reconocido - - \"reconocidas\"\n"
      "entry zebra\n",
      "v.src");
  // The verb-forms statement becomes an entry of its own, in source order between the two ordinary
  // ones, hence index 1.
  ASSERT_EQ(d.entries.size(), 3u);
  const EntryDescription& verb = d.entries[1];
  EXPECT_EQ(verb.headword, "zxqVERB reconocer");
  ASSERT_EQ(verb.finePOSes.size(), 1u);
  const FinePOSDescription& reading = verb.finePOSes[0];
  EXPECT_EQ(reading.grammarSymbol, FindGrammarSymbol("VT01"));
  EXPECT_TRUE(reading.hidden);
  EXPECT_TRUE(reading.blocked);
  // Finite forms are written as first, second and third person singular, then the same in the
  // plural, and "-" leaves its slot empty. In the imperative line the fourth word, "reconozcamos",
  // is therefore first person plural.
  ConjugationTable expected;
  expected[Slot(SpanishTense::kPresent, 1, false)] = "reconozco";
  expected[Slot(SpanishTense::kPresent, 3, true)] = "reconocen";
  expected[Slot(SpanishTense::kImperative, 2, false)] = "reconoce";
  expected[Slot(SpanishTense::kImperative, 3, false)] = "reconozca";
  expected[Slot(SpanishTense::kImperative, 1, true)] = "reconozcamos";
  expected[GerundSlot()] = "reconociendo";
  expected[ParticipleSlot(false, false)] = "reconocido";
  expected[ParticipleSlot(true, true)] = "reconocidas";
  // Comparing whole entries ties the parser to ConjugationEntry: both must build the same hidden,
  // blocked entry from the same forms, including parts not checked one by one above.
  EXPECT_EQ(verb, ConjugationEntry("reconocer", expected));
}

TEST(Conjugations, SourceMistakesNameTheLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"present a b c d e f\n", "v.src:1: \"present\" needs a \"verb-forms\" before it"},
      {"verb-forms ser\n  present soy eres\n", "v.src:2: \"present\" takes 6 forms"},
      {"verb-forms ser\n  gerund siendo sido\n", "v.src:2: \"gerund\" takes one form"},
      {"verb-forms ser\n  gerund siendo\n  gerund siendo\n", "v.src:3: \"gerund\" is given twice for this verb"},
      {"verb-forms ser\n  imperative yo s\xC3\xA9 sea seamos sed sean\n",
       "v.src:2: the imperative has no first person singular; write \"-\""},
      {"verb-forms ser\n  gerund \"sie|ndo\"\n", "v.src:2: the form \"sie|ndo\" is not one word without \"|\""},
      {"verb-forms ser\n  gerund \"sie ndo\"\n", "v.src:2: the form \"sie ndo\" is not one word without \"|\""},
      {"verb-forms ser\n  present - - - - - -\nentry x\n",
       "v.src:1: the verb \"ser\" has no forms; give at least one tense line"},
      {"verb-forms ser\n  pos VT01\n", "v.src:2: \"pos\" needs an \"entry\" before it"},
      {"verb-forms \"tener lugar\"\n", "v.src:1: the infinitive \"tener lugar\" is not one word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      ParseDictionarySource(c.source, "v.src");
      // Reached only when parsing succeeds. The failure is recorded without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const DictionarySourceError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(Conjugations, FirstDictionaryAndFirstTableGivingAFormWin) {
  // Declared before the dictionaries, so it is destroyed after both of them.
  TempDirectory directory;
  const Dictionary_EX own = OpenCompiledSource(directory,
                                               "verb-forms conducir\n"
                                               "  present conduzco - - - - -\n"
                                               "verb-forms conducir\n"
                                               "  present conduco conduces - - - -\n"
                                               "  preterite - - - - - condujeron\n"
                                               // An ordinary entry under the same headword is no table.
                                               "entry \"zxqVERB huir\"\n"
                                               "  pos VT01\n"
                                               "    paraphrase pos=V\n"
                                               "      dialect common code=V_FORMS\n"
                                               "        form 0 Ahuyo\n");
  const Dictionary_EX imported = OpenCompiledSource(directory,
                                                    "verb-forms conducir\n"
                                                    "  present conduco - conduce - - -\n"
                                                    "verb-forms huir\n"
                                                    "  present huyo - - - - -\n");
  // The order of the list is the order of precedence: own is asked before imported.
  const Conjugations conjugations({own, imported});
  // Three tables give this form; the first one in own wins over the two that say "conduco".
  EXPECT_EQ(conjugations.Find("conducir", Slot(SpanishTense::kPresent, 1, false)), "conduzco");
  // An empty slot doesn't end the search. The first table has "-" here, so the second table of the
  // same dictionary supplies the form.
  EXPECT_EQ(conjugations.Find("conducir", Slot(SpanishTense::kPresent, 2, false)), "conduces");
  EXPECT_EQ(conjugations.Find("conducir", Slot(SpanishTense::kPreterite, 3, true)), "condujeron");
  // Both tables in own leave this slot empty, so the search goes on to imported.
  EXPECT_EQ(conjugations.Find("conducir", Slot(SpanishTense::kPresent, 3, false)), "conduce");
  EXPECT_EQ(conjugations.Find("conducir", Slot(SpanishTense::kPresent, 1, true)), "");
  EXPECT_EQ(conjugations.Find("huir", Slot(SpanishTense::kPresent, 1, false)), "huyo");
  // The infinitive is matched with its case, so capitals find nothing.
  EXPECT_EQ(conjugations.Find("CONDUCIR", Slot(SpanishTense::kPresent, 1, false)), "");
  EXPECT_EQ(conjugations.Find("caber", Slot(SpanishTense::kPresent, 1, false)), "");
  // With no dictionaries to search, the answer is the same empty string as for an unknown verb.
  EXPECT_EQ(Conjugations().Find("conducir", Slot(SpanishTense::kPresent, 1, false)), "");
}

}  // namespace
