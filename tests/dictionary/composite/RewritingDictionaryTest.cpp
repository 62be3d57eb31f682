// The rewriting dictionary: its rule-set lists, its lookup against the rule-set contract, its
// refusals and capabilities, and origin tracking.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/handles/IteratorAtEnd.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/rulesets/RewriterRuleSets.h"
#include "dictionary/composite/RewritingDictionary_EX_Rep.h"
#include "dictionary/lookups/WordListLookupFactory.h"
#include "dictionary/lookups/WordListLookups.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"
#include "support/CapabilityDictionaryRep.h"
#include "support/EntryDump.h"
#include "support/RuleSetLookupDriver.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;
using Dumps = std::vector<Texts>;

constexpr const char* kSingular = "SSSC1101110M0__";
constexpr const char* kZeros = "000000000000000";
constexpr const char* kBlanks = "________________________";

// A short name for each kind of rule set.
std::string KindOf(const RuleSet<Entry_EX>& ruleSet) {
  RuleSet<Entry_EX>::RuleSetRep_* rep = ruleSet.GetRep();
  if (dynamic_cast<ZXJRewriter_EX_RewriterRuleSetRep*>(rep)) return "zxj";
  if (dynamic_cast<FirstWordAffix_EX_RewriterRuleSetRep*>(rep)) return "first-word";
  if (dynamic_cast<Affix_EX_RewriterRuleSetRep*>(rep)) return "affix";
  if (dynamic_cast<HyphenRewriter_EX_RewriterRuleSetRep*>(rep)) return "hyphen";
  if (dynamic_cast<Morphology_E_Source_RewriterRuleSetRep*>(rep)) return "spelling";
  if (dynamic_cast<CaseMatchingAcceptor_EX_RewriterRuleSetRep*>(rep)) return "case";
  return "?";
}

Texts KindsOf(const std::vector<RuleSet<Entry_EX>>& ruleSets) {
  Texts kinds;
  for (const RuleSet<Entry_EX>& ruleSet : ruleSets) kinds.push_back(KindOf(ruleSet));
  return kinds;
}

TEST(RewriterRuleSets, ChosenByTheWrappedDictionarysNumber) {
  const Texts common = {"hyphen", "affix", "spelling", "affix", "case"};
  auto with = [&](const char* first) {
    Texts kinds{first};
    kinds.insert(kinds.end(), common.begin(), common.end());
    return kinds;
  };
  const struct {
    uint16_t number;
    Texts kinds;
  } cases[] = {
      {1, common},  // system
      {5, common},
      {99, common},
      {100, with("first-word")},  // technical
      {500, with("first-word")},
      {997, with("first-word")},
      {998, common},  // in no class
      {9999, common},
      {10000, with("zxj")},  // user
      {20000, with("zxj")},
      {30000, with("zxj")},
      {30001, common},  // temporary
      {65535, common},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindsOf(BuildRewriterRuleSets(c.number)), c.kinds) << c.number;
    // A rewriting dictionary takes the list of the dictionary it wraps.
    Dictionary_EX wrapped = MakeTemporaryDictionary();
    wrapped.GetRep()->SetDictionaryNumber(c.number);
    const Dictionary_EX rewriting = MakeRewritingDictionary(wrapped);
    EXPECT_EQ(KindsOf(AsRewriting(rewriting).GetRuleSets()), c.kinds) << c.number;
    EXPECT_EQ(rewriting.GetRep()->GetDictionaryNumber(), c.number);
    // Its own temporary dictionary has the wrapped dictionary's number.
    EXPECT_EQ(AsRewriting(rewriting).GetTemporaryDictionary().GetRep()->GetDictionaryNumber(),
              c.number);
  }
}

