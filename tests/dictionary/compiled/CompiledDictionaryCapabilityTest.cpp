// The capabilities a compiled dictionary hands out by name: one object per name, the dictionary
// information, almighty idioms by punctuation kind, the grammatical-form word search and the
// special-word lookups over the dictionary's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "core/model/CapabilityNames.h"
#include "core/model/Dictionary.h"
#include "core/model/DictionaryHandleForwarding.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/compiled/Dictionary_EX_50Compiled_LearningInterface.h"
#include "dictionary/lookups/WordListLookups.h"
#include "support/TestEntryBuilder.h"

namespace {

// The tests depend on this text as a whole: the number of entries is checked, and pairs such as
// "Mr." and "mr." or "Paris" and "paris" differ only in case so that the case rules show. The
// grammatical-form lines form a list of their own, apart from the parts of speech of the entries.
// In a raw string the backslashes stay, so escapes such as \xE9 are left for the dictionary
// source's reader to resolve.
const char kSpecialWords[] = R"src(
entry Mr.
  pos N no-end
entry mr.
  pos N
entry etc.
  pos N no-begin-end
entry "e.g. this"
entry "a .b"
entry U.S.A.
entry "U. S."
entry " ."
entry "  x."
entry Paris
  pos N no-begin
entry paris
  pos N
entry the
  pos ART
    paraphrase key=12
      dialect common code=DMS0
        form 0 el
    paraphrase key=13
      dialect common code=DFS0
        form 0 la
entry of
  pos PREP
entry And
  pos 465
entry mixed
  pos N
  pos ART
entry odd
  pos 1900
entry anon
  pos 15000
entry quiet

idiom period Mr. 1
idiom period "etc." 2
idiom dash -- 5
idiom double-quote "\"" 9
idiom right-bracket "]" 0
grammatical-form of
grammatical-form The
grammatical-form "\xE9l"
)src";

using Learning = DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>;

class CompiledCapabilities : public ::testing::Test {
 protected:
  template <class Interface>
  Interface* Ask(const char* name) {
    // FindCapability takes the class as well as the name, so the caller gets a typed pointer where
    // GetInterface gives only the base class.
    return FindCapability<Interface>(*dictionary_.GetRep(), name);
  }

  // Must stay declared before dictionary_: members are built in this order, and the dictionary is
  // opened from a file in this directory. Destruction runs the other way round, so the dictionary
  // goes first.
  TempDirectory directory_;
  Dictionary_EX dictionary_ = OpenCompiledSource(directory_, kSpecialWords);
};

TEST_F(CompiledCapabilities, OneObjectPerNameAndNoneForOtherNames) {
  DictionaryRep_<Entry_EX>* rep = dictionary_.GetRep();
  for (const char* name :
       {kDictionaryLearningInterfaceName, kMiscelaneousDictionaryInfoInterfaceName,
        kAlmightyIdiomInterfaceName, kGrammaticalFormWordsInterfaceName,
        kLowerCaseWordsInterfaceName, kCannotBeginSentInterfaceName, kCannotEndSentInterfaceName,
        kCannotBeginAndEndSentInterfaceName, kCanUseUpPeriodInterfaceName,
        kSingleWordsWithPeriodsInterfaceName}) {
    DictionaryInterface_* first = rep->GetInterface(name);
    ASSERT_NE(first, nullptr) << name;
    // The second request must give the same address, so callers may keep the pointer and compare
    // it.
    EXPECT_EQ(rep->GetInterface(name), first) << name;
  }
  // Names match exactly: a change of case or a lost final underscore finds nothing. The constants
  // in this list are proper names of capabilities that a compiled dictionary does not offer.
  for (const char* name :
       {"cannotendsentinterface_", "CannotEndSentInterface", "CANNOTENDSENTINTERFACE_",
        "miscelaneousdictionaryinfointerface", kInOrderDictionaryIteratorInterfaceName,
        kUDBrowsingAndEditingInterfaceName, kLockingInterfaceName, ""}) {
    EXPECT_EQ(rep->GetInterface(name), nullptr) << name;
  }
  // The typed requests confirm the class of what the names give.
  EXPECT_EQ(dictionary_.GetCannotEndSentInterface(),
            rep->GetInterface(kCannotEndSentInterfaceName));
  EXPECT_NE(dictionary_.GetGrammaticalFormWordsInterface(), nullptr);
  EXPECT_NE(dictionary_.GetAlmightyIdiomInterface(), nullptr);
  EXPECT_EQ(dictionary_.GetLockingInterface(), nullptr);
  EXPECT_EQ(dictionary_.GetLearningInterface(/*requireAvailable=*/false),
            rep->GetInterface(kDictionaryLearningInterfaceName));
}

