// The affix rule sets and their acceptors, driven through a rewriting lookup over temporary
// dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/handles/IteratorAtEnd.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/rulesets/AffixRuleIteratorRep.h"
#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/CandidateTexts.h"
#include "support/EntryDump.h"
#include "support/RewriterRuleSetLists.h"
#include "support/RuleSetLookupDriver.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;

constexpr const char* kSingular = "SSSC1101110M0__";
constexpr const char* kPlural = "PPPC1100120M0__";
constexpr const char* kZeros = "000000000000000";
constexpr const char* kBlanks = "________________________";
// A family name of persons: "1" at position 11 of the first code.
constexpr const char* kPersonName[3] = {"SSSC1112120100_", "014000000000000",
                                        "_____________0__1_______"};

bool Contains(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class AffixLookup : public ::testing::Test {
 protected:
  // An ordinary noun: singular codes, p-values 100 and 200, one translation.
  TestEntryBuilder& OrdinaryNoun(const std::string& headword, const std::string& translation) {
    // Growing the vector may move its elements, so the returned reference holds only until the
    // next OrdinaryNoun or PersonName call.
    builders_.emplace_back(dictionary_, headword);
    return builders_.back()
        .FinePOS("N")
        .Codes(kSingular, kZeros, kBlanks)
        .PValues(100, 200)
        .Paraphrase(/*translationKey=*/7)
        .Rendering(0, translation, "NMS0");
  }

  TestEntryBuilder& PersonName(const std::string& headword, const std::string& translation) {
    builders_.emplace_back(dictionary_, headword);
    return builders_.back()
        .FinePOS("N")
        .Codes(kPersonName[0], kPersonName[1], kPersonName[2])
        .PValues(10, 20)
        .Paraphrase(/*translationKey=*/3)
        .Rendering(0, translation, "NMS0");
  }

  // The driver is made at the first lookup, because its rule sets are chosen by the dictionary
  // number at that moment. A test that needs another number must set it before calling Driver or
  // LookUp; a later change leaves the rule sets as they are.
  RuleSetLookupDriver& Driver() {
    if (driver_.empty()) {
      driver_.emplace_back(dictionary_,
                           RewriterRuleSetsFor(dictionary_.GetRep()->GetDictionaryNumber()));
    }
    return driver_.front();
  }

  // The dump of every entry a lookup delivers.
  std::vector<std::vector<std::string>> LookUp(const std::string& word) {
    std::vector<std::vector<std::string>> dumps;
    for (const Entry_EX& entry : Driver().Lookup(word)) dumps.push_back(DumpEntry(entry));
    return dumps;
  }

  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
  std::vector<TestEntryBuilder> builders_;
  std::vector<RuleSetLookupDriver> driver_;
};

// The default 200 is the second p-value given by OrdinaryNoun: a base with 100 and 200 yields a
// plural dumped as p=200,200. The translation stays in its base form, as in toys with [juguete].
std::string PluralNoun(const std::string& translation, int pValue = 200) {
  return std::string("N ") + kPlural + "/" + kZeros + "/" + kBlanks +
         " p=" + std::to_string(pValue) + "," + std::to_string(pValue) + " [" + translation + "]";
}

TEST_F(AffixLookup, PluralFoundThroughTheOrdinaryNounTemplate) {
  OrdinaryNoun("toy", "juguete");
  const std::vector<Entry_EX> found = Driver().Lookup("toys");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(DumpEntry(found[0]), (Texts{"toys", PluralNoun("juguete")}));
  // The entry is a copy in the lookup's temporary dictionary; the searched one is unchanged.
  EXPECT_TRUE(found[0].GetDictionary().GetSharedRep() == Driver().Temporary().GetSharedRep());
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("toys")), Texts{});
  // The rest of the translation comes along: code, key, priority cleared.
  const FinePOS_EX form = found[0].GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX paraphrase = form.GetRep()->GetParaphrases(form.GetIndex()).Current();
  EXPECT_EQ(paraphrase.GetTranslationCode(), "NMS0");
  EXPECT_EQ(paraphrase.GetRep()->GetTranslationKey(paraphrase.GetIndex()), 7);
  EXPECT_EQ(form.GetRep()->GetPriority(form.GetIndex()), 0);
  // The word itself was looked up first.
  EXPECT_EQ(Driver().LookedUp().front(), "toys");
}