// A dictionary of nouns, names, spellings and hyphenated words that the rule sets can reach.
class RewritingLookup : public ::testing::Test {
 protected:
  RewritingLookup() {
    Noun("toy", "juguete");
    Noun("news", "noticias");
    Noun("new", "nuevo");
    Noun("color", "color");
    Noun("center", "centro");
    Noun("email", "correo");
    Noun("well-known", "conocido");
    Noun("city", "ciudad");
    Noun("smith", "herrero");
    Noun("C++", "C++");
    Noun("\"hello\"", "hola");
    TestEntryBuilder(dictionary_, "Smith")
        .FinePOS("N")
        .Codes("SSSC1112120100_", "014000000000000", "_____________0__1_______")
        .PValues(10, 20)
        .Paraphrase(3)
        .Rendering(0, "Smith");
  }

  void Noun(const std::string& headword, const std::string& translation) {
    TestEntryBuilder(dictionary_, headword)
        .FinePOS("N")
        .Codes(kSingular, kZeros, kBlanks)
        .PValues(100, 200)
        .Paraphrase(7)
        .Rendering(0, translation, "NMS0");
  }

  static Dumps DumpAll(const std::vector<Entry_EX>& entries) {
    Dumps dumps;
    for (const Entry_EX& entry : entries) dumps.push_back(DumpEntry(entry));
    return dumps;
  }

  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
};

const char* const kWords[] = {"toy",
                              "toys",
                              "Toys",
                              "TOYS",
                              "news",
                              "colour",
                              "colours",
                              "centre",
                              "e-mail",
                              "E-mail",
                              "wellzxqHYPHENknown",
                              "well-known",
                              "cities",
                              "Smiths",
                              "smiths",
                              "CzxjPLUSzxjPLUS",
                              "zxjOPENQhellozxjCLOSEQ",
                              "nothing",
                              ""};

// The rewriting lookup hands out exactly what the rule-set contract (the test driver, a plain
// recursive walk) delivers, in the same order, duplicates included, for every class of number.
TEST_F(RewritingLookup, DeliversWhatTheRuleSetContractDelivers) {
  for (uint16_t number : {uint16_t{1}, uint16_t{500}, uint16_t{20000}, uint16_t{30001}}) {
    dictionary_.GetRep()->SetDictionaryNumber(number);
    const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
    RuleSetLookupDriver driver(dictionary_, BuildRewriterRuleSets(number));
    for (const char* word : kWords) {
      const Dumps expected = DumpAll(driver.Lookup(word));
      EXPECT_EQ(DumpAll(CollectAll(rewriting.Lookup(word))), expected) << number << " " << word;
    }
  }
}

TEST_F(RewritingLookup, InflectedSpelledHyphenatedAndSpecialWords) {
  dictionary_.GetRep()->SetDictionaryNumber(20000);
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  const struct {
    const char* word;
    Texts headwords;
  } cases[] = {
      {"toy", {"toy"}},
      {"toys", {"toys"}},     // rebuilt from "toy"
      {"Toys", {"Toys"}},     // a capital may stand for a small letter
      {"colour", {"color"}},  // the American spelling's entry
      {"centre", {"center"}},
      {"e-mail", {"email"}},
      {"wellzxqHYPHENknown", {"well-known"}},
      {"CzxjPLUSzxjPLUS", {"C++"}},
      {"zxjOPENQhellozxjCLOSEQ", {"\"hello\""}},
      {"Smiths", {"Smiths", "Smiths"}},  // the noun and the name, each through its candidate
      {"nothing", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HeadwordsOf(rewriting.Lookup(c.word)), c.headwords) << c.word;
  // The wrapped dictionary is never changed.
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("toys")), Texts{});
}