// The learning capability is the file-backed one: unavailable until a weights file is attached,
// then keeping weights of the dictionary's pairs in that file.
TEST_F(CompiledCapabilities, LearningWeightsOfCompiledPairsLiveInTheAttachedFile) {
  // No weights file is attached yet, so the object can only be had by not requiring availability;
  // the same request with true gives null just below.
  Learning* learning = dictionary_.GetLearningInterface(/*requireAvailable=*/false);
  ASSERT_NE(learning, nullptr);
  EXPECT_NE(dynamic_cast<Dictionary_EX_50Compiled_LearningInterface*>(learning), nullptr);
  EXPECT_EQ(dictionary_.GetLearningInterface(/*requireAvailable=*/true), nullptr);

  const std::string path = directory_.File("special- Weights.xml");
  learning->AttachStatsFile(path.c_str());
  EXPECT_EQ(dictionary_.GetLearningInterface(/*requireAvailable=*/true), learning);
  // This entry has one fine POS with two paraphrases, "el" and "la", so one can be blocked while
  // the other shows that the weight belongs to a single pair.
  const Entry_EX the = dictionary_.Lookup("the").Current();
  const FinePOS_EX fine = the.GetRep()->GetFinePOSes().Current();
  const std::vector<Paraphrase_EX> paraphrases =
      CollectAll(fine.GetRep()->GetParaphrases(fine.GetIndex()));
  ASSERT_EQ(paraphrases.size(), 2u);
  const Paraphrase_EX& paraphrase = paraphrases[0];

  // A pair without a stored weight counts as not blocked.
  EXPECT_FALSE(IsTranslationBlocked(learning, fine, paraphrase));
  learning->SetWeight(fine, paraphrase, kBlockedTranslationWeight);
  EXPECT_TRUE(IsTranslationBlocked(learning, fine, paraphrase));
  EXPECT_FALSE(IsTranslationBlocked(learning, fine, paraphrases[1]));

  // Detaching writes the file; attaching it again reads the weight back.
  learning->AttachStatsFile(nullptr);
  // Detaching makes the capability unavailable again, but the object lives on: the pointer taken
  // earlier is used to attach the file a second time.
  EXPECT_EQ(dictionary_.GetLearningInterface(/*requireAvailable=*/true), nullptr);
  learning->AttachStatsFile(path.c_str());
  float weight = 0.0f;
  EXPECT_TRUE(learning->GetWeight(fine, paraphrase, &weight));
  // Exact comparison of floats is meant: the weight must come through the file unchanged.
  EXPECT_EQ(weight, kBlockedTranslationWeight);
  // Detached here because detaching writes the file, which has to happen while the fixture's
  // directory still exists.
  learning->AttachStatsFile(nullptr);
}

TEST_F(CompiledCapabilities, DictionaryInformation) {
  auto* info = Ask<Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_>(
      kMiscelaneousDictionaryInfoInterfaceName);
  ASSERT_NE(info, nullptr);
  // Headwords that differ only in case count separately, so "Mr." and "mr." make two of the 18. An
  // entry added to the source above changes this number.
  EXPECT_EQ(info->NumberOfEntries(), 18u);
  EXPECT_FALSE(info->Modifiable());
  // 126 bytes is the length of the file header alone, so a file with entries must be larger. The
  // exact size is checked in the next test, where the bytes are at hand.
  EXPECT_GT(info->FileSize(), 126u);
}

