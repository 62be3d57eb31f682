// The grammar source language: reading lines into builder calls, and the checks that need the
// whole grammar (unary chains, top symbol, table sizes).
#include "grammar/source/GrammarSourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/SymbolClassTable.h"
#include "grammar/FragmentTable.h"
#include "grammar/GrammarBuilder.h"
#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/TransferTablesBuilder.h"
#include "grammar/source/CloseMatches.h"
#include "grammar/source/FeatureInstruction.h"
#include "grammar/source/GrammarNames.h"
#include "grammar/source/GrammarSourceError.h"
#include "grammar/source/SourceTokens.h"
#include "platform/CodePage.h"

namespace {

// Bounds the layouts and the parser put on a grammar.
constexpr size_t kMaxIncludeDepth = 16;
// A chain of 49 unary rules passes through 50 symbols, one for each position of that stack.
// CheckUnaryChains counts rules, so the 50th rule in a row is the first one refused.
constexpr size_t kMaxUnaryChain = 49;  // the parser's closure stack holds 50 positions
// Split tables count from 0, so the "split" statement takes table numbers 0 to 5.
constexpr size_t kSplitTableCount = 6;
constexpr uint16_t kReservedSymbol = 14999;
constexpr uint16_t kTopSymbol = 42;   // "S"
constexpr uint8_t kFeatureKind = 11;  // conditions and actions on the Spanish feature string
// FinishTree adds up the copies over the whole grammar, not rule by rule. One rule that tests two
// different sets of 300 words would ask for 90000 copies and be refused.
constexpr size_t kMaxSetCopies = 65535;  // tree rules that word sets make, in all

using Token = SourceToken;

// Drafts keep the place of their own line, because the checks on the whole grammar run after the
// last line is read, when the current line says nothing about the rule at fault.
struct Place {
  std::string file;
  size_t line = 0;
};

// The code and variant serve the checks here, while the builder is given builderName. A
// default-built reference has code 0, so an absent right symbol is recognised by an empty
// spec.right and not by its code.
struct SymbolRef {
  uint16_t code = 0;
  unsigned variant = 0;
  std::string builderName;  // "$code" or "@name"
  std::string text;         // as written, without the variant
};

// A rule lives here from its head line until the next unindented line. FinishRule then turns the
// instructions into words of the spec, and Finish passes the spec to the builder once the checks
// have passed.
struct RuleDraft {
  Place place;
  Place opsPlace;
  GrammarBuilder::RuleSpec spec;
  SymbolRef result, left, right;
  std::vector<FeatureInstruction> instructions;
  // An unset prior differs from a written 0: AddPriors skips the first, but registers the second
  // under the transfer code and expects other priors of that code to agree with it.
  std::optional<RuleProbability> prior;  // kept under the rule's transfer code
  Place priorPlace;
};

// A synthesis record as read; the fields the tables builder leaves alone are set afterwards.
struct SynthesisDraft {
  Place place;
  uint16_t code = 0;
  SynthesisRule fields;  // the flag and the spares; line and weight come from the prior
  std::vector<TransferTablesBuilder::Element> elements;
  // Terms are written above the element they belong to, so they wait here until an "element" line
  // takes them over. Terms still waiting when the record closes are a fault.
  std::vector<SynthesisTerm> pendingTerms;  // placed before the next element
  std::vector<ConversionPair> pairs;
  // Needed beside the list itself, since a "pairs" line may list nothing and a second "pairs" line
  // is refused even then.
  bool pairsGiven = false;
};

// One "if" or "do" line of a term. For a condition secondText, insert and navigation keep their
// defaults, since the reader accepts the words that set them in actions alone.
struct TreeItemDraft {
  size_t line = 0;  // in the file of its rule
  bool action = false;
  uint8_t kind = 0;
  std::string text;
  // Filled while the line is read and emptied again by FinishTree, which puts the chosen word into
  // the text. The tables and the warnings therefore work with plain texts.
  std::string setName;  // a word set whose members the text takes in turn
  std::string secondText;
  uint32_t parameter = 0;
  uint8_t insert = 0;
  // The mode sits in the low two bits and a signed count in the upper six. The value 0 (mode 0,
  // count 0) is what ActionDefeats takes to mean the matched node itself.
  uint8_t navigation = 0;
};

// linkMode is 0 for a plain term, 1 for "gap" and 2 for "repeat"; overlapMode is 0, 1 for
// "overlap-previous" or 2 for "overlap-next". When a term line names two modes of one sort, the
// last one counts.
struct TreeTermDraft {
  unsigned linkMode = 0;
  unsigned overlapMode = 0;
  std::vector<TreeItemDraft> items;
};

struct TreeRuleDraft {
  Place place;
  // All copies of a rule share one place in the source, so the line map and the warnings carry
  // this text to tell them apart.
  std::string choice;  // "SET=WORD ..." when word sets made the rule
  bool first = false;  // the first table, else the main table
  // The low six bits stand for politeness settings 0 to 5, and none of them set means no
  // restriction. The bottom-up mark is kept in the same byte.
  uint8_t maskA = 0;
  // Bit 0 is "singular" and bit 1 is "plural"; with neither set the rule is open to both.
  uint8_t maskB = 0;
  uint16_t grammarLine = 0;
  std::vector<TreeTermDraft> terms;
};

// The statements that start a line.
const std::vector<std::string_view> kStatements = {
    "include", "top",   "anonymous", "name",      "sets",       "position",   "value",
    "rule",    "class", "split",     "dialog",    "semantic-classes",         "tree",
    "synthesis", "conversion",       "condition", "action",     "navigation", "feature-layout",
    "set"};

// The condition and action kinds the tree-rule interpreter knows.
constexpr uint8_t kConditionKinds[] = {1,  2,  11, 12, 13, 14, 15, 16, 17, 18, 20, 21,
                                       22, 23, 24, 25, 26, 27, 50, 51, 52, 53, 55};
// The two lists differ: 19 and 54 are kinds of actions alone, while 16, 22, 23, 50, 51 and 52 are
// kinds of conditions alone. A new kind has to be added for the side that uses it, or
// ReadKindNumber refuses both its number and a declaration that names it.
constexpr uint8_t kActionKinds[] = {1,  2,  11, 12, 13, 14, 15, 17, 18, 19,
                                    20, 21, 24, 25, 26, 27, 53, 54, 55};

// Held back until AddPriors, because the rule whose prior has this grammar line may stand further
// down in the source.
struct DialogDraft {
  Place place;
  uint16_t grammarLine = 0;
  int16_t logProbability = 0;
};

struct SplitFlagName {
  std::string_view name;
  uint16_t bit;
};
// The bits are combined with "or", so "looks-before reports" gives 2 | 8 = 10, and the order of
// the words on the line does not matter.
constexpr SplitFlagName kSplitFlags[] = {
    {"at-clause-start", 1}, {"looks-before", 2},         {"looks-after", 4},
    {"reports", 8},         {"not-after-dash-pair", 16},
};

struct RuleFlagName {
  std::string_view name;
  uint8_t bit;
};
// The result's variant goes into the same byte, in ReadRuleHead. "comma-list" has no entry because
// the rule spec holds it in a field of its own.
constexpr RuleFlagName kRuleFlags[] = {
    {"left-marked", GrammarRule::kLeftMarked},
    {"right-marked", GrammarRule::kRightMarked},
    {"span-flag-only", GrammarRule::kSpanFlagOnly},
    {"dialog", 0x80},
};

// Used for messages: nothing is escaped, so a quotation mark inside the text shows up as it is.
std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// ASCII bytes are the same in UTF-8 and in code page 1252, which lets the converters hand such a
// text back unchanged. An empty text counts as ASCII.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// ---- warnings: rules that can never apply, and word sets no rule uses ----

// A symbol-name pattern as the tree rules match it: "*" anything, a leading or trailing "*" any
// beginning or end.
bool NamePatternMatches(std::string_view pattern, std::string_view name) {
  // The lone star needs its own test: the size checks below keep it from counting as leading or
  // trailing, and it would end up compared as a literal character.
  if (pattern == "*") return true;
  const bool leading = pattern.size() > 1 && pattern.front() == '*';
  const bool trailing = pattern.size() > 1 && pattern.back() == '*';
  // With both stars the middle may stand anywhere: "*AB*" matches "XABY". For "**" the middle is
  // empty, which is found in every name.
  if (leading && trailing) {
    return name.find(pattern.substr(1, pattern.size() - 2)) != std::string_view::npos;
  }
  // A star may also stand for no characters at all, so "*AB" matches "AB" itself.
  if (leading) return name.ends_with(pattern.substr(1));
  if (trailing) return name.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == name;
}

// A star inside the pattern is no wildcard, in line with NamePatternMatches, so "A*B" counts as
// exact.
bool IsExactPattern(std::string_view pattern) {
  return pattern != "*" && !pattern.starts_with('*') && !pattern.ends_with('*');
}

// The names a node's symbol can have: every named symbol, and "" for the others.
const std::vector<std::string_view>& NodeSymbolNames() {
  // Built at the first call and kept. The "" entry lets a pattern such as "*" hold for a node
  // whose symbol has no name; the same list supplies the suggestions for misspelt symbols.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all{""};
    for (int code = 0; code < kGrammarSymbolCount; ++code) all.emplace_back(GrammarSymbolNames[code]);
    return all;
  }();
  return names;
}

// One and the same name has to match all the patterns: "A*" with "*B" needs a symbol that begins
// with A and ends with B, not one symbol for each pattern.
bool SomeSymbolMatchesAll(const std::vector<std::string_view>& patterns) {
  // Rules repeat the same few patterns; each combination is looked for among the names once.
  static thread_local std::map<std::string, bool> known;
  // The line break after each pattern keeps different splits apart: "AB", "C" gives a different
  // key from "A", "BC". The order of the patterns is part of the key, so a reordered list is
  // merely looked up again.
  std::string key;
  for (const std::string_view p : patterns) key.append(p).push_back('\n');
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const bool some =
      std::any_of(NodeSymbolNames().begin(), NodeSymbolNames().end(), [&](std::string_view name) {
        return std::all_of(patterns.begin(), patterns.end(),
                           [&](std::string_view p) { return NamePatternMatches(p, name); });
      });
  // The answer depends on the patterns and the fixed symbol names but not on the grammar being
  // read, so an entry stays valid for later compiles on this thread.
  known.emplace(std::move(key), some);
  return some;
}

// The second argument is appended right after the quoted pattern, to say where it was found. Close
// names are offered for an exact pattern alone, since one with wildcards does not spell a whole
// name.
std::string UnknownSymbolPattern(std::string_view pattern, std::string_view what) {
  std::string text = "no grammar symbol matches " + Quote(pattern) + std::string(what);
  if (IsExactPattern(pattern)) text += DidYouMean(pattern, NodeSymbolNames());
  return text;
}

// The fixed characters of a feature pattern that is read from its start: position, character.
// exactLength is set when the pattern does not end with "*".
struct FeatureDemand {
  std::vector<std::pair<size_t, char>> fixed;
  std::optional<size_t> exactLength;
};

std::optional<FeatureDemand> FeatureDemandOf(std::string_view pattern) {
  if (pattern.starts_with('*')) return std::nullopt;  // aligned with the end
  // "V?S*" gives V at position 0 and S at position 2 with no exact length; "V?S" gives the same
  // two characters and the exact length 3.
  FeatureDemand demand;
  const bool open = pattern.ends_with('*');
  if (open) pattern.remove_suffix(1);
  if (!open) demand.exactLength = pattern.size();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?') demand.fixed.emplace_back(i, pattern[i]);
  }
  return demand;
}

bool FeatureDemandsConflict(const FeatureDemand& a, const FeatureDemand& b) {
  if (a.exactLength && b.exactLength && *a.exactLength != *b.exactLength) return true;
  for (const auto& [position, c] : a.fixed) {
    if (b.exactLength && position >= *b.exactLength) return true;
    for (const auto& [other, d] : b.fixed) {
      if (other == position && d != c) return true;
    }
  }
  // The characters were compared for all pairs in the loop above, so this direction still needs
  // just the length test.
  for (const auto& [position, c] : b.fixed) {
    if (a.exactLength && position >= *a.exactLength) return true;
  }
  return false;
}

// Why no node can meet the conditions of a term, or "" when some node may.
std::string TermNeverHolds(const TreeTermDraft& term) {
  // The search is one-sided: it reports contradictions it can prove and passes over the kinds
  // without a case below. An empty answer therefore does not show that the rule can apply. The
  // first reason found is the one returned.
  std::vector<std::string_view> categories;
  std::map<uint8_t, std::vector<std::string_view>> texts;  // kinds 13, 14, 15
  std::vector<std::string_view> features;
  for (const TreeItemDraft& item : term.items) {
    if (item.action) continue;
    switch (item.kind) {
      case 1:
        // Gathered instead of tested one by one, because several symbol conditions of a term must
        // hold for the same symbol.
        categories.push_back(item.text);
        break;
      case 2:
        if (item.parameter > 2) {
          return "a grammar code condition reads code 0, 1 or 2, not " +
                 std::to_string(item.parameter);
        }
        break;
      case 11:
        features.push_back(item.text);
        break;
      case 12:
      case 18: {
        // The text is a list of names with blanks between them, and two blanks in a row give an
        // empty name, which is skipped. Each name is looked up by itself, and one that fits no
        // symbol is enough for a report.
        std::string_view rest = item.text;
        while (!rest.empty()) {
          const size_t blank = rest.find(' ');
          const std::string_view name = rest.substr(0, blank);
          // After the last name find returns npos, and npos + 1 wraps round to 0. Without the
          // explicit empty view the same rest would be read again without end.
          rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
          if (!name.empty() && !SomeSymbolMatchesAll({name})) {
            return UnknownSymbolPattern(name, " in the parents " + Quote(item.text));
          }
        }
        break;
      }
      case 13:
      case 14:
      case 15:
        // Patterns are collected by kind, so that a pattern is compared with others of its own
        // kind and not across kinds.
        texts[item.kind].push_back(item.text);
        break;
      case 17:
      case 24:
      case 25:
      case 26: {
        std::string_view name = item.text;
        // A closing apostrophe is not part of the symbol's name here: "AB'" is looked up as "AB".
        if (name.ends_with('\'')) name.remove_suffix(1);
        if (!SomeSymbolMatchesAll({name})) return UnknownSymbolPattern(name, "");
        break;
      }
      default:
        break;
    }
  }
  // A single pattern gets the message that can suggest a close name. With several patterns each
  // may fit some symbol, and the fault lies in their combination, so the message below lists them
  // all.
  if (categories.size() == 1 && !SomeSymbolMatchesAll(categories)) {
    return UnknownSymbolPattern(categories.front(), "");
  }
  if (categories.size() > 1 && !SomeSymbolMatchesAll(categories)) {
    std::string list;
    for (size_t i = 0; i < categories.size(); ++i) {
      list += (i == 0 ? "" : i + 1 == categories.size() ? " and " : ", ") + Quote(categories[i]);
    }
    return "no grammar symbol matches both " + list;
  }
  for (const auto& [kind, patterns] : texts) {
    // An exact pattern settles the text, so the other patterns of its kind must match it: "ser"
    // with "est*" is a contradiction, "ser" with "s*" is not. Two patterns with wildcards are not
    // compared, so "a*" with "b*" goes unreported.
    for (const std::string_view exact : patterns) {
      if (!IsExactPattern(exact)) continue;
      for (const std::string_view other : patterns) {
        if (!NamePatternMatches(other, exact)) {
          return "no text is both " + Quote(exact) + " and " + Quote(other);
        }
      }
    }
  }
  // Each pair is compared once. A pattern that begins with "*" gives no demand, since its
  // positions count from the end, and its pairs are passed over.
  for (size_t i = 0; i < features.size(); ++i) {
    for (size_t j = i + 1; j < features.size(); ++j) {
      const auto a = FeatureDemandOf(features[i]);
      const auto b = FeatureDemandOf(features[j]);
      if (a && b && FeatureDemandsConflict(*a, *b)) {
        return "no feature string matches both " + Quote(features[i]) + " and " +
               Quote(features[j]);
      }
    }
  }
  return {};
}