// "colours" is found through the spelling "colors" and the plural rule together: both acceptors
// rebuild the entry, and repeated lookups must neither lower the readings again nor pile copies
// up, nor leave lowered readings where "colors" itself is found.
TEST_F(RewritingLookup, ASpellingVariantOfAnInflectedWordGivesItsReadingsOnce) {
  dictionary_.GetRep()->SetDictionaryNumber(20000);
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  const Dictionary_EX& temporary = AsRewriting(rewriting).GetTemporaryDictionary();
  const Dumps plural = DumpAll(CollectAll(MakeRewritingDictionary(dictionary_).Lookup("colors")));
  ASSERT_EQ(plural.size(), 1u);
  ASSERT_EQ(plural[0].size(), 2u);  // the headword and the one plural reading
  // The plural reading with both p-values lowered by 4096.
  std::string lowered = plural[0][1];
  const std::size_t from = lowered.find(" p=") + 3;
  const std::size_t comma = lowered.find(',', from);
  const std::size_t end = lowered.find(' ', comma);
  lowered.replace(from, end - from,
                  std::to_string(std::stoi(lowered.substr(from, comma - from)) - 4096) + "," +
                      std::to_string(std::stoi(lowered.substr(comma + 1, end - comma - 1)) - 4096));

  const Dumps first = DumpAll(CollectAll(rewriting.Lookup("colours")));
  EXPECT_EQ(first, (Dumps{{"colors", lowered}}));
  const Dumps held = DumpAll(CollectAll(temporary.Lookup("colors")));
  for (int repeat = 0; repeat < 2; ++repeat) {
    EXPECT_EQ(DumpAll(CollectAll(rewriting.Lookup("colours"))), first) << repeat;
    EXPECT_EQ(DumpAll(CollectAll(temporary.Lookup("colors"))), held) << repeat;
  }
  EXPECT_EQ(DumpAll(CollectAll(rewriting.Lookup("colors"))), plural);
}

// A rule set for tests: each candidate comes out copies times, with the trivial acceptor.
class RepeatingRuleSet : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  explicit RepeatingRuleSet(int copies) : copies_(copies) {}
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback*) override {
    std::vector<RuleApplicationResult<Entry_EX>> results;
    for (int i = 0; i < copies_; ++i) {
      results.emplace_back(input.text, TrivialEntryAcceptor<Entry_EX>());
    }
    return ForwardIterator<RuleApplicationResult<Entry_EX>>(
        new VectorByValueForwardIteratorRep_<RuleApplicationResult<Entry_EX>,
                                             std::vector<RuleApplicationResult<Entry_EX>>>(
            results));
  }
  RuleSetRep_* Clone() override { return new RepeatingRuleSet(copies_); }

 private:
  int copies_;
};

Dictionary_EX RewritingWith(Dictionary_EX wrapped, std::vector<int> copies) {
  std::vector<RuleSet<Entry_EX>> ruleSets;
  for (int n : copies) ruleSets.emplace_back(new RepeatingRuleSet(n));
  return Dictionary_EX(new RewritingDictionary_EX_Rep(wrapped, std::move(ruleSets)));
}

TEST_F(RewritingLookup, CandidatesDecideWhatIsFound) {
  // No candidate from the first rule set: nothing, though the word is in the dictionary.
  EXPECT_EQ(HeadwordsOf(RewritingWith(dictionary_, {0}).Lookup("toy")), Texts{});
  EXPECT_EQ(HeadwordsOf(RewritingWith(dictionary_, {2, 0}).Lookup("toy")), Texts{});
  // Every candidate that finds the entry delivers it: 2 x 3 candidates, six times.
  EXPECT_EQ(HeadwordsOf(RewritingWith(dictionary_, {2, 3}).Lookup("toy")), Texts(6, "toy"));
  // Without rule sets the word itself is looked up.
  EXPECT_EQ(HeadwordsOf(RewritingWith(dictionary_, {}).Lookup("toy")), Texts{"toy"});
}

class CountingCallback : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

TEST_F(RewritingLookup, PassesTheCallbackOnAndGuardsTheWordLength) {
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  CountingCallback callback;
  EXPECT_EQ(HeadwordsOf(rewriting.Lookup("toy", &callback)), Texts{"toy"});
  EXPECT_GT(callback.calls, 0);  // the temporary dictionary tells at every lookup
  EXPECT_EQ(HeadwordsOf(rewriting.LookupString(std::string(256, 'a'))), Texts{});
}