TEST(CompiledCapabilitiesFile, TheInformationGivesTheFileSize) {
  TempDirectory directory;
  // A default description has no entries and no idioms, which gives the smallest case: the counts
  // must be zero and the idiom capability absent, not present with empty lists.
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(CompiledDictionaryDescription{});
  const Dictionary_EX dictionary = OpenCompiledBytes(directory, bytes);
  auto* info = FindCapability<Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_>(
      *dictionary.GetRep(), kMiscelaneousDictionaryInfoInterfaceName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FileSize(), bytes.size());
  EXPECT_EQ(info->NumberOfEntries(), 0u);
  // Without an idiom table there is no idiom capability at all.
  EXPECT_EQ(dictionary.GetAlmightyIdiomInterface(), nullptr);
  EXPECT_EQ(dictionary.GetRep()->GetInterface(kAlmightyIdiomInterfaceName), nullptr);
}

TEST_F(CompiledCapabilities, IdiomsByPunctuationKind) {
  AlmightyIdiomInterface_* idioms = dictionary_.GetAlmightyIdiomInterface();
  ASSERT_NE(idioms, nullptr);
  // Idioms of one kind keep the order of the source lines, each with its number.
  EXPECT_EQ(idioms->GetIdioms(0), (std::vector<AlmightyIdiom>{{"Mr.", 1}, {"etc.", 2}}));
  EXPECT_EQ(idioms->GetIdioms(3), (std::vector<AlmightyIdiom>{{"--", 5}}));
  // A valid kind without idioms gives an empty list, while a number past the last kind, 7, throws.
  EXPECT_TRUE(idioms->GetIdioms(1).empty());
  // A kind is read once: the same list comes back.
  EXPECT_EQ(&idioms->GetIdioms(0), &idioms->GetIdioms(0));
  EXPECT_THROW(idioms->GetIdioms(8), std::out_of_range);

  struct Case {
    char16_t unit;
    int kind;  // -1: none
  };
  const Case cases[] = {
      {u'.', 0},       {u'?', 1},       {u'!', 2},       {u'-', 3},      {u'\u2010', 3},
      {u'\u2013', 3},  {u'\u2014', 3},  {u'\u2015', 3},  {u'\u2022', 3}, {u'\u2023', 3},
      {u'"', 4},       {u'\u201C', 4},  {u'\u201D', 4},  {u'\'', 5},     {u'\u02BC', 5},
      {u'\u2018', 5},  {u'\u2019', 5},  {u')', 6},       {u']', 7},      {u'\u201E', -1},
      {u'\u2016', -1}, {u'\u2024', -1}, {u'\u2021', -1}, {u'(', -1},     {u'[', -1},
      {u',', -1},      {u'a', -1},      {u'\0', -1},
  };
  // Only the first character decides the kind; the words after it are there to show that they play
  // no part.
  for (const Case& c : cases) {
    const std::u16string text = std::u16string(1, c.unit) + u" and more";
    const std::vector<AlmightyIdiom>* list = idioms->IdiomsForPunctuation(text);
    if (c.kind < 0) {
      // Null means that the character has no kind at all. That differs from '?', whose kind 1
      // exists but is empty and so gives a pointer to an empty list.
      EXPECT_EQ(list, nullptr) << int{c.unit};
    } else {
      // Comparing addresses shows that both ways of asking lead to the same stored list.
      EXPECT_EQ(list, &idioms->GetIdioms(static_cast<uint32_t>(c.kind))) << int{c.unit};
    }
  }
  EXPECT_EQ(idioms->IdiomsForPunctuation(u""), nullptr);
  // The closing curly quote belongs to kind 4 together with the plain one, so it finds the idiom
  // that the source spells with a plain quote.
  EXPECT_EQ(*idioms->IdiomsForPunctuation(u"\u201Dhe said"),
            (std::vector<AlmightyIdiom>{{"\"", 9}}));
}