// The rules a politeness setting and an imperative plurality allow.
uint8_t PolitenessAllowed(const TreeRuleDraft& rule) {
  // No politeness bits means that all six settings are allowed. A rule for settings 0 and 2 gives
  // 5 (binary 101), while an unrestricted rule gives 0x3F.
  return (rule.maskA & 0x3F) != 0 ? rule.maskA & 0x3F : 0x3F;
}
uint8_t PluralityAllowed(const TreeRuleDraft& rule) {
  // Neither word written gives 3, the same as both words; "singular" alone gives 1.
  return (rule.maskB & 3) != 0 ? rule.maskB & 3 : 3;
}

// The line is left out on purpose: the same test written in two rules has to compare equal. Word
// sets are already resolved into plain texts by the time this is called.
bool SameCondition(const TreeItemDraft& a, const TreeItemDraft& b) {
  return a.kind == b.kind && a.text == b.text && a.parameter == b.parameter;
}

// Conditions that change how a term matches rather than narrowing it.
bool ChangesMatching(uint8_t kind) { return kind == 23 || kind == 25 || kind == 26; }

// Whether every node that the later term can match, the earlier term matches too: its
// conditions are some of the later's, and the two match alike.
bool TermCovers(const TreeTermDraft& earlier, const TreeTermDraft& later) {
  // Terms with different link or overlap modes are taken as matching differently, whatever their
  // conditions are.
  if (earlier.linkMode != later.linkMode || earlier.overlapMode != later.overlapMode) return false;
  // Actions are skipped, because an action can have the same kind and text as a condition without
  // testing anything.
  const auto has = [](const TreeTermDraft& term, const TreeItemDraft& condition) {
    return std::any_of(term.items.begin(), term.items.end(), [&](const TreeItemDraft& item) {
      return !item.action && SameCondition(item, condition);
    });
  };
  // Fewer conditions match more nodes: an earlier term with condition A covers a later one with A
  // and B, but not the other way round. An earlier term without conditions passes this loop at
  // once.
  for (const TreeItemDraft& item : earlier.items) {
    if (!item.action && !has(later, item)) return false;
  }
  // The reverse direction matters for the kinds that change matching: with such a condition in the
  // later term alone, it may match nodes that the earlier one does not.
  for (const TreeItemDraft& item : later.items) {
    if (!item.action && ChangesMatching(item.kind) && !has(earlier, item)) return false;
  }
  return true;
}

// Whether the action, done on a node, makes the condition fail there.
bool ActionDefeats(const TreeItemDraft& action, const TreeItemDraft& condition) {
  if (action.navigation != 0 || action.insert != 0) return false;  // it acts on another node
  if (action.kind == 1 && action.text == "GONE") return true;  // rules pass over deleted nodes
  if (action.kind == 1 && condition.kind == 1) {
    // The node now has the action's symbol, so the condition fails if its pattern does not fit
    // that symbol: the action "AB" defeats the condition "AC*" but not "A*".
    return !NamePatternMatches(condition.text, action.text);
  }
  // The text "||" is not treated as the node's plain new text, so such an action is taken to
  // defeat nothing.
  if (action.kind == 13 && condition.kind == 13 && action.text != "||") {
    return !NamePatternMatches(condition.text, action.text);
  }
  if (action.kind == 11 && condition.kind == 11) {
    // The rewrite sets its fixed characters; "?" keeps the old one.
    const auto written = FeatureDemandOf(action.text);
    // A pattern that begins with "*" has no positions counted from the start. Nothing can be
    // proved then, and the answer is no.
    const auto wanted = FeatureDemandOf(condition.text);
    if (!written || !wanted) return false;
    for (const auto& [position, c] : written->fixed) {
      for (const auto& [other, d] : wanted->fixed) {
        // For example, the action "?P*" defeats the condition "?S*", as position 1 is now P where
        // S is wanted. Positions that only one of the two fixes prove nothing.
        if (other == position && d != c) return true;
      }
    }
  }
  return false;
}

// Whether the earlier rule, which runs first over the whole tree, leaves no node where the later
// one could still apply: it matches wherever the later one does, and one of its actions on a term
// defeats a condition of the later's same term.
bool Shadows(const TreeRuleDraft& earlier, const TreeRuleDraft& later) {
  // Comes first because the loops below use one index for the terms of both rules.
  if (earlier.terms.size() != later.terms.size()) return false;
  if ((earlier.maskA & TreeRule::kBottomUp) != (later.maskA & TreeRule::kBottomUp)) return false;
  // The earlier rule must run under every setting that lets the later one run. If the earlier
  // allows setting 0 alone (1) and the later allows 0 and 1 (3), 3 & ~1 leaves 2: under setting 1
  // the later rule still has its chance.
  if ((PolitenessAllowed(later) & ~PolitenessAllowed(earlier)) != 0) return false;
  if ((PluralityAllowed(later) & ~PluralityAllowed(earlier)) != 0) return false;
  for (size_t k = 0; k < later.terms.size(); ++k) {
    if (!TermCovers(earlier.terms[k], later.terms[k])) return false;
  }
  // Matching the same nodes is not enough, since two rules may well do different things to one
  // node. The earlier rule must also spoil a condition; one defeated condition in one term will
  // do, because a rule needs all of its terms.
  for (size_t k = 0; k < later.terms.size(); ++k) {
    for (const TreeItemDraft& action : earlier.terms[k].items) {
      if (!action.action) continue;
      for (const TreeItemDraft& condition : later.terms[k].items) {
        if (!condition.action && ActionDefeats(action, condition)) return true;
      }
    }
  }
  return false;
}

// Everything that decides what the item does is compared; the source line is not, so that a rule
// repeated elsewhere is recognised.
bool SameItem(const TreeItemDraft& a, const TreeItemDraft& b) {
  return a.action == b.action && a.kind == b.kind && a.text == b.text &&
         a.secondText == b.secondText && a.parameter == b.parameter && a.insert == b.insert &&
         a.navigation == b.navigation;
}

// Whether two rules of one table are the same rule written twice.
bool SameRule(const TreeRuleDraft& a, const TreeRuleDraft& b) {
  // The table is not compared here: the caller takes both rules from one ShapeOf group, whose key
  // starts with the table. The grammar line is left out too, so copies that differ in that number
  // still count as the same rule.
  if (a.maskA != b.maskA || a.maskB != b.maskB || a.terms.size() != b.terms.size()) return false;
  for (size_t k = 0; k < a.terms.size(); ++k) {
    const TreeTermDraft& x = a.terms[k];
    const TreeTermDraft& y = b.terms[k];
    // The item counts must agree before std::equal runs, because this form of it reads as many
    // items from the second list as the first one has.
    if (x.linkMode != y.linkMode || x.overlapMode != y.overlapMode ||
        x.items.size() != y.items.size() ||
        !std::equal(x.items.begin(), x.items.end(), y.items.begin(), SameItem)) {
      return false;
    }
  }
  return true;
}

// Whether an action of a rule may make a node meet a condition of the later rule that it did not
// meet before (a new symbol, text or feature, a node moved, made or deleted beside others), so
// that the later rule matches where the earlier rules that cover it did not.
bool MayRemake(const TreeRuleDraft& between, const TreeRuleDraft& later) {
  // In doubt the answer is yes, which costs a warning but avoids a wrong one. The navigation of an
  // action is not looked at, so an action on a neighbouring node counts as well.
  for (const TreeTermDraft& term : between.terms) {
    for (const TreeItemDraft& action : term.items) {
      if (!action.action) continue;
      // An inserted node, or an action of kind 21, is taken to affect any later rule, without a
      // look at its conditions.
      if (action.insert != 0 || action.kind == 21) return true;
      if (action.kind == 1 && action.text == "GONE") {
        // Deleting a node can make two others neighbours, which matters to a rule of several
        // terms. For a rule with a single term the deletion creates nothing to match.
        if (later.terms.size() > 1) return true;
        continue;
      }
      for (const TreeTermDraft& laterTerm : later.terms) {
        for (const TreeItemDraft& condition : laterTerm.items) {
          if (condition.action) continue;
          if (action.kind == 1 && condition.kind == 1 &&
              NamePatternMatches(condition.text, action.text)) {
            return true;
          }
          if (action.kind == 11 && condition.kind == 11) {
            const auto written = FeatureDemandOf(action.text);
            const auto wanted = FeatureDemandOf(condition.text);
            // Here an unreadable position list means yes, the opposite of the choice in
            // ActionDefeats. Both choices lead to fewer warnings.
            if (!written || !wanted) return true;
            for (const auto& [position, c] : written->fixed) {
              for (const auto& [other, d] : wanted->fixed) {
                // One agreeing character is enough: the action "?P*" can complete the condition
                // "?P?S*" on a node that already has S at position 3.
                if (other == position && d == c) return true;
              }
            }
          }
          // These kinds count as writing text. Just an action of kind 13 against a condition of
          // kind 13 can be compared by pattern; each other pairing with a condition of kind 13 or
          // 27 is taken as a possible match.
          const bool writesText = action.kind == 12 || action.kind == 13 || action.kind == 19 ||
                                  action.kind == 27 || action.kind == 54;
          if (writesText && (condition.kind == 13 || condition.kind == 27)) {
            if (action.kind != 13 || condition.kind != 13 ||
                NamePatternMatches(condition.text, action.text)) {
              return true;
            }
          }
        }
      }
    }
  }
  return false;
}

// The terms' link and overlap modes and the table: rules can shadow each other only when these
// agree.
std::string ShapeOf(const TreeRuleDraft& rule) {
  // A main-table rule of two terms whose second has "gap" gives "m0010": the table, then link and
  // overlap digit for each term.
  std::string shape(1, rule.first ? 'f' : 'm');
  for (const TreeTermDraft& term : rule.terms) {
    shape += static_cast<char>('0' + term.linkMode);
    shape += static_cast<char>('0' + term.overlapMode);
  }
  return shape;
}