// Appends its letters to the candidate, as a rule set that lengthens a word does.
class ExtendingRuleSet : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  explicit ExtendingRuleSet(std::string letters) : letters_(std::move(letters)) {}
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(const RuleApplicationResult<Entry_EX>& input,
                                                          MaybeAnyLongerCallback*) override {
    return MakeSingleResultIterator(RuleApplicationResult<Entry_EX>(
        std::string(input.text) + letters_, TrivialEntryAcceptor<Entry_EX>()));
  }
  RuleSetRep_* Clone() override { return new ExtendingRuleSet(letters_); }

 private:
  std::string letters_;
};

// A word of 256 characters or more, given or made by a rule set, finds nothing: its first 255
// characters are another word, which must not be found in its place.
TEST_F(RewritingLookup, WordsTooLongToHoldFindNothingAtEveryLevel) {
  const std::string cut(255, 'a');
  Noun(cut, "cortado");
  std::vector<RuleSet<Entry_EX>> ruleSets;
  ruleSets.emplace_back(new ExtendingRuleSet("a"));
  ruleSets.emplace_back(new ExtendingRuleSet("bc"));
  const Dictionary_EX extending(new RewritingDictionary_EX_Rep(dictionary_, std::move(ruleSets)));
  // 252 + 1 + 2 letters make a headword; 253 + 1 + 2 are cut to another one.
  EXPECT_EQ(HeadwordsOf(RewritingWith(dictionary_, {}).Lookup(cut.c_str())), Texts{cut});
  Noun(std::string(252, 'a') + "abc", "hecho");
  Noun(std::string(254, 'a') + "b", "otro");
  EXPECT_EQ(HeadwordsOf(extending.LookupString(std::string(252, 'a'))),
            Texts{std::string(252, 'a') + "abc"});
  EXPECT_EQ(HeadwordsOf(extending.LookupString(std::string(253, 'a'))), Texts{});
  // Straight to the representation, past the handle's own guard.
  const std::string tooLong = cut + "zzz";
  EXPECT_TRUE(RewritingWith(dictionary_, {})
                  .GetRep()
                  ->Lookup(tooLong.data(), static_cast<uint32_t>(tooLong.size()), nullptr)
                  .AtEnd());
  EXPECT_TRUE(MakeRewritingDictionary(dictionary_)
                  .GetRep()
                  ->Lookup(tooLong.data(), static_cast<uint32_t>(tooLong.size()), nullptr)
                  .AtEnd());
}

TEST_F(RewritingLookup, IteratorsAreLazyIndependentAndNeverEqual) {
  const Dictionary_EX rewriting = RewritingWith(dictionary_, {3});
  ForwardIterator<Entry_EX> first = rewriting.Lookup("toy");
  ASSERT_FALSE(first.AtEnd());  // positioned on the first entry when made
  EXPECT_FALSE(first == first);
  first.Advance();
  ForwardIterator<Entry_EX> copy = first;  // shares, then clones when advanced
  copy.Advance();
  copy.Advance();
  EXPECT_TRUE(copy.AtEnd());
  EXPECT_FALSE(first.AtEnd());
  EXPECT_EQ(HeadwordsOf(first), (Texts{"toy", "toy"}));
}

TEST_F(RewritingLookup, ReadingAFinishedLookupFails) {
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  ForwardIterator<Entry_EX> none = rewriting.Lookup("zzzz");
  ASSERT_TRUE(none.AtEnd());
  EXPECT_THROW(none.Current(), IteratorAtEnd);
  ForwardIterator<Entry_EX> found = rewriting.Lookup("toy");
  while (!found.AtEnd()) found.Advance();
  EXPECT_THROW(found.Current(), IteratorAtEnd);
}

TEST_F(RewritingLookup, IteratorsOutliveTheDictionary) {
  std::optional<ForwardIterator<Entry_EX>> found;
  {
    const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
    found.emplace(rewriting.Lookup("Smiths"));
  }
  EXPECT_EQ(HeadwordsOf(*found), (Texts{"Smiths", "Smiths"}));
}