TEST_F(CompiledCapabilities, GrammaticalFormWordsAreSearchedInTheFilesList) {
  GrammaticalFormWordsInterface_* forms = dictionary_.GetGrammaticalFormWordsInterface();
  ASSERT_NE(forms, nullptr);
  struct Case {
    const char* word;
    bool listed;
  };
  // The source lists "The" with a capital, yet "the" is found, so case is folded on the list's
  // side too. "o" and "off" guard against taking a prefix or a longer word for "of".
  const Case cases[] = {
      {"of", true},   {"OF", true},    {"the", true},
      {"The", true},  {"\xE9l", true}, {"\xC9L", false},  // only A-Z are folded
      {"off", false}, {"o", false},    {"", false},
      {"a", false},   {"zzz", false},  {"mixed", false},  // the list, not the entries, answers here
  };
  for (const Case& c : cases) EXPECT_EQ(forms->IsListed(c.word), c.listed) << c.word;
  EXPECT_FALSE(forms->IsListed(nullptr));
}

// The grammatical-form search over entries, as composite and rewriting dictionaries make it.
TEST_F(CompiledCapabilities, GrammaticalFormLookupReadsTheSymbolsOfTheEntriesFound) {
  // This lookup is built on the entries and knows nothing of the file's own list, so the two can
  // disagree: "mixed" is refused by the list above and accepted here because one of its fine POSes
  // is an ART.
  GrammaticalFormWordsInterface_Lookup forms(dictionary_.GetRep());
  struct Case {
    const char* word;
    bool listed;
  };
  // "and" is lower-case but finds the entry "And", so this search ignores case. "quiet" exists
  // without any fine POS and therefore has nothing that could match.
  const Case cases[] = {
      {"the", true},    {"THE", true},      {"of", true}, {"and", true},  // symbol 465 is "CONJ"
      {"mixed", true},                   // any fine POS of a grammatical form
      {"Paris", false}, {"odd", false},  // 1900 names no symbol
      {"anon", false},                   // 15000 and up never match
      {"quiet", false}, {"nothing", false},
  };
  // The "and" case rests on this symbol's name, so a change in the symbol table stops the test
  // here instead of showing up as a puzzling lookup failure.
  ASSERT_STREQ(GrammarSymbolName(465), "CONJ");
  for (const Case& c : cases) EXPECT_EQ(forms.IsListed(c.word), c.listed) << c.word;
  EXPECT_FALSE(forms.IsListed(nullptr));
}