// Expects the tree rules after FinishTree has replaced word sets by words, in source order with
// both tables mixed. The warnings come back in that order, then the unused word sets; none of them
// stops the compile.
std::vector<std::string> TreeRuleWarnings(
    const std::vector<TreeRuleDraft>& rules,
    const std::vector<std::pair<std::string, Place>>& setPlaces,
    const std::set<std::string>& usedSets) {
  std::vector<std::string> warnings;
  std::set<std::string> seen;
  // Copies made by word sets share a place and can give the same text, so a text that was already
  // given is dropped.
  const auto warn = [&](const Place& place, const std::string& message) {
    std::string text = place.file + ":" + std::to_string(place.line) + ": warning: " + message;
    if (seen.insert(text).second) warnings.push_back(std::move(text));
  };
  const auto withChoice = [](const TreeRuleDraft& rule, const std::string& text) {
    return rule.choice.empty() ? text : text + " (" + rule.choice + ")";
  };
  // Earlier rules by shape and by the symbol their first term tests ("" for none): a rule that
  // covers another tests no symbol there that the other does not.
  std::map<std::string, std::map<std::string, std::vector<size_t>>> byShape;
  // Per rule and term, a bit for each of its conditions: a term whose bits are not among
  // another's cannot have only conditions the other has, which rules out most pairs at once.
  std::vector<std::vector<uint64_t>> signatures(rules.size());
  // Worked out once for all rules beforehand, since the main loop may compare a rule with many
  // earlier ones.
  for (size_t r = 0; r < rules.size(); ++r) {
    for (const TreeTermDraft& term : rules[r].terms) {
      uint64_t bits = 0;
      for (const TreeItemDraft& item : term.items) {
        if (item.action) continue;
        // Equal conditions get the same bit, so the filter cannot lose a real match. Different
        // conditions may share a bit, which merely sends the pair on to the full comparison.
        const size_t hash = std::hash<std::string>()(item.text) ^ (size_t{item.kind} << 7) ^
                            (size_t{item.parameter} << 13);
        bits |= uint64_t{1} << (hash % 64);
      }
      signatures[r].push_back(bits);
    }
  }
  // Reads the first term without a test, so a rule without terms must not get here; the loop below
  // skips such rules before the call.
  const auto firstSymbols = [](const TreeRuleDraft& rule) {
    std::vector<std::string> symbols;
    for (const TreeItemDraft& item : rule.terms.front().items) {
      if (!item.action && item.kind == 1) symbols.push_back(item.text);
    }
    return symbols;
  };
  // A rule is filed in byShape at the end of its turn, so the lookups in between find earlier
  // rules alone.
  for (size_t r = 0; r < rules.size(); ++r) {
    const TreeRuleDraft& rule = rules[r];
    for (const TreeTermDraft& term : rule.terms) {
      const std::string why = TermNeverHolds(term);
      if (why.empty()) continue;
      // Terms keep no place of their own, so the warning points at the first "if" or "do" line of
      // the term.
      const size_t line = term.items.empty() ? rule.place.line : term.items.front().line;
      warn({rule.place.file, line}, withChoice(rule, "the rule can never apply: " + why));
      // One reason for each rule is enough. The rule still goes on to the comparison with earlier
      // rules.
      break;
    }
    if (rule.terms.empty()) continue;
    std::map<std::string, std::vector<size_t>>& bySymbol = byShape[ShapeOf(rule)];
    const std::vector<std::string> symbols = firstSymbols(rule);
    const std::vector<uint64_t>& ruleSignature = signatures[r];
    // A bit that the earlier term has and this one lacks stands for a condition this term does not
    // have, so the earlier term cannot cover it. The caller compares the numbers of terms first,
    // which keeps the index in range for both.
    const auto mayCover = [&](size_t e) {
      for (size_t k = 0; k < ruleSignature.size(); ++k) {
        if ((signatures[e][k] & ~ruleSignature[k]) != 0) return false;
      }
      return true;
    };
    // The latest rule before this one that repeats or shadows it; each bucket lists rules in
    // order.
    std::optional<size_t> latest;
    bool repeats = false;
    const auto search = [&](const std::vector<size_t>& bucket) {
      // Walked from the newest rule back, so the first hit is the latest of its bucket. As soon as
      // the walk reaches a rule no later than the best hit from another bucket, the rest cannot
      // improve on it.
      for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
        const size_t e = *it;
        if (latest && e <= *latest) return;
        if (rules[e].terms.size() != rule.terms.size() || !mayCover(e)) continue;
        // Sameness is tested first, so a rule that both repeats and shadows this one is reported
        // as a repeat.
        const bool same = SameRule(rules[e], rule);
        if (!same && !Shadows(rules[e], rule)) continue;
        latest = e;
        repeats = same;
        return;
      }
    };
    // An earlier rule can cover this one if its first term tests no symbol, or symbols that this
    // rule tests too. With symbols A and B the buckets "", "A" and "B" hold all the candidates.
    search(bySymbol[""]);
    for (const std::string& symbol : symbols) {
      const auto found = bySymbol.find(symbol);
      if (found != bySymbol.end()) search(found->second);
    }
    // A rule between the two may make new nodes for this one to match.
    const auto remade = [&](size_t e) {
      for (size_t between = e + 1; between < r; ++between) {
        if (MayRemake(rules[between], rule)) return true;
      }
      return false;
    };
    // Testing the latest hit is enough: the rules between it and this one also lie between any
    // older hit and this one, so a rule that spoils the latest spoils the older ones as well.
    if (latest && !remade(*latest)) {
      const std::string at =
          rules[*latest].place.file + ":" + std::to_string(rules[*latest].place.line);
      warn(rule.place, withChoice(rule, repeats ? "the rule repeats the rule at " + at +
                                                      ", and no rule between them can give it a "
                                                      "new node to match"
                                                : "the rule never applies: the earlier rule at " +
                                                      at +
                                                      " matches wherever it does and changes the "
                                                      "node so that its conditions fail"));
    }
    // Filed under each symbol its first term tests, so a rule with two symbol tests can be found
    // through either.
    if (symbols.empty()) {
      bySymbol[""].push_back(r);
    } else {
      for (const std::string& symbol : symbols) bySymbol[symbol].push_back(r);
    }
  }
  for (const auto& [name, place] : setPlaces) {
    if (!usedSets.count(name)) warn(place, "word set " + Quote(name) + " is used by no rule");
  }
  return warnings;
}

// Holds the state of one compile and is used for one run, since nothing is reset and drafts are
// moved out at the end. Lines fill at most one open statement at a time; an unindented line closes
// it into the lists below, and Finish checks those lists as a whole before it gives the rules to
// the builder.
class SourceCompiler {
 public:
  // The loader is kept by reference and must outlive this object. The functions at the end of the
  // file make and use the object within one expression, which meets that.
  explicit SourceCompiler(const GrammarSourceLoader& loader) : loader_(loader) {}

  std::unique_ptr<const GrammarTables> Run(std::string_view file, std::string_view text,
                                           GrammarCompileNotes* notes) {
    notes_ = notes;
    mainFile_ = std::string(file);
    // The folder keeps its closing slash, so an include path can be appended directly: "a/b/main"
    // gives "a/b/", and a name without a slash gives "".
    const auto slash = mainFile_.find_last_of('/');
    ReadFile(mainFile_, slash == std::string::npos ? "" : mainFile_.substr(0, slash + 1), text);
    // A statement is normally closed by the next unindented line. The last one has none after it
    // and would be lost without these calls.
    FinishRule();
    FinishSynthesis();
    FinishTree();
    FinishDeclaration();
    std::unique_ptr<const GrammarTables> tables = Finish();
    // Filled after Finish has succeeded, so a faulty grammar leaves the caller's notes as they
    // were. The tree rules are still whole at this point, because building the tables copies from
    // them.
    if (notes_ != nullptr) {
      notes_->lineMap = LineMap();
      notes_->warnings = TreeRuleWarnings(treeRules_, setPlaces_, usedSets_);
    }
    return tables;
  }

  // Reads only the declarations of names (and the includes that may hold them).
  GrammarNames RunNames(std::string_view file, std::string_view text) {
    // Makes ReadLine pass over all but includes and declarations, so no rule or record is ever
    // opened and just the open declaration needs closing at the end.
    namesOnly_ = true;
    mainFile_ = std::string(file);
    const auto slash = mainFile_.find_last_of('/');
    ReadFile(mainFile_, slash == std::string::npos ? "" : mainFile_.substr(0, slash + 1), text);
    FinishDeclaration();
    // The names are moved out, after which this object has no further use.
    return std::move(declared_);
  }

 private:
  // ---- faults ----

  [[noreturn]] void Fail(const std::string& message) const {
    // For faults of the line being read; once reading is over, the checks name a stored place
    // through FailAt instead.
    throw GrammarSourceError(here_.file, here_.line, message);
  }
  [[noreturn]] static void FailAt(const Place& place, const std::string& message) {
    throw GrammarSourceError(place.file, place.line, message);
  }

  // The source is UTF-8; the Spanish texts that tree rules and conversion literals compare and
  // write are code page 1252, like the node texts they meet.
  std::string ToCodePage1252(const std::string& text) const {
    if (IsAscii(text)) return text;
    const std::u16string wide = platform::Utf8ToUtf16(text);
    bool usedDefault = false;
    std::optional<std::string> narrow =
        platform::WideToMultiByte(platform::CP_WINDOWS_1252, wide, &usedDefault);
    // Three failures are told apart from success: no result, a character that the code page lacks,
    // and U+FFFD, the usual replacement for bytes that are not UTF-8. Without the usedDefault test
    // a foreign character would quietly become some other one.
    if (!narrow || usedDefault || wide.find(u'\uFFFD') != std::u16string::npos) {
      Fail("text " + Quote(text) + " is not UTF-8 that code page 1252 can hold");
    }
    return *narrow;
  }

  // A code page 1252 text (as the tables keep it) back in UTF-8.
  static std::string ToUtf8(const std::string& text) {
    if (IsAscii(text)) return text;
    const auto wide = platform::MultiByteToWide(platform::CP_WINDOWS_1252, text);
    // A text that cannot be converted is returned as it is, which is good enough for the choice
    // text this is used for.
    return wide ? platform::Utf16ToUtf8(*wide) : text;
  }

  // ---- files and lines ----

