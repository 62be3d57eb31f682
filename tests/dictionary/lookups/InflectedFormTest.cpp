// English inflected forms: spelling rules, phrases, and CF forms from a dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/lookups/InflectedForm.h"
#include "dictionary/model/SameFinePOS.h"
#include "dictionary/lookups/StartsWith.h"
#include "support/TestEntryBuilder.h"

namespace {

struct RuleCase {
  const char* word;
  uint32_t formCode;
  const char* form;
};

TEST(InflectWordByRule, SpellingRules) {
  const RuleCase cases[] = {
      // Plural and third person singular.
      {"book", 3, "books"},
      {"church", 3, "churches"},
      {"wish", 6, "wishes"},
      {"bus", 3, "buses"},
      {"go", 6, "goes"},
      {"fix", 6, "fixes"},
      {"buzz", 3, "buzzes"},
      {"city", 3, "cities"},
      {"day", 3, "days"},  // a vowel before the "y"
      {"a", 3, "as"},      // too short for any ending test
      {"BOX", 3, "BOXs"},  // the endings are tested in lower case only
      {"CITY", 6, "CITYs"},
      // Past tense and past participle.
      {"walk", 5, "walked"},
      {"like", 5, "liked"},
      {"cry", 8, "cried"},
      {"play", 8, "played"},
      {"x", 5, "xed"},
      // Present participle.
      {"make", 7, "making"},
      {"see", 7, "seeing"},
      {"go", 7, "going"},
      {"e", 7, "eing"},
      // Comparison, and trailing white space dropped first.
      {"big  ", 23, "more big"},
      {"big\t", 24, "most big"},
      {"walks \n", 4, "walks"},
      // Codes without a rule, the repeated verb codes included.
      {"walk", 10, "walk"},
      {"walk", 18, "walk"},
      {"fast", 0, "fast"},
      {"fast", 99, "fast"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(InflectWordByRule(c.word, c.formCode), c.form) << c.word << " / " << c.formCode;
  }
}

TEST(InflectPhraseByRule, VerbPhrasesInflectTheirFirstWord) {
  const RuleCase cases[] = {
      {"give up", 5, "gived up"},
      {"look  after", 7, "looking  after"},  // the separating white space stays as it is
      {"give\tup", 8, "gived\tup"},
      {"go", 6, "goes"},
      {"break down", 3, "break downs"},  // not a verb code: the whole text
      {"fast car", 23, "more fast car"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(InflectPhraseByRule(c.word, c.formCode), c.form) << c.word << " / " << c.formCode;
  }
}

// A small dictionary with irregular forms in CF groups.
class InflectionFromDictionary : public ::testing::Test {
 protected:
  InflectionFromDictionary() {
    TestEntryBuilder go(dictionary, "go");
    go.FinePOS("VT01").Codes("0000");
    const FinePOS_EX goBase = go.CurrentFinePOS();
    Member("went", "0200", goBase);
    Member("gone", "000D", goBase);
    Member("goes", "S000", goBase);
    Member("going", "00G0", goBase);

    TestEntryBuilder mouse(dictionary, "mouse");
    mouse.FinePOS("N").Codes("S");
    Member("mice", "P", mouse.CurrentFinePOS());

    // A verb reading's "P" member is no plural.
    TestEntryBuilder louse(dictionary, "louse");
    louse.FinePOS("VT01").Codes("S");
    Member("lice", "P", louse.CurrentFinePOS());

    TestEntryBuilder giveUp(dictionary, "give up");
    giveUp.FinePOS("VT01");
    Member("gave up", "02", giveUp.CurrentFinePOS());

    // A phrase as the form of a single word, and a single word as the form of a phrase.
    TestEntryBuilder doWord(dictionary, "do");
    doWord.FinePOS("VT01");
    Member("did so", "02", doWord.CurrentFinePOS());
    TestEntryBuilder setUp(dictionary, "set up");
    setUp.FinePOS("VT01");
    Member("setup", "02", setUp.CurrentFinePOS());

    // Two readings offer a past tense; the higher second p-value wins. The entry's newest
    // reading comes first.
    TestEntryBuilder lie(dictionary, "lie");
    lie.FinePOS("VT01").PValues(900, 100);
    Member("lay", "02", lie.CurrentFinePOS());
    lie.FinePOS("VT01").PValues(0, 200);
    Member("lied", "02", lie.CurrentFinePOS());

    // Equal p-values: the first reading met wins.
    TestEntryBuilder hang(dictionary, "hang");
    hang.FinePOS("VT01").PValues(0, 5);
    Member("hanged", "02", hang.CurrentFinePOS());
    hang.FinePOS("VT01").PValues(0, 5);
    Member("hung", "02", hang.CurrentFinePOS());

    // Two past tenses in one group: the longest, only when longer than the word.
    TestEntryBuilder quit(dictionary, "quit");
    quit.FinePOS("VT01");
    Member("quit", "02", quit.CurrentFinePOS());
    Member("quitted", "02", quit.CurrentFinePOS());
    TestEntryBuilder shine(dictionary, "shine");
    shine.FinePOS("VT01");
    Member("shone", "02", shine.CurrentFinePOS());
    Member("shon", "02", shine.CurrentFinePOS());
  }

  void Member(const char* headword, const char* code, const FinePOS_EX& base) {
    TestEntryBuilder(dictionary, headword).FinePOS("VT01").Codes(code).CFOf(base);
  }

  std::string Make(const std::string& word, uint32_t formCode) {
    std::string result = "unset";
    MakeInflectedForm(&result, word, formCode, dictionary);
    return result;
  }

  Dictionary_EX dictionary = MakeTemporaryDictionary();
};

TEST_F(InflectionFromDictionary, DictionaryFormsWinOverRules) {
  const RuleCase cases[] = {
      {"go", 5, "went"},         {"go", 8, "gone"},
      {"go", 6, "goes"},         {"go", 7, "going"},
      {"go", 10, "went"},  // the repeated verb codes are looked for too
      {"go", 18, "gone"},        {"mouse", 3, "mice"},
      {"Mouse", 3, "Mice"},    // the form takes the case of the word's first letter
      {"MOUSE", 3, "Mice"},    // and only of that one
      {"Go", 5, "went"},       // when both begin with the same letter
      {"louse", 3, "louses"},  // a verb reading gives no plural
      {"went", 5, "wented"},   // only readings that are their own base are asked
      {"go", 4, "go"},         // no letter for the infinitive
      {"go", 23, "more go"},     {"give up", 5, "gave up"},
      {"do", 5, "doed"},          // the dictionary's phrase does not answer for a word
      {"set up", 5, "seted up"},  // nor its word for a phrase
      {"lie", 5, "lied"},         // the higher second p-value
      {"hang", 5, "hung"},        // equal p-values: the first reading met, the newest here
      {"quit", 5, "quitted"},     // the longest of two, since it is longer than the word
      {"shine", 5, "shined"},     // the longest of two is not longer: the rules answer
      {"walk", 5, "walked"},     {"", 3, "s"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(Make(c.word, c.formCode), c.form) << c.word << " / " << c.formCode;
  }
}

TEST_F(InflectionFromDictionary, OneCandidateIsTakenWhateverItsLength) {
  const FinePOS_EX goBase = dictionary.Lookup("go").Current().GetRep()->GetFinePOSes().Current();
  EXPECT_EQ(FindCFFormByCode(goBase, 5, "a much longer word"), "went");
  EXPECT_EQ(FindCFFormByCode(goBase, 4, "go"), "");
  EXPECT_EQ(FindDictionaryInflection("go", 3, dictionary), "");  // no noun reading
}

TEST_F(InflectionFromDictionary, WordsTooLongForALookupGetTheRules) {
  const std::string longWord(256, 'a');
  TestEntryBuilder(dictionary, longWord).FinePOS("N");
  EXPECT_EQ(Make(longWord, 3), longWord + "s");
}

TEST(MakeInflectedForm, AnEmptyDictionaryLeavesTheRules) {
  std::string result;
  MakeInflectedForm(&result, "give up", 5, MakeTemporaryDictionary());
  EXPECT_EQ(result, "gived up");
  EXPECT_THROW(MakeInflectedForm(nullptr, "go", 5, MakeTemporaryDictionary()),
               std::invalid_argument);
}

TEST(StartsWith, ComparesBytes) {
  EXPECT_TRUE(StartsWith("", ""));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_TRUE(StartsWith("abc", "ab"));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_FALSE(StartsWith("Abc", "ab"));
}

TEST(SameFinePOS, SameEntryAndIndex) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder word(dictionary, "word");
  word.FinePOS("N");
  const FinePOS_EX first = word.CurrentFinePOS();
  word.FinePOS("N");
  const FinePOS_EX second = word.CurrentFinePOS();
  TestEntryBuilder other(dictionary, "word");
  other.FinePOS("N");

  EXPECT_TRUE(SameFinePOS(first, word.Entry().GetRep()->GetCFBase(first.GetIndex())));
  EXPECT_FALSE(SameFinePOS(first, second));
  EXPECT_FALSE(SameFinePOS(first, FinePOS_EX(other.Entry(), first.GetIndex())));
}

}  // namespace
