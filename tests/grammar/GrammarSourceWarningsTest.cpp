// The compiler's help: warnings for tree rules that can never apply and for word sets no rule
// uses, which never stop a compilation, and the close names it suggests for a wrong one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/source/CloseMatches.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "grammar/source/GrammarSourceError.h"

namespace {

// This text goes in front of the rules of each compiled test source, so it fixes the line numbers
// in the expected messages. It has twelve lines, since the raw string starts right after the
// parenthesis and ends with a newline. Adding or removing a line here shifts every expected
// "t.grammar:N" in the file.
constexpr const char* kNames = R"(condition category 1
condition code 2
condition features 11
condition parents 12
condition spanish 13
condition english 14
condition begins 17
action category 1
action features 11
action spanish 13
navigation up 0
rule NP -> N
)";

// Compiles the names plus the given rules and returns what the compiler put in the notes, in its
// order. Nothing is caught here, so rules that fail to compile end the test with an exception
// instead of looking like an empty list.
std::vector<std::string> WarningsOf(const std::string& rules) {
  GrammarCompileNotes notes;
  CompileGrammarSource("t.grammar", std::string(kNames) + rules, {}, &notes);
  return notes.warnings;
}

// The counterpart for sources that must not compile: the message of the thrown error becomes the
// result, so a test can compare its whole text, line number and suggestion included.
std::string FaultOf(const std::string& rules) {
  try {
    CompileGrammarSource("t.grammar", std::string(kNames) + rules);
  } catch (const GrammarSourceError& e) {
    return e.what();
  }
  // A source that compiles after all yields this word, which matches no expected message, so the
  // comparison fails and shows why.
  return "compiled";
}

// The rules start on line 13, after the names.
TEST(GrammarSourceWarningsTest, RulesWhoseConditionsNoNodeCanMeetAreNamed) {
  struct Case {
    std::string rule;
    std::string warning;
  };
  const Case cases[] = {
      {"tree main\n  term\n  if category NOUN\n",
       "t.grammar:15: warning: the rule can never apply: no grammar symbol matches \"NOUN\""},
      {"tree main\n  term\n  if category ADJPP\n",
       "t.grammar:15: warning: the rule can never apply: no grammar symbol matches \"ADJPP\"; did "
       "you mean \"ADJP\", \"ADVPP\" or \"ADJP1\"?"},
      {"tree main\n  term\n  if category \"XYZ*\"\n",
       "t.grammar:15: warning: the rule can never apply: no grammar symbol matches \"XYZ*\""},
      {"tree main\n  term\n  if category N\n  if category \"V*\"\n",
       "t.grammar:15: warning: the rule can never apply: no grammar symbol matches both \"N\" and "
       "\"V*\""},
      {"tree main\n  term\n  if category N\n  term\n  if parents \"NP VPX\"\n",
       "t.grammar:17: warning: the rule can never apply: no grammar symbol matches \"VPX\" in the "
       "parents \"NP VPX\"; did you mean \"VP\", \"VPI\" or \"VP/\"?"},
      {"tree main\n  term\n  if begins \"Nomm'\"\n",
       "t.grammar:15: warning: the rule can never apply: no grammar symbol matches \"Nomm\"; did "
       "you mean \"Nom\"?"},
      {"tree main\n  term\n  if features \"VP3*\"\n  if features \"V?1*\"\n",
       "t.grammar:15: warning: the rule can never apply: no feature string matches both \"VP3*\" "
       "and \"V?1*\""},
      {"tree main\n  term\n  if features \"NMS\"\n  if features \"???0*\"\n",
       "t.grammar:15: warning: the rule can never apply: no feature string matches both \"NMS\" "
       "and \"???0*\""},
      {"tree main\n  term\n  if spanish estar\n  if spanish \"ser*\"\n",
       "t.grammar:15: warning: the rule can never apply: no text is both \"estar\" and \"ser*\""},
      {"tree main\n  term\n  if code X param 3\n",
       "t.grammar:15: warning: the rule can never apply: a grammar code condition reads code 0, 1 "
       "or 2, not 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The whole list is compared, so a second warning from the same rule, or one from the names in
    // front, would fail the case too.
    EXPECT_EQ(WarningsOf(c.rule), std::vector<std::string>{c.warning});
  }
}

TEST(GrammarSourceWarningsTest, ConditionsThatSomeNodeMeetsPassQuietly) {
  for (const char* rule : {
           "tree main\n  term\n  if category \"V*\"\n  if category \"*T01\"\n",
           "tree main\n  term\n  if category \"*\"\n  if spanish \"est*\"\n  if spanish \"*ar\"\n",
           "tree main\n  term\n  if features \"VP3*\"\n  if features \"*S\"\n",
           "tree main\n  term\n  if features \"VP3*\"\n  if features \"V??S*\"\n",
           "tree main\n  term\n  if begins \"NP'\"\n  if parents \"NP *\"\n",
       }) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(WarningsOf(rule), std::vector<std::string>{});
  }
}