TEST_F(RewritingLookup, RefusesChangesPrefixesAndEntryIteration) {
  dictionary_.GetRep()->SetDictionaryNumber(42);
  CategoryMask mask;
  mask.SetFeature(3);
  dictionary_.GetRep()->SetCategoryMask(mask);
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  DictionaryRep_<Entry_EX>& rep = *rewriting.GetRep();
  EXPECT_EQ(rep.GetDictionaryNumber(), 42);
  EXPECT_EQ(rep.GetCategoryMask(), mask);
  EXPECT_FALSE(rep.IsEditable());
  const Entry_EX toy = dictionary_.Lookup("toy").Current();
  auto expectRefused = [&](auto operation, const char* name) {
    try {
      operation();
      ADD_FAILURE() << name << " was not refused";
    } catch (const NotSupportedOnDictionary<Dictionary_EX>& refusal) {
      EXPECT_EQ(refusal.GetDictionary().GetSharedRep(), rewriting.GetSharedRep()) << name;
    }
  };
  expectRefused([&] { rep.SetDictionaryNumber(1); }, "SetDictionaryNumber");
  expectRefused([&] { rep.SetCategoryMask(mask); }, "SetCategoryMask");
  expectRefused([&] { rep.LookupByPrefix("to"); }, "LookupByPrefix");
  expectRefused([&] { rep.BeginEntries(); }, "BeginEntries");
  expectRefused([&] { rep.EndEntries(); }, "EndEntries");
  expectRefused([&] { rep.FindEntry(toy); }, "FindEntry");
  expectRefused([&] { rep.AddEntry("toy"); }, "AddEntry");
  expectRefused([&] { rep.RemoveEntry(toy); }, "RemoveEntry");
  EXPECT_EQ(rep.GetDictionaryNumber(), 42);
  EXPECT_THROW(rewriting.SetUserValue(1), std::bad_cast);
  // A composite has no number, so it cannot be wrapped.
  EXPECT_THROW(MakeRewritingDictionary(MakeCompositeDictionary({dictionary_})),
               NotSupportedOnDictionary<Dictionary_EX>);
}

