// A rewriting lookup carries a candidate past a rule set that would only hand it on unchanged,
// and passes over a candidate whose text the wrapped dictionary has just answered with nothing.
// Those shortcuts must be invisible: a rule set answers "unchanged" exactly when its Apply offers
// the text alone, and a stack whose rule sets never answer so finds the same entries and leaves
// the same rebuilt entries behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/EntryDump.h"
#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"
#include "dictionary/rulesets/RewriterRuleSets.h"
#include "dictionary/composite/RewritingDictionary_EX_Rep.h"
#include "dictionary/rulesets/RuleApplicationResult.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"
#include "support/TempDirectory.h"

namespace {

using Result = RuleApplicationResult<Entry_EX>;

// Plurals by every suffix group, names with "Mac"/"Mc", hyphens written and as tokens, special
// tokens, British spellings, several words, words no rule touches, capitals and the empty text.
const std::vector<std::string> kWords = {
    "toys",          "stations",       "Toys",        "cities",         "boxes",
    "buzzes",        "crises",         "cases",       "leaves",         "wolves",
    "Joneses",       "Kowalski",       "days",        "months",         "MacDonald",
    "McArthur",      "mac",            "Mc",          "macintosh",      "e-mail",
    "well-known",    "well - known",   "end-",        "-start",         "emailzxqHYPHENx",
    "zxjDASH",       "azxjPLUSb",      "zxjnothing",  "colourful",      "theatres",
    "organise",      "travelling",     "cacti",       "formulae",       "colour schemes",
    "toys store",    "network printers", "united states", "the",        "a",
    "walked",        "children",       "ZORBLAX",     "",               "s",
    "ies",           "ski"};

std::vector<std::string> CandidateTexts(RuleSet<Entry_EX> ruleSet, const std::string& word) {
  std::vector<std::string> texts;
  for (ForwardIterator<Result> it = ruleSet.Apply(Result(word, TrivialEntryAcceptor<Entry_EX>()),
                                                  nullptr);
       !it.AtEnd(); it.Advance()) {
    texts.emplace_back(it.Current().text);
  }
  return texts;
}

struct NamedRuleSet {
  const char* name;
  RuleSet<Entry_EX> (*make)();
  // False for a rule set whose one candidate still judges entries (case matching), which offers
  // the text alone with its acceptor instead.
  bool mayLeaveUnchanged;
  // Texts offered alone that the rule set still takes a level for: the hyphen rule set may tell
  // the callback about a text with "-", so it answers for texts without one only.
  bool takesLevelFor(const std::string& word) const {
    return std::string_view(name) == "hyphen" && word.find('-') != std::string::npos;
  }
};

TEST(UnchangedCandidate, RuleSetsSayUnchangedExactlyWhenTheyOfferTheTextAlone) {
  const NamedRuleSet ruleSets[] = {
      {"hyphen", &MakeHyphenRuleSet, true},
      {"special tokens", &MakeZXJRuleSet, true},
      {"mac prefixes", &MakeMacPrefixRuleSet, true},
      {"spelling variants", &MakeMorphologyRuleSet, true},
      {"english suffixes", &MakeEnglishSuffixRuleSet, true},
      {"first-word suffixes", &MakeFirstWordSuffixRuleSet, true},
      {"case matching", &MakeCaseMatchingRuleSet, false},
  };
  for (const NamedRuleSet& named : ruleSets) {
    int unchanged = 0;
    int changed = 0;
    for (const std::string& word : kWords) {
      RuleSet<Entry_EX> ruleSet = named.make();
      const bool offersTextAlone = CandidateTexts(ruleSet, word) == std::vector<std::string>{word};
      const bool says =
          ruleSet.GetRep()->LeavesUnchanged(Result(word, TrivialEntryAcceptor<Entry_EX>()));
      EXPECT_EQ(says, named.mayLeaveUnchanged && offersTextAlone && !named.takesLevelFor(word))
          << named.name << ": " << word;
      ++(says ? unchanged : changed);
      // The text alone with an acceptor: case matching names the one Apply gives; the others
      // answer as LeavesUnchanged, with no acceptor.
      std::optional<EntryAcceptor<Entry_EX>> acceptor;
      const bool alone = ruleSet.GetRep()->OffersTextAlone(
          Result(word, TrivialEntryAcceptor<Entry_EX>()), acceptor);
      // A rule set that says it always keeps the text must offer it alone for every word.
      if (ruleSet.GetRep()->KeepsText()) {
        EXPECT_TRUE(alone) << named.name << ": " << word;
      }
      if (named.mayLeaveUnchanged) {
        EXPECT_EQ(alone, says) << named.name << ": " << word;
        EXPECT_FALSE(acceptor.has_value()) << named.name << ": " << word;
      } else {
        EXPECT_TRUE(alone && offersTextAlone) << named.name << ": " << word;
        ASSERT_TRUE(acceptor.has_value());
        ForwardIterator<Result> applied =
            ruleSet.Apply(Result(word, TrivialEntryAcceptor<Entry_EX>()), nullptr);
        EXPECT_EQ(typeid(*acceptor->GetRep()), typeid(*applied.Current().acceptor.GetRep()));
      }
    }
    // The table holds words of both kinds for every rule set that can say so.
    if (named.mayLeaveUnchanged) {
      EXPECT_GT(unchanged, 0) << named.name;
      EXPECT_GT(changed, 0) << named.name;
    }
  }
}

// Forwards to a rule set but never says "unchanged", so the lookup gives it a level of its own.
class OpaqueRuleSet : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  explicit OpaqueRuleSet(RuleSet<Entry_EX> inner) : inner_(std::move(inner)) {}