// A prefixed name keeps the codes of the stored name, and its second p-value, 20, fills both
// places. The translation is not taken over: Donaldo gives way to the looked-up text in braces,
// tagged as a person name.
TEST_F(AffixLookup, PersonNamesWithMacPrefixes) {
  PersonName("Donald", "Donaldo");
  const std::string name = std::string("N ") + kPersonName[0] + "/" + kPersonName[1] + "/" +
                           kPersonName[2] + " p=20,20 ";
  EXPECT_EQ(LookUp("McDonald"),
            (std::vector<Texts>{{"McDonald", name + "[{McDonald}<personname>]"}}));
  EXPECT_EQ(LookUp("Mcdonald"),
            (std::vector<Texts>{{"Mcdonald", name + "[{Mcdonald}<personname>]"}}));
  EXPECT_EQ(LookUp("MacDonald"),
            (std::vector<Texts>{{"MacDonald", name + "[{MacDonald}<personname>]"}}));
}

TEST_F(AffixLookup, FamilyNamesInThePluralAndOrdinaryNounsTogether) {
  PersonName("Smith", "Smith");
  OrdinaryNoun("smith", "herrero");
  // Both base words go into one rebuilt entry for Smiths. The noun reading comes first, then the
  // family name, whose first code changes from SSSC1112120100_ to CCCC1110203100_ while the other
  // two codes stay and 20 fills both p-values.
  const std::vector<Texts> expected = {{"Smiths", PluralNoun("herrero"),
                                        std::string("N CCCC1110203100_/") + kPersonName[1] + "/" +
                                            kPersonName[2] + " p=20,20 [Smith<human>]"}};
  // Each reading is delivered through its own candidate: the entry twice.
  EXPECT_EQ(LookUp("Smiths"), (std::vector<std::vector<std::string>>{expected[0], expected[0]}));
  // Looking the word up again adds no copies.
  EXPECT_EQ(LookUp("Smiths"), (std::vector<std::vector<std::string>>{expected[0], expected[0]}));
}

// The rule does strip the s and the dictionary does hold a, so the empty result comes from a
// refusal and not from a missing candidate. The check on LookedUp tells the two apart.
TEST_F(AffixLookup, BaseFormsOfTwoLettersAreRefused) {
  OrdinaryNoun("a", "a");
  EXPECT_TRUE(LookUp("as").empty());
  EXPECT_TRUE(Contains(Driver().LookedUp(), "a"));
}

TEST_F(AffixLookup, AWordFoundAsWrittenNeverReachesTheRules) {
  TestEntryBuilder news(dictionary_, "news");
  news.FinePOS("N").Codes("SSSC1101110U0__").Paraphrase().Rendering(0, "noticias");
  // The base word new has to be stored: without it, news would have no second reading to find, and
  // the test could not tell whether the suffix rules had been stopped.
  OrdinaryNoun("new", "nuevo");
  const std::vector<Entry_EX> found = Driver().Lookup("news");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].GetRep()->Equals(news.Entry().GetRep()));  // not rebuilt
  EXPECT_FALSE(Contains(Driver().LookedUp(), "new"));
}