TEST(RewritingCapabilities, OwnLookupsNoLearningAndTheRestFromTheWrappedDictionary) {
  CapabilityDictionaryRep* wrappedRep = nullptr;
  const Dictionary_EX wrapped = MakeCapabilityDictionary(wrappedRep, 1);
  PlainCapability* grammatical = wrappedRep->Offer(kGrammaticalFormWordsInterfaceName);
  PlainCapability* idioms = wrappedRep->Offer(kAlmightyIdiomInterfaceName);
  wrappedRep->Offer(kLowerCaseWordsInterfaceName);
  ASSERT_NE(wrapped.GetRep()->GetInterface(kDictionaryLearningInterfaceName), nullptr);

  const Dictionary_EX rewriting = MakeRewritingDictionary(wrapped);
  DictionaryRep_<Entry_EX>& rep = *rewriting.GetRep();
  EXPECT_EQ(rep.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  EXPECT_EQ(rep.GetInterface(kGrammaticalFormWordsInterfaceName), grammatical);
  EXPECT_EQ(rep.GetInterface(kAlmightyIdiomInterfaceName), idioms);
  EXPECT_EQ(rep.GetInterface("LowerCaseWordsInterface"), nullptr);  // names compare exactly
  const struct {
    const char* name;
    const std::type_info& type;
  } own[] = {
      {kLowerCaseWordsInterfaceName, typeid(LowerCaseWordsInterface_Lookup)},
      {kCannotBeginSentInterfaceName, typeid(CannotBeginSentInterface_Lookup)},
      {kCannotEndSentInterfaceName, typeid(CannotEndSentInterface_Lookup)},
      {kCanUseUpPeriodInterfaceName, typeid(CanUseUpPeriodInterface_Lookup)},
      {kSingleWordsWithPeriodsInterfaceName, typeid(SingleWordsWithPeriodsInterface_Lookup)},
  };
  for (const auto& o : own) {
    DictionaryInterface_* answer = rep.GetInterface(o.name);
    ASSERT_NE(answer, nullptr) << o.name;
    EXPECT_EQ(typeid(*answer), o.type) << o.name;
    EXPECT_EQ(rep.GetInterface(o.name), answer) << o.name;  // made once
  }
  // The lower-case question is answered through the rewriting lookup, plurals included.
  TestEntryBuilder(wrapped, "toy").FinePOS("N").Codes(kSingular, kZeros, kBlanks).Paraphrase();
  EXPECT_TRUE(rewriting.GetLowerCaseWordsInterface()->IsListed("Toys"));
  EXPECT_FALSE(rewriting.GetLowerCaseWordsInterface()->IsListed("Boys"));
  EXPECT_EQ(rewriting.GetGrammaticalFormWordsInterface(), nullptr);  // a plain stand-in
}

TEST_F(RewritingLookup, OriginTrackingRecordsRebuiltEntriesOnce) {
  const Dictionary_EX rewriting = MakeRewritingDictionary(dictionary_);
  RewritingDictionary_EX_Rep& rep = AsRewriting(rewriting);
  const Entry_EX toy = dictionary_.Lookup("toy").Current();
  const Entry_EX news = dictionary_.Lookup("news").Current();
  EXPECT_EQ(rep.GetOriginMap(), nullptr);

  rep.StartOriginTracking();
  const Entry_EX toys = rewriting.Lookup("toys").Current();
  EXPECT_TRUE(rep.IsOwnEntry(toys));
  EXPECT_FALSE(toys.GetRep()->Equals(toy.GetRep()));
  EXPECT_TRUE(rep.OriginalEntry(toys).GetRep()->Equals(toy.GetRep()));
  ASSERT_NE(rep.GetOriginMap(), nullptr);
  EXPECT_EQ(rep.GetOriginMap()->Size(), 1u);
  // An entry found as stored is not recorded and is its own original.
  const Entry_EX found = rewriting.Lookup("news").Current();
  EXPECT_TRUE(found.GetRep()->Equals(news.GetRep()));
  EXPECT_EQ(rep.GetOriginMap()->Size(), 1u);
  EXPECT_TRUE(rep.OriginalEntry(found).GetRep()->Equals(news.GetRep()));
  // Looking the plural up again finds the same rebuilt entry; the first record stays.
  const Entry_EX again = rewriting.Lookup("toys").Current();
  EXPECT_TRUE(again.GetRep()->Equals(toys.GetRep()));
  EXPECT_EQ(rep.GetOriginMap()->Size(), 1u);
  // Starting again keeps the records.
  rep.StartOriginTracking();
  EXPECT_EQ(rep.GetOriginMap()->Size(), 1u);
  // Entries of other dictionaries are not the rewriting dictionary's own.
  Dictionary_EX other = MakeTemporaryDictionary();
  EXPECT_FALSE(rep.IsOwnEntry(TestEntryBuilder(other, "toy").Entry()));
}

TEST_F(RewritingLookup, AnIteratorStopsRecordingWhenTrackingStops) {
  const Dictionary_EX rebuilding = MakeRewritingDictionary(dictionary_);
  RewritingDictionary_EX_Rep& rep = AsRewriting(rebuilding);
  rep.StartOriginTracking();
  Noun("bird", "pájaro");
  Noun("bird", "ave");
  ForwardIterator<Entry_EX> birds = rebuilding.Lookup("birds");
  ASSERT_FALSE(birds.AtEnd());
  EXPECT_EQ(rep.GetOriginMap()->Size(), 1u);
  rep.StopOriginTracking();
  EXPECT_EQ(rep.GetOriginMap(), nullptr);
  // Advancing now records nowhere and does no harm.
  birds.Advance();
  EXPECT_FALSE(birds.AtEnd());
  birds.Advance();
  EXPECT_TRUE(birds.AtEnd());
  EXPECT_EQ(rep.GetOriginMap(), nullptr);
}

}  // namespace
