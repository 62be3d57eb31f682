// The affix rule tables and their application.
#include "dictionary/morphology/AffixRule.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "dictionary/morphology/SuffixPattern.h"

namespace {

constexpr const AffixTemplate* T(int index) { return &AffixTemplateTable[index]; }

constexpr char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameText(const char (&a)[11], const char (&b)[11]) {
  for (std::size_t k = 0; k < 11; ++k) {
    if (a[k] != b[k]) return false;
    if (a[k] == '\0') return true;
  }
  return true;
}

constexpr bool SameAffixes(const AffixRule& a, const AffixRule& b) {
  return a.isPrefix == b.isPrefix && SameText(a.base, b.base) && SameText(a.surface, b.surface);
}

// The rows with their shapes filled in.
template <std::size_t N>
constexpr std::array<AffixRule, N> ShapedRules(const AffixRule (&rows)[N]) {
  std::array<AffixRule, N> shaped{};
  for (std::size_t i = 0; i < N; ++i) {
    AffixRule rule = rows[i];
    std::size_t length = 0;
    while (rule.surface[length] != '\0') ++length;
    rule.shaped = true;
    rule.surfaceLength = static_cast<uint8_t>(length);
    // Suffix patterns use capital letters for letter classes; prefixes are all letters.
    std::size_t fixedFrom = 0;
    if (rule.isPrefix != 1) {
      for (std::size_t k = 0; k < length; ++k) {
        const char c = rule.surface[k];
        if (c == 'C' || c == 'V' || c == 'D' || c == 'W') fixedFrom = k + 1;
      }
    }
    rule.fixedLength = static_cast<uint8_t>(length - fixedFrom);
    for (std::size_t k = fixedFrom; k < length; ++k) {
      rule.fixedLetters[k - fixedFrom] = LowerLetter(rule.surface[k]);
    }
    rule.sameAs = static_cast<uint8_t>(i);
    for (std::size_t j = 0; j < i; ++j) {
      if (SameAffixes(rows[j], rows[i])) {
        rule.sameAs = static_cast<uint8_t>(j);
        break;
      }
    }
    shaped[i] = rule;
  }
  return shaped;
}

// Every row names its group's template; the first row of a group starts it. One row per line,
// so that the groups stay readable.
// clang-format off
constexpr AffixRule kMacPrefixRows[] = {
    {T(0), 1, 1, "", "mac"},
    {T(0), 0, 1, "", "mc"},
    {T(1), 1, 1, "", "mac"},
    {T(1), 0, 1, "", "mc"},
};

// In the ordinary-noun group (T8), "zes" to "z" follows "zes" to "ze", so that a word like
// "buzzes", whose "buzze" is found nowhere, still reaches "buzz"; where "ze" leads to an accepted
// entry the group stops there and nothing changes.
constexpr AffixRule kEnglishSuffixRows[] = {
    {T(2), 1, 0, "Vy", "Vys"},
    {T(2), 0, 0, "th", "ths"},
    {T(2), 0, 0, "h", "hes"},
    {T(2), 0, 0, "j", "jes"},
    {T(2), 0, 0, "s", "ses"},
    {T(2), 0, 0, "x", "xes"},
    {T(2), 0, 0, "z", "zes"},
    {T(2), 0, 0, "", "s"},
    {T(3), 1, 0, "Vy", "Vys"},
    {T(3), 0, 0, "th", "ths"},
    {T(3), 0, 0, "h", "hes"},
    {T(3), 0, 0, "j", "jes"},
    {T(3), 0, 0, "s", "ses"},
    {T(3), 0, 0, "x", "xes"},
    {T(3), 0, 0, "z", "zes"},
    {T(3), 0, 0, "", "s"},
    {T(4), 1, 0, "Vy", "Vys"},
    {T(4), 0, 0, "th", "ths"},
    {T(4), 0, 0, "h", "hes"},
    {T(4), 0, 0, "j", "jes"},
    {T(4), 0, 0, "s", "ses"},
    {T(4), 0, 0, "x", "xes"},
    {T(4), 0, 0, "z", "zes"},
    {T(4), 0, 0, "", "s"},
    {T(5), 1, 0, "Vy", "Vys"},
    {T(5), 0, 0, "y", "ies"},
    {T(5), 0, 0, "y", "ies"},
    {T(5), 0, 0, "th", "ths"},
    {T(5), 0, 0, "h", "hes"},
    {T(5), 0, 0, "j", "jes"},
    {T(5), 0, 0, "s", "ses"},
    {T(5), 0, 0, "x", "xes"},
    {T(5), 0, 0, "z", "zes"},
    {T(5), 0, 0, "", "s"},
    {T(6), 1, 0, "y", "ys"},
    {T(6), 0, 0, "th", "ths"},
    {T(6), 0, 0, "h", "hes"},
    {T(6), 0, 0, "j", "jes"},
    {T(6), 0, 0, "s", "ses"},
    {T(6), 0, 0, "x", "xes"},
    {T(6), 0, 0, "z", "zes"},
    {T(6), 0, 0, "", "s"},
    {T(7), 1, 0, "", "ski"},
    {T(8), 1, 0, "Vy", "Vys"},
    {T(8), 0, 0, "y", "ies"},
    {T(8), 0, 0, "h", "hes"},
    {T(8), 0, 0, "x", "xes"},
    {T(8), 0, 0, "ze", "zes"},
    {T(8), 0, 0, "z", "zes"},
    {T(8), 0, 0, "ss", "sses"},
    {T(8), 0, 0, "sis", "ses"},
    {T(8), 0, 0, "se", "ses"},
    {T(8), 0, 0, "lf", "lves"},
    {T(8), 0, 0, "", "s"},
};

constexpr AffixRule kFirstWordSuffixRows[] = {
    {T(8), 1, 0, "Vy", "Vys"},
    {T(8), 0, 0, "y", "ies"},
    {T(8), 0, 0, "h", "hes"},
    {T(8), 0, 0, "x", "xes"},
    {T(8), 0, 0, "ze", "zes"},
    {T(8), 0, 0, "z", "zes"},
    {T(8), 0, 0, "ss", "sses"},
    {T(8), 0, 0, "sis", "ses"},
    {T(8), 0, 0, "se", "ses"},
    {T(8), 0, 0, "lf", "lves"},
    {T(8), 0, 0, "", "s"},
};
// clang-format on

constinit const auto kMacPrefixRules = ShapedRules(kMacPrefixRows);
constinit const auto kEnglishSuffixRules = ShapedRules(kEnglishSuffixRows);
constinit const auto kFirstWordSuffixRules = ShapedRules(kFirstWordSuffixRows);

constexpr uint32_t kSuffixResultSize = 160;
constexpr std::size_t kPrefixResultLimit = 81;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ApplyPrefixRule(const AffixRule& rule, std::string& result, const char* word) {
  const std::size_t prefixLength = std::strlen(rule.surface);
  for (std::size_t i = 0; i < prefixLength; ++i) {
    // A word shorter than the prefix ends in its NUL, which equals no prefix character.
    if (rule.surface[i] != LowerAscii(word[i])) return false;
  }
  std::string text = rule.base;
  text += word + prefixLength;
  if (text.empty() || text.size() >= kPrefixResultLimit) return false;
  if (word[0] >= 'A' && word[0] <= 'Z' && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  result = std::move(text);
  return true;
}

// From rule `at` of the table on: the first rule that applies. Moves `at` past it to the start
// of the next group, or to the table's end when none applies.
bool SearchTable(std::span<const AffixRule> rules, uint32_t& at, const char* word,
                 std::string& result, const AffixTemplate*& affixTemplate) {
  // The shape of a rule rules most of them out before their patterns are tried.
  const std::string_view text(word);
  while (at < rules.size()) {
    const AffixRule& rule = rules[at++];
    if (AffixRuleMayApply(rule, text) && ApplyAffixRule(rule, result, word)) {
      affixTemplate = rule.affixTemplate;
      while (at < rules.size() && rules[at].groupStart == 0) ++at;
      return true;
    }
  }
  return false;
}

}  // namespace

bool AffixRuleMayApply(const AffixRule& rule, std::string_view word) {
  if (!rule.shaped) return true;
  if (rule.surfaceLength > word.size()) return false;
  const std::size_t from = rule.isPrefix == 1 ? 0 : word.size() - rule.fixedLength;
  for (std::size_t k = 0; k < rule.fixedLength; ++k) {
    if (LowerLetter(word[from + k]) != rule.fixedLetters[k]) return false;
  }
  return true;
}

namespace {

// The letters (folded) that a word must have at the end (suffix rules) or at the start (prefix
// rules) for some rule of a table to apply; `any` when a rule asks for no fixed letter there.
struct TableShape {
  bool any = false;
  bool letters[256] = {};
};

TableShape ShapeOf(std::span<const AffixRule> rules) {
  TableShape shape;
  for (const AffixRule& rule : rules) {
    if (!rule.shaped || rule.fixedLength == 0) {
      shape.any = true;
      continue;
    }
    const char letter = rule.fixedLetters[rule.isPrefix == 1 ? 0 : rule.fixedLength - 1];
    shape.letters[static_cast<unsigned char>(letter)] = true;
  }
  return shape;
}

// The shape of one of this file's tables, or null for a table made elsewhere.
const TableShape* KnownShape(std::span<const AffixRule> rules) {
  static const TableShape mac = ShapeOf(kMacPrefixRules);
  static const TableShape english = ShapeOf(kEnglishSuffixRules);
  static const TableShape firstWord = ShapeOf(kFirstWordSuffixRules);
  if (rules.data() == kMacPrefixRules.data() && rules.size() == kMacPrefixRules.size()) return &mac;
  if (rules.data() == kEnglishSuffixRules.data() && rules.size() == kEnglishSuffixRules.size()) {
    return &english;
  }
  if (rules.data() == kFirstWordSuffixRules.data() &&
      rules.size() == kFirstWordSuffixRules.size()) {
    return &firstWord;
  }
  return nullptr;
}

// Letters by their place in the alphabet (folded), every other character as one more.
constexpr std::size_t kEndingBuckets = 27;

std::size_t EndingBucket(char c) {
  const char folded = LowerLetter(c);
  return folded >= 'a' && folded <= 'z' ? static_cast<std::size_t>(folded - 'a') : 26;
}

// For a suffix table of at most 64 rules: by a word's last two letters, the rules that may apply
// to it (derivation-only templates left out), and the rules that start a group.
struct SuffixTableMasks {
  uint64_t byEnding[kEndingBuckets][kEndingBuckets] = {};  // [last][second to last]
  uint64_t groupStarts = 0;
};

SuffixTableMasks MasksOf(std::span<const AffixRule> rules) {
  SuffixTableMasks masks;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const AffixRule& rule = rules[i];
    const uint64_t bit = uint64_t{1} << i;
    if (rule.groupStart == 1) masks.groupStarts |= bit;
    if (rule.affixTemplate->IsDerivationOnly()) continue;
    // A rule's fixed last letters tie it to one bucket each; without them it may apply anywhere.
    const bool lastFixed = rule.shaped && rule.fixedLength >= 1;
    const bool beforeFixed = rule.shaped && rule.fixedLength >= 2;
    const std::size_t lastBucket =
        lastFixed ? EndingBucket(rule.fixedLetters[rule.fixedLength - 1]) : 0;
    const std::size_t beforeBucket =
        beforeFixed ? EndingBucket(rule.fixedLetters[rule.fixedLength - 2]) : 0;
    for (std::size_t last = 0; last < kEndingBuckets; ++last) {
      if (lastFixed && last != lastBucket) continue;
      for (std::size_t before = 0; before < kEndingBuckets; ++before) {
        if (beforeFixed && before != beforeBucket) continue;
        masks.byEnding[last][before] |= bit;
      }
    }
  }
  return masks;
}

}  // namespace