TEST_F(AffixLookup, AnEntryWithoutAFittingReadingIsRefused) {
  TestEntryBuilder toy(dictionary_, "toy");
  toy.FinePOS("VT01").Codes(kSingular).Paraphrase().Rendering(0, "jugar");
  EXPECT_TRUE(LookUp("toys").empty());
  // The entry for the word stays in the temporary dictionary, without a reading.
  const std::vector<Entry_EX> kept = CollectAll(Driver().Temporary().Lookup("toys"));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(DumpEntry(kept[0]), Texts{"toys"});
}

TEST_F(AffixLookup, FirstWordOfATechnicalTerm) {
  // Must come before the first lookup: Driver reads the number once, when it picks the rule sets.
  dictionary_.GetRep()->SetDictionaryNumber(500);
  OrdinaryNoun("toy store", "juguetería");
  EXPECT_EQ(LookUp("toys store"), (std::vector<Texts>{{"toys store", PluralNoun("juguetería")}}));
  // The ordinary suffix rules see the end of the whole text.
  EXPECT_EQ(LookUp("toy stores"), (std::vector<Texts>{{"toy stores", PluralNoun("juguetería")}}));
}

TEST_F(AffixLookup, EveryMatchingRuleOfTheGroupIsTriedUntilOneIsAccepted) {
  const std::vector<std::pair<std::string, std::string>> plurals = {
      {"cases", "case"},    {"houses", "house"}, {"buzzes", "buzz"},     {"sizes", "size"},
      {"glasses", "glass"}, {"boxes", "box"},    {"churches", "church"}, {"wolves", "wolf"},
      {"cities", "city"},   {"days", "day"},     {"crises", "crisis"},
  };
  for (const auto& [plural, singular] : plurals) {
    // The singulars are all stored before any plural is looked up, so each lookup runs with the
    // other base words present. A candidate that is no headword is passed over: cases is first
    // tried as cas, which is missing, and then as case.
    OrdinaryNoun(singular, singular + "-es");
  }
  for (const auto& [plural, singular] : plurals) {
    EXPECT_EQ(LookUp(plural), (std::vector<Texts>{{plural, PluralNoun(singular + "-es")}}))
        << plural;
  }
}

TEST_F(AffixLookup, ARuleThatSucceedsEndsItsGroup) {
  // "ses" to "sis" comes before "ses" to "se": once "crisis" is accepted, "crise" is not tried.
  OrdinaryNoun("crisis", "crisis-es");
  OrdinaryNoun("crise", "crise-es");
  // Both base words are stored, so a group that went on after its first success would add a second
  // reading with crise-es.
  EXPECT_EQ(LookUp("crises"), (std::vector<Texts>{{"crises", PluralNoun("crisis-es")}}));
}

TEST_F(AffixLookup, RepeatedLookupsGiveTheReadingsOnce) {
  OrdinaryNoun("toy", "juguete");
  const std::vector<Texts> once = {{"toys", PluralNoun("juguete")}};
  // The same driver serves all three lookups, so readings built by an earlier one must not pile
  // up: appending blindly would give one, then two, then three.
  EXPECT_EQ(LookUp("toys"), once);
  EXPECT_EQ(LookUp("toys"), once);
  EXPECT_EQ(LookUp("toys"), once);
}

TEST(AffixRuleIterator, CandidatesOfEveryGroupWhenNothingIsAccepted) {
  RuleSet<Entry_EX> rules = MakeEnglishSuffixRuleSet();
  // The unchanged word comes first. Six groups follow, and for toys each has one fitting rule, the
  // removal of s, so toy appears six times. Repeats are not filtered out.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("toys"), nullptr)),
            (Texts{"toys", "toy", "toy", "toy", "toy", "toy", "toy"}));
  // Here a group offers two candidates, cas by removing es and case by removing s. Five groups do
  // so and the last gives casis and case: 1 + 5 * 2 + 2 = 13 texts.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("cases"), nullptr)),
            (Texts{"cases", "cas", "case", "cas", "case", "cas", "case", "cas", "case", "cas",
                   "case", "casis", "case"}));
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("Kowalski"), nullptr)), Texts{"Kowalski"});
}

