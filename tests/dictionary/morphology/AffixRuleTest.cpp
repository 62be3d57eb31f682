// The affix rule tables, their application to words and the template operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/morphology/AffixRule.h"
#include "dictionary/morphology/AffixTemplate.h"
#include "dictionary/codes/SemanticClassNames.h"

namespace {

using Texts = std::vector<std::string>;

// Checks the affix rule tables, how a rule turns a word into a possible base, and what the rule's
// template then does with codes, argument frames and translations. A rule swaps its surface text
// for its base text and points to a template. Neighbouring rules form a group that opens with
// groupStart 1, and the first rule that applies answers for its group, so table order matters.
// NextAffixRuleResult walks the groups with a cursor, and AffixRuleMayApply is a quick test that
// may let a failing rule through but must not refuse one that applies.
const AffixTemplate& Template(int index) { return AffixTemplateTable[index]; }

// Per group of the table, the text of the first rule that applies ("" when none does).
Texts FirstResultPerGroup(std::span<const AffixRule> rules, const char* word) {
  Texts results;
  bool taken = false;
  for (const AffixRule& rule : rules) {
    // The first rule of a table has to open a group, since results.back() below needs an element.
    // The empty text added here stays if no rule of the group applies.
    if (rule.groupStart == 1) {
      results.emplace_back();
      taken = false;
    }
    std::string result;
    // Once a group has its result, its later rules are not even tried.
    if (!taken && ApplyAffixRule(rule, result, word)) {
      results.back() = result;
      taken = true;
    }
  }
  return results;
}

TEST(AffixRuleTables, GroupsAndTemplates) {
  ASSERT_EQ(MacPrefixRules().size(), 4u);
  EXPECT_EQ(MacPrefixRules()[0].affixTemplate, &Template(0));
  // The four prefix rules form two groups, and the second begins at index 2 with its own template.
  EXPECT_EQ(MacPrefixRules()[2].affixTemplate, &Template(1));
  EXPECT_EQ(MacPrefixRules()[2].groupStart, 1);
  for (const AffixRule& rule : MacPrefixRules()) EXPECT_EQ(rule.isPrefix, 1);

  // Seven groups; the ordinary-noun group is the last, shared with the first-word table.
  std::vector<const AffixTemplate*> groups;
  for (const AffixRule& rule : EnglishSuffixRules()) {
    EXPECT_EQ(rule.isPrefix, 0);
    // Only the opening rule of a group is recorded, so the list shows the order of the groups and
    // their number.
    if (rule.groupStart == 1) groups.push_back(rule.affixTemplate);
  }
  EXPECT_EQ(groups, (std::vector<const AffixTemplate*>{&Template(2), &Template(3), &Template(4),
                                                       &Template(5), &Template(6), &Template(7),
                                                       &Template(8)}));
  const auto first = FirstWordSuffixRules();
  const auto all = EnglishSuffixRules();
  // This must hold before the subtraction below, which would otherwise wrap round and give a wrong
  // offset.
  ASSERT_LE(first.size(), all.size());
  const auto tail = all.subspan(all.size() - first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_STREQ(first[i].surface, tail[i].surface);
    EXPECT_STREQ(first[i].base, tail[i].base);
    // A single groupStart at index 0 means that the whole first-word table is one group.
    EXPECT_EQ(first[i].groupStart, i == 0 ? 1 : 0);
  }
}

TEST(ApplyAffixRule, ExamplesOfSuffixAndPrefixRules) {
  struct Case {
    const char* word;
    bool isPrefix;
    const char* surface;
    const char* base;
    const char* result;  // "" when the rule does not apply
  };
  // In "toys" the V of "Vys" matches the "o", and the V of "Vy" puts that letter back, giving
  // "toy". "wolves" loses "lves" and gains "lf". For prefixes, a word that begins with a capital
  // gets a capital on what is left, so "Mcx" gives "X".
  const std::vector<Case> cases = {
      {"toys", false, "Vys", "Vy", "toy"},
      {"churches", false, "hes", "h", "church"},
      {"wolves", false, "lves", "lf", "wolf"},
      {"buzzes", false, "zes", "ze", "buzze"},
      {"s", false, "s", "", ""},  // an empty result does not count
      {"day", false, "Vys", "Vy", ""},
      {"McDonald", true, "mc", "", "Donald"},
      {"Mcdonald", true, "mc", "", "Donald"},    // a capital first letter stays capital
      {"macaroni", true, "mac", "", "aroni"},    // a small one stays small
      {"MACARTHUR", true, "mac", "", "ARTHUR"},  // the word is lower-cased for matching
      {"ma", true, "mac", "", ""},               // shorter than the prefix
      {"mac", true, "mac", "", ""},              // nothing left
      {"Mcx", true, "mc", "", "X"},
  };
  for (const Case& c : cases) {
    // The base comes before the surface in this initializer, the reverse of the order in Case.
    // Both start empty and are filled by strcpy, so a new case must fit the rule's arrays.
    AffixRule rule{&Template(8), 1, static_cast<uint8_t>(c.isPrefix), {}, {}};
    std::strcpy(rule.base, c.base);
    std::strcpy(rule.surface, c.surface);
    // The old text shows that a rule which does not apply empties the result and does not leave it
    // as it was.
    std::string result = "stale";
    EXPECT_EQ(ApplyAffixRule(rule, result, c.word), c.result[0] != '\0') << c.word;
    EXPECT_EQ(result, c.result) << c.word;
  }
}

TEST(ApplyAffixRule, ResultsMustFitTheirLimits) {
  AffixRule suffix{&Template(8), 1, 0, "", "s"};
  std::string result;
  // A suffix result of 159 letters is accepted and one of 160 is refused.
  EXPECT_TRUE(ApplyAffixRule(suffix, result, (std::string(159, 'a') + "s").c_str()));
  EXPECT_FALSE(ApplyAffixRule(suffix, result, (std::string(160, 'a') + "s").c_str()));
  AffixRule prefix{&Template(0), 1, 1, "", "mc"};
  // Prefix results have a lower limit: 80 letters are accepted and 81 are refused.
  EXPECT_TRUE(ApplyAffixRule(prefix, result, ("mc" + std::string(80, 'a')).c_str()));
  EXPECT_FALSE(ApplyAffixRule(prefix, result, ("mc" + std::string(81, 'a')).c_str()));
}

TEST(EnglishSuffixRules, FirstResultOfEveryGroup) {
  struct Case {
    const char* word;
    // An empty string holds the place of a group that gives nothing, so positions still line up
    // with group numbers.
    Texts perGroup;  // groups 1 to 7
  };
  // The rules see only spelling, so a result need not be a word: the last group turns "cases" into
  // "casis" just as it turns "crises" into "crisis". The groups differ in their rules: "cities"
  // gives "city" in groups 4 and 7 but "citie" in others, and "Kowalski" is answered by group 6
  // alone.
  const std::vector<Case> cases = {
      {"toys", {"toy", "toy", "toy", "toy", "toy", "", "toy"}},
      {"boxes", {"box", "box", "box", "box", "box", "", "box"}},
      {"buzzes", {"buzz", "buzz", "buzz", "buzz", "buzz", "", "buzze"}},
      {"crises", {"cris", "cris", "cris", "cris", "cris", "", "crisis"}},
      {"cases", {"cas", "cas", "cas", "cas", "cas", "", "casis"}},
      {"Joneses", {"Jones", "Jones", "Jones", "Jones", "Jones", "", "Jonesis"}},
      {"leaves", {"leave", "leave", "leave", "leave", "leave", "", "leave"}},
      {"Kowalski", {"", "", "", "", "", "Kowal", ""}},
      {"cities", {"citie", "citie", "citie", "city", "citie", "", "city"}},
      {"glasses", {"glass", "glass", "glass", "glass", "glass", "", "glass"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstResultPerGroup(EnglishSuffixRules(), c.word), c.perGroup) << c.word;
  }
}

TEST(NextAffixRuleResult, WalksPrefixThenSuffixRulesOneResultPerGroup) {
  struct Step {
    std::string result;
    const AffixTemplate* affixTemplate;
  };
  auto walk = [](const char* word) {
    std::vector<Step> steps;
    // The cursor holds the whole state of the walk. It starts at 0, and the same variable must be
    // passed to the next call to get the next group's result.
    uint32_t cursor = 0;
    // The limit ends the test if the cursor ever stops advancing. A normal walk ends at the empty
    // result.
    for (int guard = 0; guard < 100; ++guard) {
      std::string result;
      const AffixTemplate* found = nullptr;
      NextAffixRuleResult(cursor, word, result, found);
      if (result.empty()) break;
      steps.push_back({result, found});
    }
    return steps;
  };

  // Both "mac" groups apply, derivation-only T1 included.
  const auto mac = walk("MacArthur");
  // Stops the test here if the count is wrong, because the lines below index the vector.
  ASSERT_EQ(mac.size(), 2u);
  EXPECT_EQ(mac[0].result, "Arthur");
  EXPECT_EQ(mac[0].affixTemplate, &Template(0));
  EXPECT_EQ(mac[1].affixTemplate, &Template(1));

  const auto ski = walk("Kowalski");
  ASSERT_EQ(ski.size(), 1u);
  EXPECT_EQ(ski[0].result, "Kowal");
  EXPECT_EQ(ski[0].affixTemplate, &Template(7));

  const auto buzzes = walk("buzzes");
  // Seven suffix groups less the sixth, which has nothing for "buzzes", leave six results. Index 5
  // is therefore the ordinary-noun group.
  ASSERT_EQ(buzzes.size(), 6u);
  EXPECT_EQ(buzzes[5].result, "buzze");  // the first rule of the group that applies
  EXPECT_EQ(buzzes[5].affixTemplate, &Template(8));
}

TEST(AffixTemplate, SymbolsAndFlags) {
  const int noun = FindGrammarSymbol("N");
  // The comparisons below mean something only if "N" is a known symbol.
  ASSERT_GT(noun, 0);
  EXPECT_EQ(Template(8).RequiredPOSSymbol(), noun);
  EXPECT_EQ(Template(8).NewPOSSymbol(), noun);
  EXPECT_FALSE(Template(8).NewPOSIsPrimed());
  EXPECT_EQ(Template(1).RequiredPOSSymbol(), -1);  // derivation-only: no required symbol
  EXPECT_TRUE(Template(1).IsDerivationOnly());
  EXPECT_TRUE(Template(7).IsDerivationOnly());
  EXPECT_FALSE(Template(0).IsDerivationOnly());

  // Works on a copy, so that the shared table keeps its own values for the other tests.
  AffixTemplate primed = Template(8);
  std::strcpy(primed.newPOS, "N'");
  EXPECT_TRUE(primed.NewPOSIsPrimed());
  // The prime is a mark beside the symbol: "N'" still gives the symbol of "N".
  EXPECT_EQ(primed.NewPOSSymbol(), noun);

  EXPECT_EQ(Template(1).PValueOr(7), 10856);
  // A negative p-value is a real value and is returned in place of the argument.
  EXPECT_EQ(Template(7).PValueOr(7), -94);
  // Here the argument comes back, both for the p-value and for the translation part of speech.
  EXPECT_EQ(Template(8).PValueOr(7), 7);
  EXPECT_EQ(Template(8).TranslationPOSOr(5), 5u);
  primed.translationPOS = 3;
  EXPECT_EQ(primed.TranslationPOSOr(5), 3u);
}

TEST(AffixTemplate, CodeMatches) {
  struct Case {
    int templateIndex;
    // Chooses one of the template's code patterns. With an empty code, pattern 2 of template 8
    // matches while pattern 1 does not.
    int k;
    const char* code;
    bool matches;
  };
  // Positions count from 0: in "SSSC1112120100_" position 11 is the "1" before the last two zeros.
  // Templates 2 and 3 give opposite answers for that code, so they keep such nouns apart.
  const std::vector<Case> cases = {
      {8, 0, "SSSC1101110M0__", true},
      {8, 0, "PPPC1100120M0__", false},
      {8, 0, "SSSC1101110M0", true},      // the pattern may go on with "_"
      {8, 0, "SSSC1101110M0__X", false},  // a pattern shorter than the code fails
      {8, 2, "", true},                   // only "_" follows the empty code
      {8, 1, "", false},                  // "0" may not follow the code's end
      {2, 0, "SSSC1112120100_", true},    // "1" at position 11
      {3, 0, "SSSC1112120100_", false},
      {2, 0, "PSSC1112120100_", false},  // must begin with "S"
      {1, 0, "", true},                  // empty pattern, empty code
      {1, 0, "S", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Template(c.templateIndex).CodeMatches(c.code, c.k), c.matches)
        << "T" << c.templateIndex << " " << c.k << " " << c.code;
  }
}

TEST(AffixTemplate, RewriteCode) {
  struct Case {
    int templateIndex;
    int k;
    const char* code;
    const char* result;
  };
  // A place in the pattern either writes its own character or keeps the one from the code.
  // Template 2 keeps position 6, and "SSSC11" has only positions 0 to 5, so the result stops at
  // "CCCC11". An empty code still gives a full result where the pattern only writes.
  const std::vector<Case> cases = {
      {8, 0, "SSSC1101110M0__", "PPPC1100120M0__"},
      {2, 0, "SSSC1112120100_", "CCCC1110203100_"},
      {2, 0, "SSSC11", "CCCC11"},  // a kept place past the code's end ends the result
      {0, 1, "000000000000000", "000000000000000"},
      {1, 0, "", "SSSC1112120100_"},  // replacing places are written whatever the code
      {1, 2, "", "_____________0__1_______"},
  };
  for (const Case& c : cases) {
    char out[25];
    // The buffer starts full of "#", so a result left without its closing null would show up as
    // extra characters.
    std::memset(out, '#', sizeof out);
    Template(c.templateIndex).RewriteCode(out, c.code, c.k);
    EXPECT_STREQ(out, c.result) << "T" << c.templateIndex << " " << c.code;
  }
}

TEST(AffixTemplate, BuildArgumentFrame) {
  ArgumentFrame found = ParseArgumentFrame("N human SUBJ place \"de\" OBJ1 food");
  found.slots[0].flags |= ArgumentSlotInfo::kThird;

  ArgumentFrame kept;
  Template(8).BuildArgumentFrame(kept, found);  // "*" keeps the found frame
  for (int slot = 0; slot < 3; ++slot) {
    // Only the flags within kValueFlags are carried over to the new frame, so the expected value
    // is masked in the same way.
    EXPECT_EQ(kept.slots[slot].flags, found.slots[slot].flags & ArgumentSlotInfo::kValueFlags);
    EXPECT_EQ(kept.slots[slot].CodeCount(), found.slots[slot].CodeCount());
    EXPECT_STREQ(kept.slots[slot].words[0], found.slots[slot].words[0]);
  }

  ArgumentFrame named;
  named.slots[1].flags = ArgumentSlotInfo::kPresent;  // overwritten
  Template(0).BuildArgumentFrame(named, found);
  // Template 0 keeps the flags of the first slot but replaces its semantic classes with the single
  // class "personname" and drops its words.
  EXPECT_EQ(named.slots[0].flags, found.slots[0].flags & ArgumentSlotInfo::kValueFlags);
  ASSERT_EQ(named.slots[0].CodeCount(), 1u);
  EXPECT_EQ(named.slots[0].codes[0], SemanticClassNames.CodeOf("personname"));
  EXPECT_STREQ(named.slots[0].words[0], "");
  for (int slot = 1; slot < 3; ++slot) {
    // The other two slots become automatic and empty, although the found frame has contents for
    // them and slot 1 was marked present beforehand.
    EXPECT_TRUE(named.slots[slot].IsAutomatic());
    EXPECT_EQ(named.slots[slot].CodeCount(), 0u);
    EXPECT_STREQ(named.slots[slot].words[0], "");
  }
}

TEST(AffixTemplate, ExpandTemplates) {
  EXPECT_EQ(Template(8).ExpandTranslationTemplate("juguete", "toys", "toy"), "juguete");
  // This template ignores the translation of the base and returns the whole word in braces.
  EXPECT_EQ(Template(0).ExpandTranslationTemplate("Donaldo", "McDonald", "Donald"), "{McDonald}");
  EXPECT_EQ(Template(8).ExpandTransferPattern("(PREP :=de)"), "");  // every table entry is empty

  AffixTemplate custom = Template(8);
  custom.translationTemplate = "el @ <{STEM}>";
  custom.transferPatternTemplate = "[@|@]";
  // The "@" takes the translation, and the closing "<{STEM}>" becomes the third argument in
  // braces.
  EXPECT_EQ(custom.ExpandTranslationTemplate("x", "words", "word"), "el x {word}");
  // Both "@" signs are replaced, not just the first.
  EXPECT_EQ(custom.ExpandTransferPattern("p"), "[p|p]");
  custom.translationTemplate = "<{WORD}> @";  // the placeholder counts only at the end
  EXPECT_EQ(custom.ExpandTranslationTemplate("x", "w", "h"), "<{WORD}> x");
}

// The quick test never turns away a rule that applies: every rule of the tables against words
// built from every ending, in both cases, with letters of every class before them.
TEST(AffixRule, TheQuickTestNeverRefusesARuleThatApplies) {
  std::vector<std::string> words = {"", "s", "a", "mac", "Mc", "MacDonald", "mcintosh", "ski"};
  for (const std::string stem : {"b", "ba", "toy", "CAT", "buzz", "wolf", "analy"}) {
    for (const std::string ending : {"s", "es", "ies", "ys", "ths", "hes", "jes", "ses", "xes",
                                     "zes", "sses", "lves", "ski", "S", "IES", "Ves", "x"}) {
      words.push_back(stem + ending);
    }
  }
  int applied = 0;
  for (const auto rules : {MacPrefixRules(), EnglishSuffixRules(), FirstWordSuffixRules()}) {
    for (const AffixRule& rule : rules) {
      EXPECT_TRUE(rule.shaped);
      for (const std::string& word : words) {
        std::string result;
        // Only rules that apply are checked further. The quick test may say yes to a rule that
        // then fails, which costs time but loses no result.
        if (!ApplyAffixRule(rule, result, word.c_str())) continue;
        ++applied;
        EXPECT_TRUE(AffixRuleMayApply(rule, word)) << rule.surface << " " << word;
      }
    }
  }
  // Without a minimum the loop would also pass if no rule applied to a word at all.
  EXPECT_GT(applied, 100);
  // A rule without a shape is always tried.
  const AffixRule unshaped{&Template(8), 1, 0, "", "s"};
  EXPECT_TRUE(AffixRuleMayApply(unshaped, "x"));
  // Shows that the quick test does turn words away. An answer of true for everything would pass
  // the loop above.
  EXPECT_FALSE(AffixRuleMayApply(EnglishSuffixRules()[0], "cat"));
}

}  // namespace