  void ReadFile(const std::string& name, const std::string& folder, std::string_view text) {
    // Just the files open at the moment are compared, so a file may be included twice one after
    // the other, and its statements are then read twice.
    if (std::find(openFiles_.begin(), openFiles_.end(), name) != openFiles_.end()) {
      Fail("include of " + Quote(name) + " loops back to a file that includes it");
    }
    // The main file is on the stack too, so includes can go 15 levels below it.
    if (openFiles_.size() >= kMaxIncludeDepth) {
      Fail("includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files at " +
           Quote(name));
    }
    openFiles_.push_back(name);
    // Saved after the two checks above, so that their faults name the include line in the outer
    // file.
    const Place outer = here_;
    here_ = {name, 0};
    size_t at = 0;
    // With "<=" the last line is read even if it lacks a line break. A text that ends with one
    // gives an extra empty line, which has no tokens and does nothing.
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(at, end - at);
      // Lines that end in CR LF are read like those that end in LF.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++here_.line;
      ReadLine(line, folder);
      at = end + 1;
    }
    // Faults on the lines after the include must name the outer file again.
    here_ = outer;
    openFiles_.pop_back();
  }

  std::vector<Token> Tokenize(std::string_view line) const {
    try {
      return TokenizeSourceLine(line);
    } catch (const std::invalid_argument& e) {
      Fail(e.what());
    }
  }

  // Runs a declaration of names, turning its faults into faults of the current line.
  template <typename Call>
  void Declare(Call call) {
    // GrammarNames knows no files or lines, so its std::invalid_argument gets the current place
    // here. Other exceptions pass through untouched.
    try {
      call();
    } catch (const std::invalid_argument& e) {
      Fail(e.what());
    }
  }

  void ReadLine(std::string_view line, const std::string& folder) {
    const std::vector<Token> tokens = Tokenize(line);
    // A line without tokens closes nothing, so a rule may go on after a blank line. The return
    // also guarantees that the line has a first character for the test below.
    if (tokens.empty()) return;
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (namesOnly_ && ReadNamesOnly(tokens, indented, folder)) return;
    // An indented line goes to the one statement that is open. The order of these tests does not
    // matter, as an unindented line closes whatever was open before it starts something new.
    if (indented && openSet_) {
      ReadSetMembers(tokens, 0);
      return;
    }
    if (indented && openLayout_) {
      ReadField(tokens);
      return;
    }
    if (indented && tree_) {
      ReadTreePart(tokens);
      return;
    }
    if (indented && synthesis_) {
      ReadSynthesisPart(tokens);
      return;
    }
    if (indented) {
      if (!rule_) Fail("an indented line belongs to a rule, but no rule is open");
      ReadRuleAttribute(tokens);
      return;
    }
    // The four calls do nothing for what is not open. They must run before the keyword is handled,
    // because the new statement takes over the same draft fields.
    FinishRule();
    FinishSynthesis();
    FinishTree();
    FinishDeclaration();
    const std::string& keyword = tokens[0].text;
    if (tokens[0].quoted) Fail("a statement cannot start with quoted text " + Quote(keyword));
    if (keyword == "include") {
      ReadInclude(tokens, folder);
    } else if (keyword == "top") {
      ExpectCount(tokens, 2, "top SYMBOL");
      const SymbolRef top = ReadSymbol(tokens[1], /*variantAllowed=*/true);
      // "S", "S:0" and "$42" all pass, as each gives code 42 and variant 0. Whether some rule
      // makes the symbol is checked in Finish, after all rules are known.
      if (top.code != kTopSymbol || top.variant != 0) {
        Fail("the top symbol must be \"S\" variant 0, not " + Quote(tokens[1].text));
      }
      // Besides giving a place for faults, a set topPlace_ marks the grammar as one for whole
      // sentences and turns on the fragment checks in Finish.
      topPlace_ = here_;
    } else if (keyword == "anonymous") {
      // The returned symbol is not needed: ReadSymbol registers the name with the builder and in
      // anonymousSeen_ as it reads it.
      for (size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].text.empty() || tokens[i].text[0] != '~') {
          Fail("an anonymous symbol is written ~NAME, not " + Quote(tokens[i].text));
        }
        ReadSymbol(tokens[i], /*variantAllowed=*/false);
      }
    } else if (keyword == "name") {
      ReadNames(tokens);
    } else if (keyword == "sets") {
      ReadSets(tokens);
    } else if (keyword == "position") {
      ReadPosition(tokens);
    } else if (keyword == "value") {
      ReadValue(tokens);
    } else if (keyword == "rule") {
      ReadRuleHead(tokens);
    } else if (keyword == "class") {
      ReadClass(tokens);
    } else if (keyword == "split") {
      ReadSplit(tokens);
    } else if (keyword == "dialog") {
      ReadDialog(tokens);
    } else if (keyword == "semantic-classes") {
      ReadSemanticClasses(tokens);
    } else if (keyword == "tree") {
      ReadTreeHead(tokens);
    } else if (keyword == "synthesis") {
      ReadSynthesisHead(tokens);
    } else if (keyword == "conversion") {
      ReadConversion(tokens);
    } else if (!ReadDeclaration(tokens)) {
      // ReadDeclaration has already carried out the statement if it knew the keyword, so just
      // unknown ones get here.
      Fail("unknown statement " + Quote(keyword) + DidYouMean(keyword, kStatements));
    }
  }

  void ExpectCount(const std::vector<Token>& tokens, size_t count, std::string_view form) const {
    if (tokens.size() != count) Fail("expected \"" + std::string(form) + "\"");
  }

  // ---- values of fields ----

  unsigned long ReadNumber(const Token& token, unsigned long max, std::string_view what) const {
    const std::string& text = token.text;
    unsigned long value = 0;
    // Hexadecimal needs at least one digit after the prefix. A bare "0x" is read as decimal and
    // refused, since the "x" is left over.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // from_chars takes no plus sign or leading blank, no minus for an unsigned value, and reports
    // overflow as an error. The test of the end pointer catches trailing characters, as in "12a".
    if (text.empty() || error != std::errc() || end != last || value > max) {
      Fail(std::string(what) + " " + Quote(text) + " is not a number from 0 to " +
           std::to_string(max));
    }
    return value;
  }

  // A log-probability in units of 1/2048: a whole number that fits 16 signed bits.
  int16_t ReadLogProbability(const Token& token) const {
    const std::string& text = token.text;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A minus sign is allowed here, a plus sign is not. The value is read as an int first, so that
    // one outside the 16-bit range is seen before the cast could cut it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < -32768 || value > 32767) {
      Fail("log-probability " + Quote(text) + " is not a whole number from -32768 to 32767");
    }
    return static_cast<int16_t>(value);
  }

  SymbolRef ReadSymbol(const Token& token, bool variantAllowed) {
    SymbolRef ref;
    std::string text = token.text;
    // Quoting switches off the marks ":", "~" and "$": S:1 is symbol S in variant 1, while "S:1"
    // in quotes is looked up as a name that contains a colon.
    const auto colon = text.find(':');
    if (colon != std::string::npos && !token.quoted) {
      const std::string variant = text.substr(colon + 1);
      text.resize(colon);
      if (!variantAllowed) Fail("symbol " + Quote(token.text) + " takes no variant here");
      if (variant != "0" && variant != "1") {
        Fail("variant " + Quote(variant) + " of " + Quote(text) + " is not 0 or 1");
      }
      ref.variant = variant == "1" ? 1 : 0;
    }
    ref.text = text;
    if (!token.quoted && text.size() > 1 && text[0] == '~') {
      ref.builderName = "@" + text.substr(1);
      // The code is tested at the first use of a name; later uses find it in anonymousSeen_. A
      // symbol with the code that ends symbol lists would cut short each list it appears in.
      if (!anonymousSeen_.count(ref.builderName) &&
          builder_.Symbol(ref.builderName) == GrammarTables::kEndOfSymbolList) {
        Fail("anonymous symbol " + Quote(text) + " would get code 65535, which ends symbol lists");
      }
      anonymousSeen_.insert(ref.builderName);
      ref.code = builder_.Symbol(ref.builderName);
      return ref;
    }
    if (!token.quoted && text.size() > 1 && text[0] == '$') {
      // Codes below 14999 pass, 14999 is reserved, and from 15000 up they belong to the anonymous
      // symbols.
      const unsigned long code = ReadNumber({text.substr(1), false}, 0xFFFF, "symbol code");
      if (code == kReservedSymbol) {
        Fail("symbol " + Quote(text) + " is 14999, which no grammar may use");
      }
      if (code >= GrammarTables::kFirstAnonymousSymbol) {
        Fail("symbol " + Quote(text) + " is not below 15000; write anonymous symbols as ~NAME");
      }
      ref.code = static_cast<uint16_t>(code);
    } else {
      // Everything else is looked up by name, including quoted text and a lone "~" or "$", which
      // the length tests above let through.
      const int code = FindGrammarSymbol(text);
      if (code < 0) {
        Fail("unknown grammar symbol " + Quote(text) + DidYouMean(text, NodeSymbolNames()));
      }
      ref.code = static_cast<uint16_t>(code);
    }
    // A name and its code give the builder the same text: "S" and "$42" both become "$42", so they
    // cannot turn into two symbols.
    ref.builderName = "$" + std::to_string(ref.code);
    return ref;
  }

  // The result is an index into kEngineFeatureGroups, with 0 for none, which is why the loops
  // start at 1. Where "-" is not allowed it falls through to the fault for an unknown set.
  uint16_t ReadSet(const Token& token, bool noneAllowed) const {
    if (token.text == "-" && noneAllowed) return 0;
    if (token.text == "code") return kCodeGroup;
    for (uint16_t id = 1; id < kFeatureGroupCount; ++id) {
      if (!kEngineFeatureGroups[id].name.empty() && kEngineFeatureGroups[id].name == token.text) {
        return id;
      }
    }
    std::vector<std::string_view> sets{"code"};
    for (uint16_t id = 1; id < kFeatureGroupCount; ++id) {
      if (!kEngineFeatureGroups[id].name.empty()) sets.push_back(kEngineFeatureGroups[id].name);
    }
    Fail("unknown feature set " + Quote(token.text) + DidYouMean(token.text, sets));
  }

  uint16_t ReadValueRef(const Token& token) const {
    // 0 stands for no value. ReadValue refuses "-" as a name, so the mark cannot be confused with
    // a declared value.
    if (token.text == "-") return 0;
    // Looked up while the line is read, so a value has to be declared above the rules that use it.
    const auto found = values_.find(token.text);
    if (found == values_.end()) {
      std::vector<std::string_view> values;
      for (const auto& [name, id] : values_) values.push_back(name);
      Fail("unknown value " + Quote(token.text) + DidYouMean(token.text, values));
    }
    return found->second;
  }

  // The result is also the index of the symbol's feature set: CheckRules uses it to pick one of
  // the three sets that "sets" gives a symbol.
  uint8_t ReadPositionLetter(const Token& token) const {
    if (token.text == "A") return 0;
    if (token.text == "B") return 1;
    if (token.text == "C") return 2;
    Fail("position " + Quote(token.text) + " is not A, B or C");
  }

  // Runs a builder call, turning its faults into faults of the current line.
  template <typename Call>
  void Build(Call call) {
    try {
      call();
    } catch (const GrammarLoadError& e) {
      Fail(e.what());
    }
  }

  // ---- statements ----

  void ReadInclude(const std::vector<Token>& tokens, const std::string& folder) {
    ExpectCount(tokens, 2, "include \"FILE\"");
    const std::string& path = tokens[1].text;
    // Included files stay below the main file's folder.
    bool inside = !path.empty() && path[0] != '/' && path.find('\\') == std::string::npos;
    // Looks at each part between slashes. The loop also runs with the position at the end of the
    // path, so "a/" yields an empty last part and is refused, like "a//b" and "../a".
    for (size_t at = 0; inside && at <= path.size();) {
      size_t end = path.find('/', at);
      if (end == std::string::npos) end = path.size();
      const std::string_view part(path.data() + at, end - at);
      if (part.empty() || part == "." || part == "..") inside = false;
      at = end + 1;
    }
    if (!inside) {
      Fail("include path " + Quote(path) +
           " must be relative, with no \".\", \"..\" or empty parts");
    }
    // The path counts from the folder of the file that holds the include, so a file in a subfolder
    // names its neighbours without that folder.
    const std::string name = folder + path;
    std::optional<std::string> text;
    // An empty loader is allowed and simply finds no file, so a source without includes can do
    // without one.
    if (loader_) text = loader_(name);
    if (!text) Fail("cannot read included file " + Quote(name));
    const auto slash = name.find_last_of('/');
    ReadFile(name, slash == std::string::npos ? "" : name.substr(0, slash + 1), *text);
  }

  void ReadNames(const std::vector<Token>& tokens) {
    for (size_t i = 1; i < tokens.size(); ++i) {
      const std::string& name = tokens[i].text;
      if (name.empty() || name.size() > 0xFFFF) Fail("a value name needs 1 to 65535 bytes");
      if (names_.count(name)) Fail("value name " + Quote(name) + " is given twice");
      // Keeps the next code, the size plus one, within 16 bits.
      if (names_.size() >= 0xFFFF) Fail("more than 65535 value names at " + Quote(name));
      // Codes count from 1 in the order written. The builder gets the names in the same order, so
      // both sides number them alike, and ReadValue turns a name back into its code through this
      // map.
      names_.emplace(name, static_cast<uint16_t>(names_.size() + 1));
      builder_.AddFeatureName(name);
    }
  }

  void ReadSets(const std::vector<Token>& tokens) {
    if (tokens.size() < 3 || tokens.size() > 5) Fail("expected \"sets SYMBOL SET [SET [SET]]\"");
    const SymbolRef symbol = ReadSymbol(tokens[1], /*variantAllowed=*/false);
    SymbolFeatureGroups sets{};
    // The first set is for position A, then B, then C; positions not written stay 0, which means
    // none.
    for (size_t i = 2; i < tokens.size(); ++i) sets[i - 2] = ReadSet(tokens[i], true);
    // "-" is accepted for single positions, but a line of dashes alone would declare nothing.
    if (sets == SymbolFeatureGroups{})
      Fail("\"sets\" gives " + Quote(symbol.text) + " no feature set");
    // A copy is kept beside the builder's, because CheckRules needs to know which set a symbol has
    // at a position.
    if (!symbolSets_.emplace(symbol.code, sets).second) {
      Fail("the feature sets of " + Quote(symbol.text) + " are given twice");
    }
    Build([&] { builder_.SetSymbolSets(symbol.builderName, sets); });
  }

  void ReadPosition(const std::vector<Token>& tokens) {
    if (tokens.size() < 7 || tokens[3].text != "bits" || tokens[5].text != "first") {
      Fail("expected \"position SET N bits B first F [C=V...]\"");
    }
    const uint16_t set = ReadSet(tokens[1], false);
    const FeatureGroupRow& row = kEngineFeatureGroups[set];
    if (row.featureCount == 0) Fail("feature set " + Quote(tokens[1].text) + " has no positions");
    const auto position =
        static_cast<uint16_t>(ReadNumber(tokens[2], row.featureCount, "position"));
    // ReadNumber lets 0 through, so the lower bound needs its own test; the bit count below is
    // treated the same way.
    if (position == 0) Fail("positions count from 1");
    const auto bits = static_cast<uint16_t>(ReadNumber(tokens[4], 3, "bit count"));
    if (bits == 0) Fail("a position reads 1 to 3 bits");
    const auto first = static_cast<uint16_t>(ReadNumber(tokens[6], 0xFFFF, "first bit"));
    // The last bit read must lie inside the set. A set of 2 words has 32 bits: 3 bits from bit 29
    // end at 31 and pass, while 3 bits from bit 30 would need bit 32.
    if (first + bits > row.wordCount * 16u) {
      Fail("bits " + std::to_string(first) + " to " + std::to_string(first + bits - 1) +
           " lie beyond the " + std::to_string(row.wordCount * 16u) + " bits of set " +
           Quote(tokens[1].text));
    }
    if (tokens.size() - 7 > FeaturePositionRecord::kMaxPairs) {
      Fail("a position lists at most 50 character pairs");
    }
    std::string pairs;
    for (size_t i = 7; i < tokens.size(); ++i) {
      const std::string& pair = tokens[i].text;
      // The search starts at index 1, so the equals sign can itself be the character: "==2" gives
      // "=" the value 2.
      const auto equals = pair.find('=', 1);
      if (equals == std::string::npos) Fail("pair " + Quote(pair) + " is not CHARACTER=VALUE");
      std::string character = pair.substr(0, equals);
      // A single byte stands for itself, even a digit; anything longer is read as a character
      // code. "5=1" and "0x35=1" therefore name the same character.
      if (character.size() != 1) {
        character = std::string(
            1, static_cast<char>(ReadNumber({character, false}, 0xFF, "pair character")));
      }
      // The pairs go to the builder as one text with blanks between them, where a blank or a zero
      // byte could not be told from the end of a pair.
      if (character[0] == ' ' || character[0] == '\0') {
        Fail("pair " + Quote(pair) + ": a blank or zero byte cannot be a pair character");
      }
      // The value has to fit the bits of the position: 1 bit allows 0 and 1, 3 bits allow 0 to 7.
      const auto value = ReadNumber({pair.substr(equals + 1), false}, (1u << bits) - 1,
                                    "value of pair " + Quote(pair));
      pairs += character + "=" + std::to_string(value) + " ";
    }
    if (!positions_.insert({set, position}).second) {
      Fail("position " + std::to_string(position) + " of set " + Quote(tokens[1].text) +
           " is given twice");
    }
    Build([&] { builder_.SetPosition(set, position, bits, first, pairs); });
  }

  void ReadValue(const std::vector<Token>& tokens) {
    if (tokens.size() < 3) Fail("expected \"value NAME SET [require W...] [forbid W...]\"");
    const std::string& name = tokens[1].text;
    // "-" is the mark for no value, so a value of that name could not be referred to.
    if (name == "-" || name.empty()) Fail("value name " + Quote(name) + " is not allowed");
    if (values_.count(name)) Fail("value " + Quote(name) + " is given twice");
    const uint16_t set = ReadSet(tokens[2], false);
    // A granule index names a value; the next record must still start below 65536 granules.
    if (valueGranules_ + 1 + 2 * kMaxGroupWords / 4 + 1 > 0x10000) {
      // The test reckons with the largest record a set can have, because the size of this one is
      // not known before its words are read.
      Fail("the value table is full at value " + Quote(name));
    }
    uint16_t id = 0;
    // The short form "value NAME code WORD". An unquoted "require" or "forbid" starts the long
    // form instead, while the same word in quotes is taken as a value name.
    if (set == kCodeGroup && tokens.size() == 4 &&
        (tokens[3].quoted || (tokens[3].text != "require" && tokens[3].text != "forbid"))) {
      const auto found = names_.find(tokens[3].text);
      // A name declared with "name" is tried first, then a number, so a declared name made of
      // digits wins over the number it spells.
      const auto code = found != names_.end()
                            ? found->second
                            : static_cast<uint16_t>(ReadNumber(tokens[3], 0xFFFF, "code"));
      id = builder_.AddCodeValue(code);
      // A code value is counted as one granule.
      valueGranules_ = id + 1u;
    } else {
      const size_t words = kEngineFeatureGroups[set].wordCount;
      std::vector<uint16_t> required, forbidden;
      for (size_t i = 3; i < tokens.size();) {
        std::vector<uint16_t>* part = tokens[i].text == "require"  ? &required
                                      : tokens[i].text == "forbid" ? &forbidden
                                                                   : nullptr;
        // A list that already holds words was given before, so the same emptiness test refuses a
        // second "require" or "forbid".
        if (part == nullptr || !part->empty()) {
          Fail("expected \"require\" or \"forbid\" once each, not " + Quote(tokens[i].text));
        }
        // Stops on the next keyword or at the end of the line; the outer loop has no step of its
        // own and goes on from there.
        for (++i; i < tokens.size() && tokens[i].text != "require" && tokens[i].text != "forbid";
             ++i) {
          part->push_back(static_cast<uint16_t>(ReadNumber(tokens[i], 0xFFFF, "word")));
        }
        // The count must be exact: words are not filled up with zeros, and "require" and "forbid"
        // are measured separately.
        if (part->size() != words) {
          Fail("a value of set " + Quote(tokens[2].text) + " needs " + std::to_string(words) +
               " words after \"" + (part == &required ? "require" : "forbid") + "\"");
        }
      }
      Build([&] { id = builder_.AddValue(set, required, forbidden); });
      // One extra word and the listed words, rounded up to granules of 4 words: 3 required and 3
      // forbidden make 7 words, so 2 granules. This has to keep in step with how the builder lays
      // values out, or the test for a full table would go by a wrong count.
      valueGranules_ = id + (1u + required.size() + forbidden.size() + 3) / 4;
    }
    values_.emplace(name, id);
  }

  void ReadRuleHead(const std::vector<Token>& tokens) {
    if ((tokens.size() != 4 && tokens.size() != 5) || tokens[2].text != "->") {
      Fail("expected \"rule RESULT -> LEFT [RIGHT]\"");
    }
    RuleDraft draft;
    draft.place = here_;
    draft.result = ReadSymbol(tokens[1], true);
    draft.left = ReadSymbol(tokens[3], true);
    if (tokens.size() == 5) draft.right = ReadSymbol(tokens[4], true);
    draft.spec.result = draft.result.builderName;
    draft.spec.left = draft.left.builderName;
    draft.spec.leftVariant = draft.left.variant;
    if (tokens.size() == 5) {
      draft.spec.right = draft.right.builderName;
      draft.spec.rightVariant = draft.right.variant;
    }
    // The result's variant becomes the lowest bit of the flags. A later "flags" line adds its bits
    // with "or" and so keeps it.
    draft.spec.flags = static_cast<uint8_t>(draft.result.variant);
    // From here the rule is open, and indented lines add to it until FinishRule takes it.
    rule_ = std::move(draft);
  }

  void ReadValueTriple(const std::vector<Token>& tokens, std::array<uint16_t, 3>& out) const {
    if (tokens.size() < 2 || tokens.size() > 4) {
      Fail("expected 1 to 3 values (\"-\" for none) after " + Quote(tokens[0].text));
    }
    // Cleared first, so a second line with the same key replaces the earlier values, and positions
    // left off the end are 0.
    out = {};
    for (size_t i = 1; i < tokens.size(); ++i) out[i - 1] = ReadValueRef(tokens[i]);
  }

  void ReadRuleAttribute(const std::vector<Token>& tokens) {
    RuleDraft& rule = *rule_;
    const std::string& key = tokens[0].text;
    if (key == "flags") {
      for (size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].text == "comma-list") {
          rule.spec.commaList = true;
          continue;
        }
        const auto found = std::find_if(std::begin(kRuleFlags), std::end(kRuleFlags),
                                        [&](const auto& f) { return f.name == tokens[i].text; });
        if (found == std::end(kRuleFlags)) {
          std::vector<std::string_view> flags{"comma-list"};
          for (const RuleFlagName& flag : kRuleFlags) flags.push_back(flag.name);
          Fail("unknown rule flag " + Quote(tokens[i].text) + DidYouMean(tokens[i].text, flags));
        }
        // Bits are added, so flags may be spread over several "flags" lines.
        rule.spec.flags |= found->bit;
      }
    } else if (key == "first-word") {
      ExpectCount(tokens, 2, "first-word N");
      rule.spec.firstWordIndex = static_cast<uint8_t>(ReadNumber(tokens[1], 255, "first word"));
    } else if (key == "values") {
      ReadValueTriple(tokens, rule.spec.resultValues);
    } else if (key == "left") {
      ReadValueTriple(tokens, rule.spec.leftConstraint);
    } else if (key == "right") {
      // An empty right name is the mark of a unary rule, set by the head line alone.
      if (rule.spec.right.empty()) Fail("a unary rule has no right part to constrain");
      ReadValueTriple(tokens, rule.spec.rightConstraint);
    } else if (key == "ops") {
      // Several "ops" lines add to one program. Faults found later in the program name the last of
      // these lines.
      rule.opsPlace = here_;
      ReadInstructions(tokens, rule);
    } else if (key == "transfer") {
      ExpectCount(tokens, 2, "transfer N");
      rule.spec.transferCode =
          static_cast<uint16_t>(ReadNumber(tokens[1], 0xFFFF, "transfer code"));
    } else if (key == "prior") {
      if (tokens.size() != 2 && (tokens.size() != 4 || tokens[2].text != "line")) {
        Fail("expected \"prior W [line N]\"");
      }
      RuleProbability prior;
      prior.logProbability = ReadLogProbability(tokens[1]);
      // Without "line" the prior keeps the default grammar line of RuleProbability.
      if (tokens.size() == 4) {
        prior.grammarLine = static_cast<uint16_t>(ReadNumber(tokens[3], 0xFFFF, "grammar line"));
      }
      rule.prior = prior;
      rule.priorPlace = here_;
    } else if (key == "weight") {
      ExpectCount(tokens, 2, "weight W");
      const std::string& text = tokens[1].text;
      float weight = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weight);
      // from_chars also accepts "inf" and "nan", hence the test for a finite value.
      if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(weight)) {
        Fail("weight " + Quote(text) + " is not a finite number");
      }
      rule.spec.weight = weight;
    } else {
      Fail("unknown rule attribute " + Quote(key) +
           DidYouMean(key, {"flags", "first-word", "values", "left", "right", "ops", "transfer",
                            "prior", "weight"}));
    }
  }

  void ReadInstructions(const std::vector<Token>& tokens, RuleDraft& rule) {
    // One line may hold several instructions with ";" between them. Each piece is read by itself,
    // from its own first word.
    for (size_t at = 1; at < tokens.size();) {
      size_t end = at;
      while (end < tokens.size() && tokens[end].text != ";") ++end;
      const std::vector<Token> words(tokens.begin() + static_cast<std::ptrdiff_t>(at),
                                     tokens.begin() + static_cast<std::ptrdiff_t>(end));
      // Moved on before the test for an empty piece, as otherwise ";" at the start or two in a row
      // would be looked at again without end.
      at = end + 1;
      if (words.empty()) continue;
      const std::string& op = words[0].text;
      auto expect = [&](size_t count, std::string_view form) {
        if (words.size() != count) Fail("expected \"" + std::string(form) + "\"");
      };
      FeatureInstruction instruction;
      using Kind = FeatureInstruction::Kind;
      if (op == "pass" || op == "and" || op == "match") {
        expect(3, op + " X Y");
        instruction.kind = op == "pass" ? Kind::Pass : op == "and" ? Kind::And : Kind::Match;
        // X, the first position written, is the target and Y the source, for all three of these
        // instructions.
        instruction.target = ReadPositionLetter(words[1]);
        instruction.source = ReadPositionLetter(words[2]);
      } else if (op == "test") {
        expect(5, "test X F Y G");
        instruction.kind = Kind::Test;
        instruction.target = ReadPositionLetter(words[1]);
        instruction.operand1 = static_cast<uint16_t>(ReadNumber(words[2], 0xFFFF, "feature"));
        instruction.source = ReadPositionLetter(words[3]);
        instruction.operand2 = static_cast<uint16_t>(ReadNumber(words[4], 0xFFFF, "feature"));
      } else if (op == "copy") {
        expect(5, "copy left|right Y to X");
        if (words[1].text != "left" && words[1].text != "right") {
          Fail("copy takes from \"left\" or \"right\", not " + Quote(words[1].text));
        }
        if (words[3].text != "to") Fail("expected \"copy left|right Y to X\"");
        // "copy" is written the other way round from the instructions above: the source comes
        // first and the target after "to".
        instruction.kind = words[1].text == "left" ? Kind::CopyLeft : Kind::CopyRight;
        instruction.source = ReadPositionLetter(words[2]);
        instruction.target = ReadPositionLetter(words[4]);
      } else if (op == "store") {
        expect(2, "store X");
        instruction.kind = Kind::Store;
        instruction.target = ReadPositionLetter(words[1]);
      } else if (op == "set") {
        expect(4, "set X SYMBOL F");
        instruction.kind = Kind::Set;
        instruction.target = ReadPositionLetter(words[1]);
        // The symbol goes to operand2 and the feature to operand1, the reverse of the written
        // order; CheckRules reads them back in these places.
        instruction.operand2 = ReadSymbol(words[2], false).code;
        instruction.operand1 = static_cast<uint16_t>(ReadNumber(words[3], 0xFFFF, "feature"));
      } else if (op == "end") {
        expect(1, "end");
        instruction.kind = Kind::End;
      } else {
        Fail("unknown feature instruction " + Quote(op));
      }
      // The last stored instruction may come from an earlier "ops" line of the same rule, so "end"
      // closes the program across lines too.
      if (!rule.instructions.empty() && rule.instructions.back().kind == Kind::End) {
        Fail("feature instruction " + Quote(op) + " follows \"end\"");
      }
      rule.instructions.push_back(instruction);
    }
  }

  void ReadClass(const std::vector<Token>& tokens) {
    if (tokens.size() < 3) Fail("expected \"class N SYMBOL[/FLAG]...\"");
    const auto number = ReadNumber(tokens[1], SymbolClassTable::kClassCount - 1, "class number");
    for (size_t i = 2; i < tokens.size(); ++i) {
      // A copy, because the flag after the slash is cut off before the symbol is read: "S/3"
      // becomes symbol S with flag 3. Without a slash the flag is 0.
      Token symbol = tokens[i];
      uint8_t flag = 0;
      const auto slash = symbol.text.find('/');
      if (slash != std::string::npos) {
        flag =
            static_cast<uint8_t>(ReadNumber({symbol.text.substr(slash + 1), false}, 255, "flag"));
        symbol.text.resize(slash);
      }
      const SymbolRef ref = ReadSymbol(symbol, false);
      // Counted over all "class" lines with this number, as a class may be filled by several of
      // them.
      if (++classSizes_[number] > GrammarSymbolClasses::kMaxEntries) {
        Fail("class " + std::to_string(number) + " gets more than 100 entries at " +
             Quote(tokens[i].text));
      }
      Build([&] { builder_.AddToClass(number, ref.builderName, flag); });
    }
  }

  void ReadSplit(const std::vector<Token>& tokens) {
    if (tokens.size() < 5 || tokens[3].text != "offset") {
      Fail("expected \"split TABLE \\\"TEXT\\\" offset N [result N] [FLAG...]\"");
    }
    const auto table = ReadNumber(tokens[1], kSplitTableCount - 1, "split table");
    const std::string& text = tokens[2].text;
    if (text.size() >= SplitPatternRecord::kTextSize) {
      Fail("split text " + Quote(text) + " is longer than 31 bytes");
    }
    if (text.find('\0') != std::string::npos) Fail("split text holds a zero byte");
    const auto offset = static_cast<uint16_t>(ReadNumber(tokens[4], 0xFFFF, "split offset"));
    uint16_t result = 0, flags = 0;
    for (size_t i = 5; i < tokens.size(); ++i) {
      // "result" needs a number after it; as the last word of the line it falls through and is
      // refused as an unknown flag.
      if (tokens[i].text == "result" && i + 1 < tokens.size()) {
        result = static_cast<uint16_t>(ReadNumber(tokens[++i], 0xFFFF, "split result"));
        continue;
      }
      const auto found = std::find_if(std::begin(kSplitFlags), std::end(kSplitFlags),
                                      [&](const auto& f) { return f.name == tokens[i].text; });
      if (found == std::end(kSplitFlags)) Fail("unknown split flag " + Quote(tokens[i].text));
      flags |= found->bit;
    }
    try {
      // Built just to let its constructor test the text, then dropped. Doing this here ties the
      // fault to the current line and gives it a clearer message.
      SplitPattern(SplitPatternRecord{text, flags, result, offset});
    } catch (const GrammarLoadError&) {
      Fail("split text " + Quote(text) + " has more than 6 words");
    }
    Build([&] { builder_.AddSplitPattern(table, text, flags, offset, result); });
  }

  void ReadDialog(const std::vector<Token>& tokens) {
    ExpectCount(tokens, 3, "dialog LINE W");
    DialogDraft record;
    record.place = here_;
    record.grammarLine = static_cast<uint16_t>(ReadNumber(tokens[1], 0xFFFF, "grammar line"));
    record.logProbability = ReadLogProbability(tokens[2]);
    // Not checked against the priors yet, since a rule with the matching line may still follow.
    dialog_.push_back(record);
  }

  // The semantic classes are never written out here: they come from the engine's semantic
  // category table, the one the dictionary's labels and the restrictions also read.
  void ReadSemanticClasses(const std::vector<Token>& tokens) {
    ExpectCount(tokens, 2, "semantic-classes core");
    if (tokens[1].text != "core") {
      Fail("semantic classes come only from \"core\", not " + Quote(tokens[1].text));
    }
    if (semanticClasses_) Fail("\"semantic-classes\" is given twice");
    semanticClasses_ = true;
    builder_.AddCoreSemanticClasses();
  }

  // ---- names the grammar declares ----

  // In names-only reading, every statement but the declarations and includes is passed over
  // with its indented lines. True when the line is done with.
  bool ReadNamesOnly(const std::vector<Token>& tokens, bool indented, const std::string& folder) {
    // The indented lines of a set or a layout are still wanted; those of any other statement are
    // passed over here.
    if (indented) return !openSet_ && !openLayout_;
    const std::string& keyword = tokens[0].text;
    if (tokens[0].quoted) return true;
    if (keyword == "include") {
      // Closes the open declaration before the other file is read, so that indented lines there
      // cannot add to it.
      FinishDeclaration();
      ReadInclude(tokens, folder);
      return true;
    }
    if (keyword == "condition" || keyword == "action" || keyword == "navigation" ||
        keyword == "feature-layout" || keyword == "set") {
      // Left to ReadLine, which treats these statements as in a full compile.
      return false;
    }
    // Without this the indented lines of a rule that follows a word set would be read as words of
    // that set.
    FinishDeclaration();
    return true;
  }

  // condition|action NAME KIND [text TEXT], navigation NAME MODE, feature-layout NAME LETTER,
  // set NAME = WORD...; false for any other statement.
  bool ReadDeclaration(const std::vector<Token>& tokens) {
    const std::string& keyword = tokens[0].text;
    if (keyword == "condition" || keyword == "action") {
      const bool action = keyword == "action";
      if ((tokens.size() != 3 && tokens.size() != 5) ||
          (tokens.size() == 5 && tokens[3].text != "text")) {
        Fail("expected \"" + keyword + " NAME KIND [text TEXT]\"");
      }
      // The number is checked at the declaration, so a name cannot stand for a kind outside the
      // lists at the top.
      const uint8_t kind = ReadKindNumber(tokens[2], action);
      std::optional<std::string> text;
      // Left unset when no text is given, which differs from an empty default: a rule must then
      // write the text itself.
      if (tokens.size() == 5) text = ToCodePage1252(tokens[4].text);
      Declare([&] { declared_.DeclareKind(action, tokens[1].text, kind, text); });
    } else if (keyword == "navigation") {
      ExpectCount(tokens, 3, "navigation NAME MODE");
      const auto mode = static_cast<uint8_t>(ReadNumber(tokens[2], 3, "navigation mode"));
      Declare([&] { declared_.DeclareNavigation(tokens[1].text, mode); });
    } else if (keyword == "feature-layout") {
      ExpectCount(tokens, 3, "feature-layout NAME LETTER");
      if (tokens[2].text.size() != 1) {
        Fail("the class letter " + Quote(tokens[2].text) + " is not one character");
      }
      Declare([&] { declared_.DeclareLayout(tokens[1].text, tokens[2].text[0]); });
      // Opened after the declaration was accepted; the "field" lines below then belong to this
      // layout.
      openLayout_ = tokens[1].text;
    } else if (keyword == "set") {
      if (tokens.size() < 3 || tokens[2].text != "=" || tokens[2].quoted) {
        Fail("expected \"set NAME = WORD...\"");
      }
      Declare([&] { declared_.DeclareSet(tokens[1].text); });
      setPlaces_.emplace_back(tokens[1].text, here_);
      openSet_ = tokens[1].text;
      setPlace_ = here_;
      // Words may start on the head line, after "=", and go on in indented lines; both end up in
      // the same list.
      ReadSetMembers(tokens, 3);
    } else {
      return false;
    }
    return true;
  }

  void ReadSetMembers(const std::vector<Token>& tokens, size_t from) {
    for (size_t i = from; i < tokens.size(); ++i) {
      if (tokens[i].text == ";" && !tokens[i].quoted) Fail("a word set lists words; quote \";\"");
      // Members are kept in code page 1252 because FinishTree copies them straight into the texts
      // of the tree rules.
      const std::string member = ToCodePage1252(tokens[i].text);
      if (member.empty() || member.find('\0') != std::string::npos) {
        Fail("a word of a set is empty or holds a zero byte");
      }
      Declare([&] { declared_.AddSetMember(*openSet_, member); });
    }
  }

  void ReadField(const std::vector<Token>& tokens) {
    if (tokens.size() != 3 || tokens[0].text != "field") {
      Fail("expected \"field NAME POSITION\" in feature layout " + Quote(*openLayout_));
    }
    const auto position = ReadNumber(tokens[2], 0xFF, "position");
    Declare([&] { declared_.DeclareField(*openLayout_, tokens[1].text, position); });
  }

  void FinishDeclaration() {
    // Tested at closing time, since the words may all stand on indented lines. FinishTree relies
    // on this: it starts with word 0 of each set without asking whether there is one.
    if (openSet_ && declared_.FindSet(*openSet_)->empty()) {
      FailAt(setPlace_, "word set " + Quote(*openSet_) + " lists no words");
    }
    openSet_.reset();
    openLayout_.reset();
  }

  // ---- tree rules ----

  void ReadTreeHead(const std::vector<Token>& tokens) {
    constexpr const char* kForm =
        "expected \"tree main|first [politeness N...] [bottom-up] [singular] [plural] "
        "[line N]\"";
    if (tokens.size() < 2 || (tokens[1].text != "main" && tokens[1].text != "first")) Fail(kForm);
    TreeRuleDraft draft;
    draft.first = tokens[1].text == "first";
    for (size_t i = 2; i < tokens.size(); ++i) {
      const std::string& word = tokens[i].text;
      if (word == "politeness") {
        if (i + 1 >= tokens.size()) Fail(kForm);
        // Takes numbers as long as the next word starts with a digit: "politeness 0 2 plural" sets
        // bits 0 and 2, which gives 5, and leaves "plural" for the outer loop.
        while (i + 1 < tokens.size() && !tokens[i + 1].text.empty() &&
               std::isdigit(static_cast<unsigned char>(tokens[i + 1].text[0]))) {
          draft.maskA |= static_cast<uint8_t>(1u << ReadNumber(tokens[++i], 5, "politeness"));
        }
      } else if (word == "bottom-up") {
        draft.maskA |= TreeRule::kBottomUp;
      } else if (word == "singular") {
        draft.maskB |= 1;
      } else if (word == "plural") {
        draft.maskB |= 2;
      } else if (word == "line" && i + 1 < tokens.size()) {
        draft.grammarLine = static_cast<uint16_t>(ReadNumber(tokens[++i], 0xFFFF, "grammar line"));
      } else {
        Fail("unknown tree-rule field " + Quote(word));
      }
    }
    draft.place = here_;
    tree_ = std::move(draft);
    treePlace_ = here_;
  }

  // A kind by its declared name or its number.
  uint8_t ReadKind(const Token& token, bool action, const GrammarNames::KindName** named) const {
    *named = nullptr;
    const std::string& text = token.text;
    // Quoted text, empty text and anything that starts with a digit are read as a number, so a
    // name in quotes is not looked up.
    if (token.quoted || text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
      return ReadKindNumber(token, action);
    }
    *named = declared_.FindKind(action, text);
    // Names are resolved while the line is read, so a declaration has to come before the first
    // rule that uses it.
    if (*named == nullptr) {
      const std::string what = action ? "action" : "condition";
      Fail("unknown " + what + " " + Quote(text) + " (no \"" + what + " " + text +
           " KIND\" declares it)" + DidYouMean(text, declared_.KindNames(action)));
    }
    return (*named)->kind;
  }

  // Both declarations and rules come through here, so one pair of lists decides which kinds a
  // grammar can use.
  uint8_t ReadKindNumber(const Token& token, bool action) const {
    const auto kind = ReadNumber(token, 0xFF, action ? "action kind" : "condition kind");
    const auto& kinds = action ? std::begin(kActionKinds) : std::begin(kConditionKinds);
    const auto& end = action ? std::end(kActionKinds) : std::end(kConditionKinds);
    if (std::find(kinds, end, kind) == end) {
      Fail(std::string(action ? "action" : "condition") + " kind " + Quote(token.text) +
           " is not one the tree rules know");
    }
    return static_cast<uint8_t>(kind);
  }

  void ReadTreePart(const std::vector<Token>& tokens) {
    TreeRuleDraft& draft = *tree_;
    const std::string& what = tokens[0].text;
    if (what == "term") {
      TreeTermDraft term;
      for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& word = tokens[i].text;
        if (word == "gap") {
          term.linkMode = 1;
        } else if (word == "repeat") {
          term.linkMode = 2;
        } else if (word == "overlap-previous") {
          term.overlapMode = 1;
        } else if (word == "overlap-next") {
          term.overlapMode = 2;
        } else {
          Fail("unknown term mode " + Quote(word) +
               DidYouMean(word, {"gap", "repeat", "overlap-previous", "overlap-next"}));
        }
      }
      if (draft.terms.size() >= 0xFF) Fail("a tree rule has more than 255 terms");
      draft.terms.push_back(std::move(term));
      return;
    }
    if (what != "if" && what != "do") {
      Fail("unknown tree-rule part " + Quote(what) + DidYouMean(what, {"term", "if", "do"}));
    }
    // Items go to the last term read, so there has to be one.
    if (draft.terms.empty()) Fail("\"" + what + "\" comes before the rule's first term");
    if (tokens.size() < 2) Fail("expected \"" + what + " KIND TEXT ...\"");
    TreeItemDraft item;
    item.action = what == "do";
    item.line = here_.line;
    const GrammarNames::KindName* named = nullptr;
    item.kind = ReadKind(tokens[1], item.action, &named);
    // Quoting an option word makes it plain text, which is how a rule can test for a text that
    // looks like an option.
    const auto isOption = [&](size_t at) {
      return at < tokens.size() && !tokens[at].quoted && IsTreeItemOption(tokens[at].text);
    };
    size_t i = 2;
    // The text of an item comes from the first of four sources that fits: named feature words, a
    // word set after "in", the next word as written, or the default text of the kind's name. The
    // order matters, since the plain form would accept nearly any word.
    if (item.kind == kFeatureKind && i < tokens.size() && !tokens[i].quoted &&
        declared_.IsFeatureWord(tokens[i].text, true)) {
      std::vector<std::string> words;
      // The first word may be a layout name. After that the flag is false, and the loop ends at
      // the first word that does not continue the pattern, which is then read as an option.
      for (; i < tokens.size() && !tokens[i].quoted &&
             declared_.IsFeatureWord(tokens[i].text, words.empty());
           ++i) {
        words.push_back(tokens[i].text);
      }
      Declare([&] { item.text = declared_.FeaturePattern(words); });
    } else if (!item.action && i + 1 < tokens.size() && !tokens[i].quoted &&
               tokens[i].text == "in" && !isOption(i + 1)) {
      // Checked now, while the line is known. The words are filled in by FinishTree, so the item's
      // text stays empty until then.
      if (declared_.FindSet(tokens[i + 1].text) == nullptr) {
        std::vector<std::string_view> sets(declared_.SetNames().begin(),
                                           declared_.SetNames().end());
        Fail("unknown word set " + Quote(tokens[i + 1].text) +
             DidYouMean(tokens[i + 1].text, sets));
      }
      item.setName = tokens[i + 1].text;
      i += 2;
    } else if (i < tokens.size() && !(named && named->defaultText && isOption(i))) {
      // An option word is left alone here if the kind's name has a default text, so that default
      // can be used. Without a default the word is the text, even if it reads like an option.
      item.text = ToCodePage1252(tokens[i].text);
      ++i;
    } else if (named && named->defaultText) {
      item.text = *named->defaultText;
    } else {
      Fail("expected \"" + what + " KIND TEXT ...\"");
    }
    if (item.text.find('\0') != std::string::npos) Fail("the text holds a zero byte");
    // Actions of these kinds take "second" and no "param"; conditions with the same numbers still
    // take "param".
    const bool second = item.kind == 12 || item.kind == 19 || item.kind == 27;
    for (; i < tokens.size(); ++i) {
      const std::string& word = tokens[i].text;
      const bool hasValue = i + 1 < tokens.size();
      // An option that needs a value falls through to the fault at the end when the line stops
      // right after it.
      if (word == "param" && hasValue && !(item.action && second)) {
        item.parameter = static_cast<uint32_t>(ReadNumber(tokens[++i], 0xFFFFFFFF, "parameter"));
      } else if (item.action && word == "second" && hasValue && second) {
        item.secondText = ToCodePage1252(tokens[++i].text);
        if (item.secondText.find('\0') != std::string::npos) Fail("the text holds a zero byte");
      } else if (item.action && word == "after") {
        item.insert |= TreeRuleItem::kInsertAfter;
      } else if (item.action && word == "before") {
        item.insert |= TreeRuleItem::kInsertBefore;
      } else if (item.action && word == "nav" && i + 2 < tokens.size()) {
        const auto mode = ReadNavigationMode(tokens[++i]);
        const std::string& text = tokens[++i].text;
        int count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            count < -32 || count > 31) {
          Fail("navigation count " + Quote(text) + " is not a whole number from -32 to 31");
        }
        // The count is kept as six bits in two's complement above the mode: mode 3 with count 2
        // gives 8 | 3 = 11, and mode 1 with count -1 gives 0xFC | 1 = 0xFD. This is why it must
        // lie between -32 and 31.
        item.navigation = static_cast<uint8_t>(mode | ((static_cast<unsigned>(count) & 0x3F) << 2));
      } else {
        Fail("unknown " + std::string(item.action ? "action" : "condition") + " field " +
             Quote(word));
      }
    }
    if (draft.terms.back().items.size() >= 0xFF) Fail("a tree-rule term has more than 255 items");
    draft.terms.back().items.push_back(std::move(item));
  }

  // A navigation mode by its declared name or its number.
  unsigned long ReadNavigationMode(const Token& token) const {
    // The same split as in ReadKind: a word that starts with a digit and quoted text are numbers,
    // the rest are declared names.
    if (!token.quoted && !token.text.empty() &&
        !std::isdigit(static_cast<unsigned char>(token.text[0]))) {
      const auto mode = declared_.FindNavigation(token.text);
      if (!mode) {
        Fail("unknown navigation " + Quote(token.text) +
             DidYouMean(token.text, declared_.NavigationNames()));
      }
      return *mode;
    }
    return ReadNumber(token, 3, "navigation mode");
  }

  // A rule that tests words of sets stands for one rule per choice of words: the first set's
  // words change slowest, and a set tested twice takes the same word in both places.
  void FinishTree() {
    if (!tree_) return;
    if (tree_->terms.empty()) FailAt(treePlace_, "the tree rule has no terms");
    // The pointers lead into the declared sets and stay valid, because nothing is declared while
    // the copies are made.
    std::vector<const std::vector<std::string>*> sets;
    std::vector<std::string> setNames;
    for (const TreeTermDraft& term : tree_->terms) {
      for (const TreeItemDraft& item : term.items) {
        // A set is listed once however many items test it. That is what gives those items the same
        // word in each copy.
        if (item.setName.empty() ||
            std::find(setNames.begin(), setNames.end(), item.setName) != setNames.end()) {
          continue;
        }
        setNames.push_back(item.setName);
        usedSets_.insert(item.setName);
        sets.push_back(declared_.FindSet(item.setName));
      }
    }
    // Starts at 1, so a rule without sets passes through the loop below exactly once. The limit is
    // tested after each factor, which keeps the product small enough not to overflow.
    size_t copies = 1;
    for (const auto* members : sets) {
      copies *= members->size();
      if (setCopies_ + copies > kMaxSetCopies) {
        FailAt(treePlace_, "word sets make more than " + std::to_string(kMaxSetCopies) +
                               " tree rules in all at this rule");
      }
    }
    // Rules without sets do not count towards the limit.
    if (!sets.empty()) setCopies_ += copies;
    std::vector<size_t> choice(sets.size(), 0);
    // With the sets {a, b} and {x, y, z} there are 6 copies, in the order ax, ay, az, bx, by, bz.
    for (size_t copy = 0; copy < copies; ++copy) {
      TreeRuleDraft rule = *tree_;
      for (size_t k = 0; k < sets.size(); ++k) {
        rule.choice +=
            (k == 0 ? "" : " ") + SourceWord(setNames[k] + "=" + ToUtf8((*sets[k])[choice[k]]));
      }
      for (TreeTermDraft& term : rule.terms) {
        for (TreeItemDraft& item : term.items) {
          if (item.setName.empty()) continue;
          // The name is sure to be found, since the first loop listed the set of every item that
          // has one.
          const size_t k = static_cast<size_t>(
              std::find(setNames.begin(), setNames.end(), item.setName) - setNames.begin());
          item.text = (*sets[k])[choice[k]];
          item.setName.clear();
        }
      }
      treeRules_.push_back(std::move(rule));
      // Counts like an odometer, from the last set back: an index that reaches its end returns to
      // 0 and lets the one before it advance.
      for (size_t k = sets.size(); k-- > 0;) {
        if (++choice[k] < sets[k]->size()) break;
        choice[k] = 0;
      }
    }
    tree_.reset();
  }

  // ---- transfer tables ----

  // A symbol of the transfer tables: "-" is 0.
  uint16_t ReadTransferSymbol(const Token& token) {
    // Just the unquoted dash means none; in quotes it is looked up as a symbol name.
    if (token.text == "-" && !token.quoted) return 0;
    return ReadSymbol(token, false).code;
  }

  void ReadSynthesisHead(const std::vector<Token>& tokens) {
    // The statement word and the code, then keys with their values, always make an even count.
    if (tokens.size() < 2 || tokens.size() % 2 != 0) {
      Fail("expected \"synthesis CODE [flag N] [spare6 N] [spare10 N]\"");
    }
    SynthesisDraft draft;
    draft.place = here_;
    draft.code = static_cast<uint16_t>(ReadNumber(tokens[1], 0xFFFE, "transfer code"));
    if (draft.code == 0) Fail("transfer code \"0\" names no synthesis record");
    // Codes are remembered for the whole grammar, since each has room for one record.
    if (!synthesisCodes_.insert(draft.code).second) {
      Fail("transfer code " + Quote(tokens[1].text) + " already has a synthesis record");
    }
    for (size_t i = 2; i < tokens.size(); i += 2) {
      const std::string& key = tokens[i].text;
      if (key == "flag") {
        draft.fields.flag = static_cast<uint16_t>(ReadNumber(tokens[i + 1], 0xFFFF, "flag"));
      } else if (key == "line" || key == "weight") {
        // The record's grammar line and weight are the prior of its transfer code, written once
        // with the rules that have the code.
        Fail("the synthesis record takes its " + key +
             " from the \"prior\" of the rules with transfer code " + std::to_string(draft.code) +
             "; write it there");
      } else if (key == "spare6") {
        draft.fields.spare6 = static_cast<uint16_t>(ReadNumber(tokens[i + 1], 0xFFFF, "spare6"));
      } else if (key == "spare10") {
        draft.fields.spare10 =
            static_cast<uint16_t>(ReadNumber(tokens[i + 1], 0xFFFF, "spare10"));
      } else {
        Fail("unknown synthesis field " + Quote(key));
      }
    }
    synthesis_ = std::move(draft);
  }

  void ReadSynthesisPart(const std::vector<Token>& tokens) {
    SynthesisDraft& draft = *synthesis_;
    const std::string& what = tokens[0].text;
    if (what == "term") {
      if (tokens.size() != 4 && tokens.size() != 6) {
        Fail("expected \"term SYMBOL CLASS NESTING [spare N]\"");
      }
      SynthesisTerm term;
      term.symbol = ReadTransferSymbol(tokens[1]);
      const auto termClass = ReadNumber(tokens[2], 0xFF, "term class");
      if (termClass != 21 && termClass != 22) {
        Fail("term class " + Quote(tokens[2].text) + " is not 21 or 22");
      }
      term.termClass = static_cast<uint8_t>(termClass);
      term.nesting = static_cast<uint8_t>(ReadNumber(tokens[3], 0xFF, "nesting"));
      if (tokens.size() == 6) {
        if (tokens[4].text != "spare") Fail("expected \"term SYMBOL CLASS NESTING [spare N]\"");
        term.spare = static_cast<uint16_t>(ReadNumber(tokens[5], 0xFFFF, "spare"));
      }
      if (draft.pendingTerms.size() >= 0xFF) Fail("an element has more than 255 terms");
      draft.pendingTerms.push_back(term);
      // Terms are counted over all records together, and so are the elements and pairs below.
      if (++synthesisTermCount_ > 0xFFFF) Fail("more than 65535 synthesis terms");
    } else if (what == "element") {
      if (tokens.size() < 3) Fail("expected \"element SYMBOL CLASS [gender] [person] [number]\"");
      TransferTablesBuilder::Element element;
      element.symbol = ReadTransferSymbol(tokens[1]);
      const auto elementClass = ReadNumber(tokens[2], 0xFF, "element class");
      // Class 0 is the record's last element, which carries the trailing terms.
      if (elementClass != 0 &&
          (elementClass < kElementChildFirst || elementClass > kElementMarkerLast)) {
        Fail("element class " + Quote(tokens[2].text) + " is not 0 or from 21 to 29");
      }
      element.elementClass = static_cast<uint8_t>(elementClass);
      for (size_t i = 3; i < tokens.size(); ++i) {
        const std::string& bit = tokens[i].text;
        // The three words are bits that add up: "gender number" gives 1 | 4 = 5.
        const uint8_t value = bit == "gender" ? 1 : bit == "person" ? 2 : bit == "number" ? 4 : 0;
        if (value == 0) Fail("unknown agreement " + Quote(bit));
        element.agreementBits |= value;
      }
      element.terms = std::move(draft.pendingTerms);
      // A vector that was moved from may hold anything valid, so it is emptied before the next
      // element's terms gather in it.
      draft.pendingTerms.clear();
      if (draft.elements.size() >= 0xFFFF || ++synthesisElementCount_ > 0xFFFF) {
        Fail("more than 65535 synthesis elements");
      }
      draft.elements.push_back(std::move(element));
    } else if (what == "pairs") {
      if (draft.pairsGiven) Fail("the synthesis record already has its pairs");
      draft.pairsGiven = true;
      for (size_t i = 1; i < tokens.size(); ++i) {
        ConversionPair pair;
        if (tokens[i].text == "sep") {
          pair.code = kConversionSeparator;
        } else {
          const std::string& text = tokens[i].text;
          const auto slash = text.find('/');
          if (slash == std::string::npos) Fail("a pair is written CODE/SELECTOR, not " + Quote(text));
          pair.code =
              static_cast<uint16_t>(ReadNumber({text.substr(0, slash), false}, 0xFFFF, "code"));
          // The selector is passed on as unquoted text, so "-" after the slash gives 0. "7/S"
          // becomes code 7 with selector 42, the code of S.
          pair.selector = ReadTransferSymbol({text.substr(slash + 1), false});
        }
        if (++pairCount_ > 0xFFFF) Fail("more than 65535 conversion pairs");
        draft.pairs.push_back(pair);
      }
    } else {
      Fail("unknown synthesis part " + Quote(what));
    }
  }

  void FinishSynthesis() {
    if (!synthesis_) return;
    if (!synthesis_->pendingTerms.empty()) {
      FailAt(synthesis_->place, "the synthesis record of transfer code " +
                                    std::to_string(synthesis_->code) +
                                    " ends with terms that no element follows");
    }
    synthesisDrafts_.push_back(std::move(*synthesis_));
    synthesis_.reset();
  }

  void ReadConversion(const std::vector<Token>& tokens) {
    constexpr const char* kForm =
        "conversion CODE terms N [extra N] [push N] [embed N] [top-minus-one N] "
        "[literal \\\"TEXT\\\"] [select S...]";
    if (tokens.size() < 4 || tokens[2].text != "terms") Fail(std::string("expected \"") + kForm + "\"");
    ConversionDefinition d;
    d.code = static_cast<uint16_t>(ReadNumber(tokens[1], 0xFFFE, "conversion code"));
    d.dataTerms = static_cast<uint16_t>(ReadNumber(tokens[3], 0xFFFF, "data terms"));
    size_t i = 4;
    // Steps from key to key, so a literal whose text is "select" is a value here and not taken for
    // the keyword.
    for (; i < tokens.size() && tokens[i].text != "select"; i += 2) {
      if (i + 1 >= tokens.size()) Fail(std::string("expected \"") + kForm + "\"");
      const std::string& key = tokens[i].text;
      const Token& value = tokens[i + 1];
      if (key == "extra") {
        d.extraAllowed = static_cast<uint8_t>(ReadNumber(value, 0xFF, "extra"));
      } else if (key == "push") {
        d.pushDown = static_cast<uint8_t>(ReadNumber(value, 0xFF, "push"));
      } else if (key == "embed") {
        const std::string& text = value.text;
        int embed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), embed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            embed < -32768 || embed > 32767) {
          Fail("embed " + Quote(text) + " is not a whole number from -32768 to 32767");
        }
        d.embedding = static_cast<int16_t>(embed);
      } else if (key == "top-minus-one") {
        d.topLevelMinusOne = static_cast<uint16_t>(ReadNumber(value, 0xFFFF, "top-minus-one"));
      } else if (key == "literal") {
        const std::string literal = ToCodePage1252(value.text);
        if (literal.size() >= ConversionDefinition::kLiteralSize) {
          Fail("literal " + Quote(value.text) + " is longer than 25 bytes");
        }
        if (literal.find('\0') != std::string::npos) Fail("literal holds a zero byte");
        d.literal = literal;
      } else {
        Fail("unknown conversion field " + Quote(key));
      }
    }
    // The index stands on "select", or at the end of the line if there is none; the extra step
    // then keeps the loop from running at all.
    for (++i; i < tokens.size(); ++i) {
      if (d.selectors.size() >= ConversionDefinition::kMaxSelectors) {
        Fail("conversion " + Quote(tokens[1].text) + " has more than 20 selectors");
      }
      if (tokens[i].text == "new") {
        d.selectors.push_back(kConversionNewNode);
        continue;
      }
      const auto selector = ReadNumber(tokens[i], 0xFFFE, "selector");
      // Data terms count from 1, and their number was given at the start of the statement, so each
      // selector can be checked as it is read.
      if (selector == 0 || selector > d.dataTerms) {
        Fail("selector " + Quote(tokens[i].text) + " names no data term from 1 to " +
             std::to_string(d.dataTerms));
      }
      d.selectors.push_back(static_cast<uint16_t>(selector));
    }
    definitions_.push_back(std::move(d));
  }

  bool HasTransferStatements() const {
    return !treeRules_.empty() || !synthesisDrafts_.empty() || !definitions_.empty();
  }

  TransferTables BuildTransferTables() {
    TransferTablesBuilder tables;
    for (const TreeRuleDraft& rule : treeRules_) {
      // The table is chosen anew for each rule, so the source may mix rules of both tables; within
      // a table their source order is kept.
      if (rule.first) {
        tables.FirstTable();
      } else {
        tables.MainTable();
      }
      tables.Rule(rule.maskA, rule.maskB, rule.grammarLine);
      for (const TreeTermDraft& term : rule.terms) {
        tables.Term(term.linkMode, term.overlapMode);
        for (const TreeItemDraft& item : term.items) {
          if (item.action) {
            tables.Action(item.kind, item.text, item.secondText, item.parameter, item.insert,
                          item.navigation);
          } else {
            tables.Condition(item.kind, item.text, item.parameter);
          }
        }
      }
    }
    for (SynthesisDraft& draft : synthesisDrafts_) {
      // Takes the elements and pairs out of the draft, and the definitions are moved as well, so
      // this function can run once per compile. The code and the plain fields are still needed
      // below.
      tables.Synthesis(draft.code, std::move(draft.elements), std::move(draft.pairs));
    }
    for (ConversionDefinition& d : definitions_) tables.Definition(std::move(d));
    TransferTables built = tables.Build();
    for (const SynthesisDraft& draft : synthesisDrafts_) {
      SynthesisRule& rule = built.synthesisRules.at(draft.code);
      rule.flag = draft.fields.flag;
      rule.spare6 = draft.fields.spare6;
      rule.spare10 = draft.fields.spare10;
    }
    // Every transfer code's prior also sits in its synthesis record, where the record layout
    // keeps it: the table reaches the last code with a prior, and the two copies always agree.
    const std::vector<RuleProbability>& priors = priorTable_;
    // The table grows to reach the last prior but is not cut. Codes below that without a prior get
    // a default one, and records past it keep what the tables builder gave them.
    if (built.synthesisRules.size() < priors.size()) built.synthesisRules.resize(priors.size());
    for (size_t code = 0; code < priors.size(); ++code) {
      built.synthesisRules[code].grammarLine = priors[code].grammarLine;
      built.synthesisRules[code].weight = priors[code].logProbability;
    }
    return built;
  }

  // ---- the grammar as a whole ----

  // Each tree rule's file (relative to the main file's folder) and line, in table order.
  GrammarLineMap LineMap() const {
    const auto slash = mainFile_.find_last_of('/');
    const size_t folder = slash == std::string::npos ? 0 : slash + 1;
    GrammarLineMap map;
    std::map<std::string, uint32_t> files;
    for (const TreeRuleDraft& rule : treeRules_) {
      // The number offered is the size of the list before the file is added, so the first file is
      // 0. For a file already known, emplace returns the number it has.
      const auto [found, added] =
          files.emplace(rule.place.file, static_cast<uint32_t>(map.files.size()));
      if (added) map.files.push_back(rule.place.file.substr(std::min(folder, rule.place.file.size())));
      GrammarLineMap::Place place{found->second, static_cast<uint32_t>(rule.place.line), rule.choice};
      (rule.first ? map.firstRules : map.mainRules).push_back(std::move(place));
    }
    return map;
  }

  void FinishRule() {
    if (!rule_) return;
    RuleDraft& rule = *rule_;
    for (const FeatureInstruction& instruction : rule.instructions) {
      instruction.AppendWords(rule.spec.operations);
    }
    if (rule.spec.operations.size() > 0xFFFF) {
      FailAt(rule.opsPlace, "the feature program has more than 65535 words");
    }
    // Each program is rounded up to units of 4 words: 5 words take 2 units, and a rule without a
    // program takes none.
    operationUnits_ += (rule.spec.operations.size() + 3) / 4;
    if (operationUnits_ >= 0x10000) {
      FailAt(rule.place, "the operation area passes 65536 units at this rule");
    }
    if (rules_.size() + 1 >= 0x10000) FailAt(rule.place, "more than 65535 rules");
    rules_.push_back(std::move(rule));
    rule_.reset();
  }

  void CheckRules() const {
    for (const RuleDraft& rule : rules_) {
      const bool unary = rule.spec.right.empty();
      if (unary && rule.left.code >= GrammarTables::kFirstAnonymousSymbol) {
        FailAt(rule.place, "a unary rule cannot start from the anonymous symbol " +
                               Quote(rule.left.text) + " (the parser never closes over it)");
      }
      // "dialog" may have been written before "transfer" in the rule, so this waits until the
      // whole rule is known.
      if ((rule.spec.flags & 0x80) != 0 && rule.spec.transferCode == 0) {
        FailAt(rule.place,
               "the rule is scored (\"dialog\") but has no transfer code, which keys its prior");
      }
      // AddPriors keys the priors by transfer code and relies on this check: under code 0 it would
      // lump unrelated rules together.
      if (rule.prior && rule.spec.transferCode == 0) {
        FailAt(rule.priorPlace,
               "the rule is scored (\"prior\") but has no transfer code, which keys its prior");
      }
      for (const FeatureInstruction& instruction : rule.instructions) {
        if (instruction.kind != FeatureInstruction::Kind::Set) continue;
        const auto found = symbolSets_.find(instruction.operand2);
        // The target position picks the set: A, B and C are 0, 1 and 2 in the symbol's list. The
        // lookup waits until now, so a "sets" line may follow the rule.
        const uint16_t set = found == symbolSets_.end() ? 0 : found->second[instruction.target];
        const std::string letter(1, static_cast<char>('A' + instruction.target));
        const char* name = GrammarSymbolName(instruction.operand2);
        const std::string symbol = name ? name : "$" + std::to_string(instruction.operand2);
        if (set == 0 || set == kCodeGroup) {
          FailAt(rule.opsPlace, "\"set " + letter + " " + symbol + "\": " + Quote(symbol) +
                                    " has no feature set with features at position " + letter);
        }
        // The instruction uses this feature and the next one. In a set of 10 features 8 is the
        // highest that passes, as 9 + 1 reaches the count.
        if (instruction.operand1 + 1u >= kEngineFeatureGroups[set].featureCount) {
          FailAt(rule.opsPlace, "\"set\" feature " + std::to_string(instruction.operand1) +
                                    " needs two features from it, beyond the " +
                                    std::to_string(kEngineFeatureGroups[set].featureCount) +
                                    " of set " + Quote(kEngineFeatureGroups[set].name));
        }
      }
    }
    CheckUnaryChains();
  }

  // Unary rules form a graph over encoded symbols; the longest path may hold 49 rules.
  void CheckUnaryChains() const {
    // The key is twice the code plus the variant, so the two variants of a symbol are separate
    // nodes: S is 84 in variant 0 and 85 in variant 1.
    std::map<uint32_t, std::vector<size_t>> from;  // encoded left symbol -> unary rules
    std::map<uint32_t, size_t> incoming;
    for (size_t i = 0; i < rules_.size(); ++i) {
      const RuleDraft& rule = rules_[i];
      if (!rule.spec.right.empty()) continue;
      const uint32_t left = rule.left.code * 2u + rule.left.variant;
      const uint32_t result = rule.result.code * 2u + rule.result.variant;
      from[left].push_back(i);
      ++incoming[result];
      // Adds the left symbol with count 0 unless it is already there. Without this a symbol that
      // no unary rule makes would not be in the map, and the walk would have no place to start.
      incoming.emplace(left, 0);
    }
    // A symbol becomes ready when all unary rules that make it have been followed. Its depth is
    // then final, and each rule is walked once.
    std::vector<uint32_t> ready;
    for (const auto& [node, count] : incoming) {
      if (count == 0) ready.push_back(node);
    }
    std::map<uint32_t, size_t> depth;  // rules in the longest chain that ends at a node
    std::set<uint32_t> done;
    while (!ready.empty()) {
      const uint32_t node = ready.back();
      ready.pop_back();
      done.insert(node);
      const auto edges = from.find(node);
      if (edges == from.end()) continue;
      for (const size_t i : edges->second) {
        const RuleDraft& rule = rules_[i];
        const uint32_t result = rule.result.code * 2u + rule.result.variant;
        const size_t reached = depth[node] + 1;
        // Checked at each step, so the fault names the rule that makes the chain one too long.
        if (reached > kMaxUnaryChain) {
          FailAt(rule.place, "this rule ends a chain of " + std::to_string(reached) +
                                 " unary rules; the parser follows at most 49");
        }
        // A symbol reached by chains of 2 and of 5 rules keeps 5, since the longest chain is what
        // counts.
        depth[result] = std::max(depth[result], reached);
        if (--incoming.at(result) == 0) ready.push_back(result);
      }
    }
    // On a loop each symbol waits for another one of the loop, so its count stays above 0 and it
    // is not done. A rule that makes its own left symbol is caught in the same way.
    for (const RuleDraft& rule : rules_) {
      if (rule.spec.right.empty() && !done.count(rule.left.code * 2u + rule.left.variant)) {
        FailAt(rule.place,
               "unary rules loop through " + Quote(rule.left.text) + ", an endless chain");
      }
    }
  }

  // A sentence that the grammar cannot parse is cut into pieces of the fragment table's symbols;
  // a sentence grammar makes each of them in the variant the table matches, and has the anonymous
  // symbol that links the pieces.
  void CheckFragmentSymbols() const {
    for (const FragmentRow& row : FragmentTable()) {
      const int code = FindGrammarSymbol(row.symbol);
      const bool made = std::any_of(rules_.begin(), rules_.end(), [&](const RuleDraft& rule) {
        // Without the variant flag a rule that makes the symbol in either variant will do.
        return rule.result.code == code && (!row.needsVariantFlag || rule.result.variant == 1);
      });
      if (!made) {
        FailAt(*topPlace_, "the fragment analysis needs " + Quote(row.symbol) +
                               (row.needsVariantFlag ? " variant 1" : "") +
                               ", which no rule makes");
      }
    }
    if (anonymousSeen_.empty()) {
      FailAt(*topPlace_, "the fragment analysis links its pieces with the anonymous symbol " +
                             std::to_string(kFragmentChainLink) +
                             ", but the grammar has no anonymous symbol");
    }
  }

  // The fragment analysis makes its chain, piece and raw-words nodes itself: a rule that made or
  // joined them would mix a parse with a fragment chain.
  void CheckForestSymbols() const {
    for (const std::string_view name : {kFragmentChainTop, kFragmentPiece, kFragmentRawWords}) {
      const int code = FindGrammarSymbol(name);
      for (const RuleDraft& rule : rules_) {
        // The right symbol is looked at for binary rules alone: in a unary rule its code is 0 by
        // default and could be mistaken for the symbol with that code.
        const bool part =
            rule.left.code == code || (!rule.spec.right.empty() && rule.right.code == code);
        if (rule.result.code == code || part) {
          FailAt(rule.place,
                 Quote(name) + " belongs to the fragment analysis; no rule may make or join it");
        }
      }
    }
  }

  // Rules that share a transfer code share its prior; the dialog records key on a prior's line.
  void AddPriors() {
    std::map<uint16_t, const RuleDraft*> byTransfer;
    std::set<uint16_t> lines;
    for (const RuleDraft& rule : rules_) {
      if (!rule.prior) continue;
      // The first rule with a code sets the prior, and later ones must repeat the same weight and
      // line or leave the prior out. The pointers stay valid because rules_ does not grow any
      // more.
      const auto [found, added] = byTransfer.emplace(rule.spec.transferCode, &rule);
      const RuleProbability& first = *found->second->prior;
      if (!added && (first.grammarLine != rule.prior->grammarLine ||
                     first.logProbability != rule.prior->logProbability)) {
        FailAt(rule.priorPlace, "transfer code " + std::to_string(rule.spec.transferCode) +
                                    " already has prior " +
                                    std::to_string(first.logProbability) + " line " +
                                    std::to_string(first.grammarLine) + " at " +
                                    found->second->priorPlace.file + ":" +
                                    std::to_string(found->second->priorPlace.line));
      }
      lines.insert(rule.prior->grammarLine);
    }
    // Each code is registered once, in ascending order, however many rules repeat its prior.
    for (const auto& [transfer, rule] : byTransfer) {
      builder_.SetRuleProbability(transfer, rule->prior->grammarLine, rule->prior->logProbability);
      // Growing the table fills the codes in between with default priors. BuildTransferTables
      // copies the result into the synthesis records.
      if (priorTable_.size() <= transfer) priorTable_.resize(size_t{transfer} + 1);
      priorTable_[transfer] = *rule->prior;
    }
    for (const DialogDraft& record : dialog_) {
      // A dialog record finds its rules by this line number, so one that no prior names would have
      // nothing to belong to.
      if (!lines.count(record.grammarLine)) {
        FailAt(record.place, "no rule prior has grammar line " + Quote(std::to_string(record.grammarLine)));
      }
      builder_.AddDialogRecord(record.grammarLine, record.logProbability);
    }
  }

  std::unique_ptr<const GrammarTables> Finish() {
    // The order matters: CheckRules refuses priors without a transfer code before AddPriors keys
    // them, and AddPriors fills the prior table before the transfer tables are built from it.
    CheckRules();
    if (topPlace_) {
      const bool made = std::any_of(rules_.begin(), rules_.end(), [](const RuleDraft& rule) {
        return rule.result.code == kTopSymbol && rule.result.variant == 0;
      });
      if (!made) FailAt(*topPlace_, "no rule makes the top symbol \"S\" variant 0");
      CheckFragmentSymbols();
    }
    CheckForestSymbols();
    AddPriors();
    // Rules reach the builder after all rule checks, in source order.
    for (RuleDraft& rule : rules_) builder_.AddRule(rule.spec);
    try {
      // A grammar without tree rules, synthesis records and conversions gets no transfer tables;
      // its priors are then kept by the builder alone.
      if (HasTransferStatements()) {
        TransferTables tables = BuildTransferTables();
        CheckTransferTables(tables);
        builder_.SetTransferTables(std::move(tables));
      }
      GrammarContents contents = builder_.Contents();
      if (contents.rightLists.size() > 0xFFFF) {
        throw GrammarLoadError("the right-symbol lists need more than 65535 entries");
      }
      return GrammarTables::Create(std::move(contents));
    } catch (const GrammarLoadError& e) {
      throw GrammarSourceError(mainFile_, 0, e.what());
    }
  }

  const GrammarSourceLoader& loader_;
  GrammarBuilder builder_;
  std::string mainFile_;
  Place here_;
  // The stack of files being read, outermost first; it serves both the loop check and the depth
  // limit.
  std::vector<std::string> openFiles_;
  std::optional<RuleDraft> rule_;
  std::vector<RuleDraft> rules_;
  // Empty for a grammar without a "top" line, which is then spared the top and fragment checks.
  std::optional<Place> topPlace_;
  std::set<std::string> anonymousSeen_;
  std::map<std::string, uint16_t> names_;
  std::map<std::string, uint16_t> values_;
  // The first granule that is still free. It starts at 1, as granule 0 cannot name a value: 0
  // means none in a rule.
  size_t valueGranules_ = 1;
  std::map<uint16_t, SymbolFeatureGroups> symbolSets_;
  std::set<std::pair<uint16_t, uint16_t>> positions_;
  std::map<size_t, size_t> classSizes_;
  size_t operationUnits_ = 1;  // unit 0 holds the empty list
  std::vector<DialogDraft> dialog_;
  std::vector<RuleProbability> priorTable_;  // by transfer code, as the builder keeps it
  bool semanticClasses_ = false;
  std::optional<SynthesisDraft> synthesis_;
  std::vector<SynthesisDraft> synthesisDrafts_;
  std::set<uint16_t> synthesisCodes_;
  size_t synthesisTermCount_ = 0;
  size_t synthesisElementCount_ = 0;
  size_t pairCount_ = 0;
  std::vector<ConversionDefinition> definitions_;
  std::optional<TreeRuleDraft> tree_;
  Place treePlace_;
  std::vector<TreeRuleDraft> treeRules_;
  GrammarCompileNotes* notes_ = nullptr;
  GrammarNames declared_;  // names of kinds, navigation, feature fields and word sets
  bool namesOnly_ = false;
  std::optional<std::string> openSet_;
  Place setPlace_;
  std::vector<std::pair<std::string, Place>> setPlaces_;  // in the order declared
  std::set<std::string> usedSets_;
  std::optional<std::string> openLayout_;
  size_t setCopies_ = 0;
};

}  // namespace