// The earlier rule runs over the whole tree first: where it matches wherever the later one does
// and its action makes one of the later one's conditions fail, the later one is dead.
TEST(GrammarSourceWarningsTest, ARuleThatAnEarlierOneLeavesNothingToDoIsNamed) {
  const std::string first =
      "tree main\n  term\n  if category \"V*\"\n  if features \"V?0*\"\n  do features \"???X*\"\n";
  const std::string dead = "t.grammar:18: warning: the rule never applies: the earlier rule at "
                           "t.grammar:13 matches wherever it does and changes the node so that its "
                           "conditions fail";
  // An exact copy gets this message and not the one above, because its own conditions still hold
  // after the rewrite: the third feature stays 0.
  const std::string repeated = "t.grammar:18: warning: the rule repeats the rule at t.grammar:13, "
                               "and no rule between them can give it a new node to match";
  struct Case {
    std::string later;
    std::string warning;  // "" for none
  };
  const Case cases[] = {
      // More conditions, one of which the earlier rule's rewrite defeats.
      {"tree main\n  term\n  if category \"V*\"\n  if features \"V?0*\"\n  if features "
       "\"???0*\"\n",
       dead},
      {"tree main politeness 2\n  term\n  if category \"V*\"\n  if features \"???0*\"\n"
       "  if features \"V?0*\"\n",
       dead},
      {first, repeated},
      // The earlier rule leaves what this one tests alone.
      {"tree main\n  term\n  if category \"V*\"\n  if features \"V?0*\"\n  if english go\n", ""},
      // A condition the earlier rule lacks lets this one match where it does not.
      {"tree main\n  term\n  if category VT01\n  if features \"???0*\"\n", ""},
      // Another table.
      {"tree first\n  term\n  if category \"V*\"\n  if features \"V?0*\"\n  if features "
       "\"???0*\"\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    EXPECT_EQ(WarningsOf(first + c.later),
              c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
  }
  // A rule between them that may give the later one new nodes (a new symbol, a feature written
  // back) lets it apply; one that touches nothing it tests does not.
  const std::string later =
      "tree main\n  term\n  if category \"V*\"\n  if features \"V?0*\"\n  if features \"???0*\"\n";
  // The first of these can turn an ADJ node into a VT01 that the earlier rule has not seen. The
  // second writes a 0 back as the fourth feature; it does so on N nodes only, yet that is enough
  // to keep the warning away.
  for (const char* between : {"tree main\n  term\n  if category ADJ\n  do category VT01\n",
                              "tree main\n  term\n  if category N\n  do features \"???0*\"\n"}) {
    SCOPED_TRACE(between);
    EXPECT_EQ(WarningsOf(first + between + later), std::vector<std::string>{});
  }
  EXPECT_EQ(WarningsOf(first + "tree main\n  term\n  if category N\n  do spanish casa\n" + later),
            std::vector<std::string>{
                "t.grammar:22: warning: the rule never applies: the earlier rule at t.grammar:13 "
                "matches wherever it does and changes the node so that its conditions fail"});
  // A rule limited to one politeness does not shadow one that runs at all of them.
  EXPECT_EQ(WarningsOf("tree main politeness 2\n  term\n  if category \"V*\"\n  do features "
                       "\"???X*\"\ntree main\n  term\n  if category \"V*\"\n  if features \"???0*\"\n"),
            std::vector<std::string>{});
  // A deleted node is passed over by every later rule; an action on another node spares it.
  EXPECT_EQ(WarningsOf("tree main\n  term\n  if category N\n  do category GONE\n"
                       "tree main\n  term\n  if category N\n  if english house\n"),
            std::vector<std::string>{
                "t.grammar:17: warning: the rule never applies: the earlier rule at t.grammar:13 "
                "matches wherever it does and changes the node so that its conditions fail"});
  // Only "nav up 1" differs from the sources just above: the deletion goes to another node, and
  // the matched N is still there for the later rule.
  EXPECT_EQ(WarningsOf("tree main\n  term\n  if category N\n  do category GONE nav up 1\n"
                       "tree main\n  term\n  if category N\n  if english house\n"),
            std::vector<std::string>{});
}

TEST(GrammarSourceWarningsTest, WordSetsNoRuleUsesAreNamedAndSetCopiesSayTheirWord) {
  // A condition on a set is checked once for each word: the copy for N is fine, and the one for
  // NOUNX is named in parentheses. The order counts in this comparison, and the unused set comes
  // after the rule's warning although its line, 13, is earlier than 17.
  EXPECT_EQ(WarningsOf("set unused = a b\nset used = N NOUNX\ntree main\n  term\n"
                       "  if category in used\n"),
            (std::vector<std::string>{
                "t.grammar:17: warning: the rule can never apply: no grammar symbol matches "
                "\"NOUNX\" (used=NOUNX)",
                "t.grammar:13: warning: word set \"unused\" is used by no rule"}));
}

TEST(GrammarSourceWarningsTest, WrongNamesComeWithTheNamesThatWouldBeRight) {
  struct Case {
    std::string source;
    std::string fault;
  };
  // The misspellings cover a wrong letter, a missing or extra one, two swapped neighbours ("trem")
  // and wrong case ("np"). The last case has no near name, so its message ends without a
  // suggestion.
  const Case cases[] = {
      {"trea main\n", "t.grammar:13: unknown statement \"trea\"; did you mean \"tree\"?"},
      {"rule NP -> np\n", "t.grammar:13: unknown grammar symbol \"np\"; did you mean \"NP\"?"},
      {"rule NP -> N\n  wieght 2\n",
       "t.grammar:14: unknown rule attribute \"wieght\"; did you mean \"weight\"?"},
      {"tree main\n  term\n  do spanish x nav upp 1\n",
       "t.grammar:15: unknown navigation \"upp\"; did you mean \"up\"?"},
      {"tree main\n  term\n  if featurs x\n",
       "t.grammar:15: unknown condition \"featurs\" (no \"condition featurs KIND\" declares it); "
       "did you mean \"features\"?"},
      {"tree main\n  trem\n", "t.grammar:14: unknown tree-rule part \"trem\"; did you mean "
                              "\"term\"?"},
      {"tree main\n  term\n  if zzz x\n",
       "t.grammar:15: unknown condition \"zzz\" (no \"condition zzz KIND\" declares it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(FaultOf(c.source), c.fault);
  }
}

TEST(GrammarSourceWarningsTest, CloseMatchesAreTheNearestFewWithinAQuarterOfTheName) {
  // The views point at string literals, which live as long as the program, so the list can be used
  // in all the calls below.
  const std::vector<std::string_view> known{"english", "spanish", "entry-english", "English",
                                            "engl", "features"};
  // A quarter of six letters allows one edit but not two: "english" is one away, while "English"
  // and "engl" are two away and are left out.
  EXPECT_EQ(CloseMatches("englsh", known), (std::vector<std::string>{"english"}));
  EXPECT_EQ(CloseMatches("entry-englsh", known),
            (std::vector<std::string>{"entry-english"}));
  // Names that differ only in case count as close however many letters that changes, so both
  // spellings come back, in the order of the list.
  EXPECT_EQ(CloseMatches("ENGLISH", known), (std::vector<std::string>{"english", "English"}));
  EXPECT_EQ(CloseMatches("feature", known), (std::vector<std::string>{"features"}));
  EXPECT_EQ(CloseMatches("x", known), (std::vector<std::string>{}));
  // Case does matter for the distance otherwise: "English" is one edit from "Englsh" and "english"
  // is two, so only the first is offered.
  EXPECT_EQ(DidYouMean("Englsh", known), "; did you mean \"English\"?");
  // With nothing close the result is an empty string, so it can be appended to a message without a
  // check.
  EXPECT_EQ(DidYouMean("zzz", known), "");
}

}  // namespace
