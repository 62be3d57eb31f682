// The hyphen rule set and the special-token rule set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"
#include "support/CandidateTexts.h"
#include "support/RewriterRuleSetLists.h"
#include "support/RuleSetLookupDriver.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;

class CountingCallback : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

struct HyphenCase {
  const char* text;
  Texts candidates;
  // Whether the callback must be called at least once; the number of calls is left open.
  bool tellsLonger;
};

TEST(HyphenRuleSet, OffersTheClosedAndOpenFormsOfTheFirstHyphen) {
  // Candidates come in a fixed order: the text as written, the hyphen dropped, the hyphen replaced
  // by a blank. Blanks around the hyphen go with it, so well - known gives wellknown and well
  // known. Only the first hyphen is touched: a-b-c gives ab-c and a b-c.
  const std::vector<HyphenCase> cases = {
      {"e-mail", {"e-mail", "email", "e mail"}, false},
      {"well - known", {"well - known", "wellknown", "well known"}, false},
      {"a-b-c", {"a-b-c", "ab-c", "a b-c"}, false},
      {"1-2", {"1-2"}, false},  // the hyphen is not between two letters
      {"A-4", {"A-4"}, false},
      {"-ish", {"-ish"}, false},
      {"pre-", {"pre-"}, true},  // a longer headword may continue after the hyphen
      {"well-", {"well-"}, true},
      {"plain", {"plain"}, false},
      {"wellzxqHYPHENknown", {"well-known"}, false},  // the token alone is not split
      {"azxqHYPHENb-czxqHYPHENd", {"a-b-c-d", "a-bc-d", "a-b c-d"}, false},
  };
  for (const HyphenCase& c : cases) {
    // A fresh rule set and callback for each case keep the count of one text from leaking into the
    // next.
    RuleSet<Entry_EX> rules = MakeHyphenRuleSet();
    CountingCallback callback;
    EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult(c.text), &callback)), c.candidates)
        << c.text;
    EXPECT_EQ(callback.calls > 0, c.tellsLonger) << c.text;
  }
}

TEST(HyphenRuleSet, WorksWithoutACallbackAndGivesTrivialAcceptors) {
  RuleSet<Entry_EX> rules = MakeHyphenRuleSet();
  auto candidates = rules.Apply(MakeInitialResult("pre-"), nullptr);
  ASSERT_FALSE(candidates.AtEnd());
  // A dynamic_cast on a pointer gives null when the acceptor is of another type, so the check is
  // of the type itself.
  EXPECT_NE(dynamic_cast<TrivialEntryAcceptor<Entry_EX>::TrivialEntryAcceptorRep*>(
                candidates.Current().acceptor.GetRep()),
            nullptr);
}

TEST(ReplaceHyphenTokens, ReplacesEveryToken) {
  // Tokens at the start, inside and next to each other at the end are all replaced, one hyphen
  // each.
  EXPECT_EQ(ReplaceHyphenTokens("zxqHYPHENazxqHYPHENzxqHYPHEN"), "-a--");
  EXPECT_EQ(ReplaceHyphenTokens("zxqHYPHE"), "zxqHYPHE");
  EXPECT_EQ(ReplaceHyphenTokens(""), "");
}

TEST(ReplaceZXJTokens, WritesTheCharactersTheTokensStandFor) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zxjOPENQhellozxjCLOSEQ", "\"hello\""},
      {"zxjDASH", "--"},
      {"azxjBULLETbzxjMINUSczxjPLUSd", "a*b-c+d"},
      {"zoo", "zoo"},                // a "z" but no token
      {"zxjUNKNOWN", "zxjUNKNOWN"},  // not a token of the table
      {"zxjDASHzxjDASH", "----"},
      {"ZXJDASH", "ZXJDASH"},  // tokens are matched exactly
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReplaceZXJTokens(text), expected) << text;
}

TEST(ZXJRuleSet, GivesOneCandidateAndIgnoresTheCallback) {
  RuleSet<Entry_EX> rules = MakeZXJRuleSet();
  CountingCallback callback;
  // The two tokens become - and +, the plain hyphen at the end stays, and the text as written is
  // not offered beside the result.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult("zxjMINUSzxjPLUS-"), &callback)),
            Texts{"-+-"});
  EXPECT_EQ(callback.calls, 0);
}

TEST(HyphenAndZXJLookup, SpecialTokensAndHyphensReachTheHeadwords) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(20000);  // a user dictionary: tokens are replaced
  for (const char* headword : {"\"hello\"", "email", "well known", "a--b"}) {
    TestEntryBuilder(dictionary, headword).FinePOS("N");
  }
  RuleSetLookupDriver driver(dictionary, RewriterRuleSetsFor(20000));
  auto found = [&](const char* word) {
    Texts headwords;
    for (const Entry_EX& entry : driver.Lookup(word)) headwords.push_back(entry.GetHeadword());
    return headwords;
  };
  EXPECT_EQ(found("zxjOPENQhellozxjCLOSEQ"), Texts{"\"hello\""});
  EXPECT_EQ(found("e-mail"), Texts{"email"});
  // Neither the text as written nor the closed form wellknown is a headword, so the lookup gets as
  // far as the third candidate.
  EXPECT_EQ(found("well - known"), Texts{"well known"});
  EXPECT_EQ(found("azxjDASHb"), Texts{"a--b"});

  // Elsewhere the tokens stay as written.
  dictionary.GetRep()->SetDictionaryNumber(5);
  // Rule sets are handed to a driver when it is made, so the change of number needs a second
  // driver with the sets for 5.
  RuleSetLookupDriver system(dictionary, RewriterRuleSetsFor(5));
  // The quoted headword is still stored, so nothing found means that no rule turned the tokens
  // into quotation marks.
  EXPECT_TRUE(system.Lookup("zxjOPENQhellozxjCLOSEQ").empty());
}

}  // namespace