TEST(AffixRuleIterator, AcceptedCandidatesEndTheirGroupOrTheIterator) {
  RuleSet<Entry_EX> rules = MakeEnglishSuffixRuleSet();
  // Accepting the unchanged word ends the iterator.
  auto word = rules.Apply(MakeInitialResult("news"), nullptr);
  // Acceptance is told to the acceptor of the current candidate, and it takes effect when the
  // iterator next advances. The notice therefore has to come before Advance.
  word.Current().acceptor.NotifyAccepted();
  word.Advance();
  EXPECT_TRUE(word.AtEnd());
  EXPECT_THROW(word.Current(), IteratorAtEnd);

  // Accepting "casis" ends the last group there.
  Texts seen;
  for (auto it = rules.Apply(MakeInitialResult("cases"), nullptr); !it.AtEnd(); it.Advance()) {
    seen.emplace_back(it.Current().text);
    // The second candidate seen is the cas of the first group; accepting it drops that group's
    // case. With casis accepted too, the last case is dropped, leaving 13 - 2 = 11 texts. The
    // loop's Advance runs after the notice, as it must.
    if (seen.back() == "casis" || seen.size() == 2) it.Current().acceptor.NotifyAccepted();
  }
  // The first group stopped at "cas"; the others went on to "case".
  EXPECT_EQ(seen, (Texts{"cases", "cas", "cas", "case", "cas", "case", "cas", "case", "cas", "case",
                         "casis"}));
}

TEST(AffixRuleIterator, FirstWordRuleSet) {
  RuleSet<Entry_EX> rules = MakeFirstWordSuffixRuleSet();
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("toys"), nullptr)), Texts{"toys"});
  // The rule changes the end of the first word, and everything from the blanks on, here two of
  // them, is carried over untouched.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("toys  store now"), nullptr)),
            (Texts{"toys  store now", "toy  store now"}));
  // A trailing blank with no word after it does not count as a second word.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("toys "), nullptr)), Texts{"toys "});
}

TEST(AffixRuleIterator, EqualsComparesTheCursor) {
  RuleSet<Entry_EX> rules = MakeEnglishSuffixRuleSet();
  auto a = rules.Apply(MakeInitialResult("toys"), nullptr);
  auto b = rules.Apply(MakeInitialResult("days"), nullptr);
  EXPECT_TRUE(a == b);
  a.Advance();
  EXPECT_FALSE(a == b);
  b.Advance();
  EXPECT_TRUE(a == b);  // both made by the first rule
  auto clone = a;
  clone.Advance();  // advancing a copy clones the representation
  EXPECT_FALSE(clone == a);
  EXPECT_FALSE(a == MakeSingleResultIterator(MakeInitialResult("toys")));
}

TEST(AffixEntryAcceptor, TranslationFormOfTheParaphrase) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder entry(dictionary, "word");
  entry.FinePOS("N").Paraphrase();
  EXPECT_EQ(GetFinePOSTranslation(entry.CurrentParaphrase()), "");  // no rendering
  const Paraphrase_EX paraphrase = entry.CurrentParaphrase();
  EntryRep_EX& rep = *paraphrase.GetRep();
  // Keys 1 and 2 each have one of the two lowest bits set, so neither is a base form and the first
  // listed is taken. Key 4 is 100 in binary, its two lowest bits are zero, and it wins although it
  // was added last.
  rep.SetTranslationInflection(paraphrase.GetIndex(), 1, "first");
  rep.SetTranslationInflection(paraphrase.GetIndex(), 2, "second");
  EXPECT_EQ(GetFinePOSTranslation(paraphrase), "first");  // no base key: the first listed
  rep.SetTranslationInflection(paraphrase.GetIndex(), 4, "base");
  EXPECT_EQ(GetFinePOSTranslation(paraphrase), "base");  // key 4 has the base form's low bits
}

}  // namespace