TEST_F(CompiledCapabilities, SentenceFlagsJudgeLowerCaseWordsByLowerCaseEntries) {
  CannotBeginSentInterface_* noBegin = dictionary_.GetCannotBeginSentInterface();
  CannotEndSentInterface_* noEnd = dictionary_.GetCannotEndSentInterface();
  CannotBeginAndEndSentInterface_* neither = dictionary_.GetCannotBeginAndEndSentInterface();
  struct Case {
    const char* word;
    bool noBegin, noEnd, neither;
  };
  // One qualifying entry with the flag is enough: "MR." may use both "Mr." and "mr.", and the flag
  // on the first lists it, while "mr." may use only the second, which has none. The three flags
  // are separate: "etc." is marked no-begin-end, which lists it under neither and not under the
  // other two.
  const Case cases[] = {
      // Only the capitalised entry qualifies: the capitalised word is listed, the lower-case not.
      {"Mr.", false, true, false},
      {"MR.", false, true, false},
      {"mr.", false, false, false},
      {"Paris", true, false, false},
      {"paris", false, false, false},
      // A lower-case entry qualifies for both spellings.
      {"etc.", false, false, true},
      {"Etc.", false, false, true},
      {"quiet", false, false, false},
      {"unknown", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(noBegin->IsListed(c.word), c.noBegin) << c.word;
    EXPECT_EQ(noEnd->IsListed(c.word), c.noEnd) << c.word;
    EXPECT_EQ(neither->IsListed(c.word), c.neither) << c.word;
  }
  EXPECT_FALSE(noEnd->IsListed(nullptr));
  // A word of 300 letters, far longer than any headword here, must simply be not found.
  EXPECT_FALSE(noEnd->IsListed(std::string(300, 'a').c_str()));
}

TEST_F(CompiledCapabilities, PeriodShapesOfHeadwords) {
  CanUseUpPeriodInterface_* usesUp = dictionary_.GetCanUseUpPeriodInterface();
  SingleWordsWithPeriodsInterface_* single = dictionary_.GetSingleWordsWithPeriodsInterface();
  struct Case {
    const char* word;
    bool usesUp, single;
  };
  // usesUp needs a period with no space before it: in "e.g. this" the period is at index 1 and the
  // space at 4, in "a .b" the space at 1 precedes the period at 2. single needs a period and no
  // space after the leading ones, so "U. S." fails and "  x." passes.
  const Case cases[] = {
      {"etc.", true, true},
      {"e.g. this", true, false},  // the first period comes before the first space
      {"a .b", false, false},      // the first space comes first
      {"U.S.A.", true, true},
      {"u.s.a.", false, false},  // a lower-case word needs a lower-case headword
      {"U. S.", true, false},    // a period and an inner space
      {" .", false, true},       // all spaces but one byte
      {"  x.", false, true},     // no space after the leading ones
      {"Paris", false, false},   // no period
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usesUp->IsListed(c.word), c.usesUp) << c.word;
    EXPECT_EQ(single->IsListed(c.word), c.single) << c.word;
  }
}

TEST_F(CompiledCapabilities, LowerCaseWordsLookTheLoweredWordUp) {
  LowerCaseWordsInterface_* lower = dictionary_.GetLowerCaseWordsInterface();
  struct Case {
    const char* word;
    bool listed;
  };
  // The word is lowered first and then needs a lower-case entry: "Paris" becomes "paris" and is
  // listed, while "And" becomes "and", for which there is only the entry "And".
  const Case cases[] = {
      {"the", true},     {"The", true}, {"THE", true},  // the word's own case plays no part
      {"Paris", true},                                  // "paris" has a lower-case entry
      {"And", false},                                   // only a capitalised entry
      {"U.S.A.", false}, {"mr.", true}, {"unknown", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lower->IsListed(c.word), c.listed) << c.word;
}

// The lookups work over any dictionary, here a temporary one.
TEST(SpecialWordLookups, WorkOverAnyDictionary) {
  const Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder(dictionary, "Dr.").FinePOS("N");
  TestEntryBuilder(dictionary, "of").FinePOS("PREP");
  const Entry_EX lower = dictionary.GetRep()->AddEntry("dr.");
  // The flag belongs to a fine POS, not to the entry, so one has to be added first and its index
  // passed on.
  lower.GetRep()->SetCannotEndSent(lower.GetRep()->AddFinePOS().GetIndex(), true);
  CannotEndSentInterface_Lookup noEnd(dictionary.GetRep());
  EXPECT_TRUE(noEnd.IsListed("dr."));
  // The capitalised "Dr." carries no flag; the word is listed through "dr.", since a lower-case
  // entry also counts for capitalised spellings.
  EXPECT_TRUE(noEnd.IsListed("DR."));
  GrammaticalFormWordsInterface_Lookup forms(dictionary.GetRep());
  EXPECT_TRUE(forms.IsListed("Of"));
  // Both entries are found, but neither has a fine POS that is a grammatical form.
  EXPECT_FALSE(forms.IsListed("dr."));
  CanUseUpPeriodInterface_Lookup usesUp(dictionary.GetRep());
  EXPECT_TRUE(usesUp.IsListed("Dr."));
}

}  // namespace
