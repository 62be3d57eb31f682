// The affix rules that lead from a plural, a family name in the plural or a "Mac"/"Mc" name to
// the entry of its base form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/morphology/AffixTemplate.h"

// One row of a rule table. A group runs from a row with groupStart 1 up to the next such row;
// the rules of a group are alternatives for one template.
struct AffixRule {
  const AffixTemplate* affixTemplate;
  uint8_t groupStart;
  uint8_t isPrefix;
  // The affix of the base form, which replaces the matched surface affix.
  char base[11];
  // The affix of the word as written. Suffixes are RewriteSuffixPattern patterns; prefixes are
  // matched against the word's characters lower-cased.
  char surface[11];
  // Filled by the tables of this file (ShapedRules) for a quick test of whether a rule can apply
  // at all: the surface affix's length, and the letters (lower case) that the word must end with
  // (a suffix: the pattern's letters after its last letter class) or begin with (a prefix: all of
  // it). A rule made elsewhere has shaped false and is always tried.
  bool shaped = false;
  uint8_t surfaceLength = 0;
  uint8_t fixedLength = 0;
  char fixedLetters[11] = {};
  // Filled by ShapedRules too: the place in its table of the first rule with the same kind and
  // the same affixes, which rewrites every word exactly as this one does.
  uint8_t sameAs = 0;
};

// False when the rule surely does not apply to the word, from its shape alone; true when it may
// (and always for a rule without a shape).
bool AffixRuleMayApply(const AffixRule& rule, std::string_view word);

// "mac" and "mc" for names of persons (T0) and for unknown names (T1). Constant data.
std::span<const AffixRule> MacPrefixRules();

// Plural endings: family names by class (T2 to T6), unknown "-ski" names (T7), ordinary nouns
// (T8). Constant data.
std::span<const AffixRule> EnglishSuffixRules();

// The ordinary-noun group alone, for the first word of a text of several words. Constant data.
std::span<const AffixRule> FirstWordSuffixRules();

// True when the rule applies to word, the new text (never empty) then being in result; otherwise
// result is empty. A suffix rule's text must fit 160 bytes with its NUL, a prefix rule's must be
// shorter than 81 characters. A prefix rule keeps an upper-case first letter upper-case.
bool ApplyAffixRule(const AffixRule& rule, std::string& result, const char* word);

// For the suffix tables of this file (at most 64 rules): candidates gets, by place, the rules
// that may apply to word judged by its last two letters, a superset of the rules of templates
// other than derivation-only ones for which AffixRuleMayApply is true; groupStarts the rules that
// start a group. False, with nothing set, for another table or an empty word.
bool SuffixRuleMasks(std::span<const AffixRule> rules, std::string_view word,
                     uint64_t& candidates, uint64_t& groupStarts);

// True when some rule of the table, other than those of derivation-only templates, applies to
// word: exactly when an affix rule iterator over the table would offer more than the word itself.
// word is NUL-terminated.
bool AnyAffixRuleApplies(std::span<const AffixRule> rules, const char* word);

// Walks MacPrefixRules followed by EnglishSuffixRules as one sequence: from rule cursor on, finds
// the first rule that applies to word, sets result and affixTemplate from it and moves cursor to
// the start of the next group (or the end). Derivation-only templates are not passed over. When
// no rule is left, result is empty and cursor stands at the end.
void NextAffixRuleResult(uint32_t& cursor, const char* word, std::string& result,
                         const AffixTemplate*& affixTemplate);