// The loader reads files from disk by the joined name it is given. It reports each failure as an
// empty optional, which ReadInclude turns into a fault of the include line.
GrammarSourceLoader GrammarSourceFiles() {
  return [](const std::string& name) -> std::optional<std::string> {
    std::error_code error;
    // A folder can be opened like a file on some systems, so just regular files pass. The form
    // with an error code answers false on a failure instead of throwing.
    if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit of the string stream, because nothing was written to it. The
    // test below asks the input stream instead, so an empty file still counts as read.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
  };
}

// The file argument is not opened: it names the text in faults and gives the folder for includes.
// A fault leaves this function as a GrammarSourceError, and the notes may be null.
std::unique_ptr<const GrammarTables> CompileGrammarSource(std::string_view file,
                                                          std::string_view text,
                                                          const GrammarSourceLoader& loader,
                                                          GrammarCompileNotes* notes) {
  return SourceCompiler(loader).Run(file, text, notes);
}

// Rules are not checked, so names can be had from a source whose rules have faults, as long as its
// lines split into tokens and its includes can be read.
GrammarNames ReadGrammarNames(std::string_view file, std::string_view text,
                              const GrammarSourceLoader& loader) {
  return SourceCompiler(loader).RunNames(file, text);
}

std::vector<uint8_t> CompileGrammarSourceToImage(std::string_view file, std::string_view text,
                                                 const GrammarSourceLoader& loader,
                                                 GrammarCompileNotes* notes) {
  std::vector<uint8_t> image = WriteGrammarImage(*CompileGrammarSource(file, text, loader, notes));
  // Computed from the finished image, so the line map can be matched to the image it was made
  // with. The rest of the notes was filled by the compile above.
  if (notes != nullptr) notes->lineMap.imageDigest = GrammarImageDigest(image);
  return image;
}