bool SuffixRuleMasks(std::span<const AffixRule> rules, std::string_view word,
                     uint64_t& candidates, uint64_t& groupStarts) {
  static const SuffixTableMasks english = MasksOf(kEnglishSuffixRules);
  static const SuffixTableMasks firstWord = MasksOf(kFirstWordSuffixRules);
  const SuffixTableMasks* masks = nullptr;
  if (rules.data() == kEnglishSuffixRules.data() && rules.size() == kEnglishSuffixRules.size()) {
    masks = &english;
  } else if (rules.data() == kFirstWordSuffixRules.data() &&
             rules.size() == kFirstWordSuffixRules.size()) {
    masks = &firstWord;
  }
  if (masks == nullptr || word.empty()) return false;
  const std::size_t last = EndingBucket(word.back());
  const std::size_t before = word.size() >= 2 ? EndingBucket(word[word.size() - 2]) : 26;
  candidates = masks->byEnding[last][before];
  groupStarts = masks->groupStarts;
  return true;
}

bool AnyAffixRuleApplies(std::span<const AffixRule> rules, const char* word) {
  const std::string_view text(word);
  // Most words end in a letter no suffix rule asks for: one look decides.
  if (const TableShape* shape = KnownShape(rules); shape != nullptr && !shape->any) {
    if (text.empty()) return false;
    const bool prefixes = rules.front().isPrefix == 1;
    const char letter = LowerLetter(prefixes ? text.front() : text.back());
    if (!shape->letters[static_cast<unsigned char>(letter)]) return false;
  }
  std::string result;
  uint64_t candidates = 0;
  uint64_t groupStarts = 0;
  if (SuffixRuleMasks(rules, text, candidates, groupStarts)) {
    for (; candidates != 0; candidates &= candidates - 1) {
      const AffixRule& rule = rules[static_cast<std::size_t>(std::countr_zero(candidates))];
      if (AffixRuleMayApply(rule, text) && ApplyAffixRule(rule, result, word)) return true;
    }
    return false;
  }
  for (const AffixRule& rule : rules) {
    if (!rule.affixTemplate->IsDerivationOnly() && AffixRuleMayApply(rule, text) &&
        ApplyAffixRule(rule, result, word)) {
      return true;
    }
  }
  return false;
}

std::span<const AffixRule> MacPrefixRules() { return kMacPrefixRules; }

std::span<const AffixRule> EnglishSuffixRules() { return kEnglishSuffixRules; }

std::span<const AffixRule> FirstWordSuffixRules() { return kFirstWordSuffixRules; }

bool ApplyAffixRule(const AffixRule& rule, std::string& result, const char* word) {
  result.clear();
  if (rule.isPrefix == 1) return ApplyPrefixRule(rule, result, word);
  char text[kSuffixResultSize];
  if (!RewriteSuffixPattern(text, kSuffixResultSize, word, rule.base, rule.surface, 0) ||
      text[0] == '\0') {
    return false;
  }
  result = text;
  return true;
}

void NextAffixRuleResult(uint32_t& cursor, const char* word, std::string& result,
                         const AffixTemplate*& affixTemplate) {
  result.clear();
  const uint32_t prefixCount = static_cast<uint32_t>(MacPrefixRules().size());
  if (cursor < prefixCount && SearchTable(MacPrefixRules(), cursor, word, result, affixTemplate)) {
    return;
  }
  uint32_t at = cursor - prefixCount;
  SearchTable(EnglishSuffixRules(), at, word, result, affixTemplate);
  cursor = at + prefixCount;
}