  ForwardIterator<Result> Apply(const Result& input, MaybeAnyLongerCallback* callback) override {
    return inner_.Apply(input, callback);
  }
  RuleSetRep_* Clone() override { return new OpaqueRuleSet(inner_); }
  bool KeepsNoCallState() const override { return true; }

 private:
  RuleSet<Entry_EX> inner_;
};

std::string Noun(const std::string& headword) {
  return "entry \"" + headword +
         "\"\n  pos N pvalues=100,200 codes=SSSC1101110M0__,000000000000000,"
         "________________________\n  paraphrase key=7 pos=N\n    dialect common code=NMS0\n"
         "      form 0 \"" +
         headword + "-es\"\n";
}

std::string Source() {
  std::string source = "dictionary-number 1\n";
  for (const char* noun : {"toy", "station", "city", "box", "buzz", "crisis", "leave", "wolf",
                           "day", "month", "Donald", "Arthur", "email", "e-mail", "well known",
                           "colorful", "theater", "cactus", "formula", "color scheme",
                           "toy store", "network printer", "united states", "the", "child",
                           "children", "Jones", "s"}) {
    source += Noun(noun);
  }
  source +=
      "entry walk\n  pos VT01 id=walk codes=P1I0__0000______________\n  paraphrase key=3 "
      "pos=V\n    dialect common code=V_000000000000\n      form 0 \"caminar\"\n"
      "entry walked\n  pos VT01 cf=walk codes=C2____0000______________\n"
      "entry organize\n  pos VT01 codes=P1I0__0000______________\n"
      "entry travel\n  pos VT01 id=travel codes=P1I0__0000______________\n"
      "entry traveling\n  pos VT01 cf=travel codes=0_G__10000______________\n";
  return source;
}

std::string Answers(const Dictionary_EX& dictionary, const std::string& word) {
  std::string answers;
  for (ForwardIterator<Entry_EX> it = dictionary.LookupString(word); !it.AtEnd(); it.Advance()) {
    answers += DumpWholeEntry(it.Current()) + "\n";
  }
  return answers;
}

TEST(UnchangedCandidate, LookupsFindWhatTheyFindWithEveryRuleSetOnALevelOfItsOwn) {
  TempDirectory directory;
  const Dictionary_EX wrapped = OpenCompiledSource(directory, Source());
  // Plain, first-word and special-token stacks.
  for (const uint16_t number : {uint16_t{1}, uint16_t{500}, uint16_t{20000}}) {
    const Dictionary_EX quick(new RewritingDictionary_EX_Rep(wrapped, BuildRewriterRuleSets(number)));
    std::vector<RuleSet<Entry_EX>> opaque;
    for (const RuleSet<Entry_EX>& ruleSet : BuildRewriterRuleSets(number)) {
      opaque.emplace_back(new OpaqueRuleSet(ruleSet));
    }
    const Dictionary_EX full(new RewritingDictionary_EX_Rep(wrapped, std::move(opaque)));
    std::size_t found = 0;
    for (const std::string& word : kWords) {
      const std::string expected = Answers(full, word);
      EXPECT_EQ(Answers(quick, word), expected) << number << ": " << word;
      if (!expected.empty()) ++found;
    }
    EXPECT_GT(found, kWords.size() / 2) << number;
    // The entries the acceptors rebuilt are the same, in the same order.
    EXPECT_EQ(DumpDictionary(AsRewriting(quick).GetTemporaryDictionary()),
              DumpDictionary(AsRewriting(full).GetTemporaryDictionary()))
        << number;
  }
}

}  // namespace
