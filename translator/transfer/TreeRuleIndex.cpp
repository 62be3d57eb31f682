#include "translator/transfer/TreeRuleIndex.h"

#include <map>
#include <string>
#include <utility>

#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

bool TestsTheNodeAlone(uint8_t kind) {
  return kind == 1 || kind == 11 || kind == 13 || kind == 14 || kind == 15;
}

// Only a test that comes first is used: a rule whose first term tests anything before it keeps
// every node, so no condition with effects is passed over.
const TreeRuleItem* OpeningCondition(const TreeRuleTable& table, const TreeRule& rule) {
  if (rule.termCount == 0 || rule.firstTerm >= table.terms.size()) return nullptr;
  const TreeRuleTerm& term = table.terms[rule.firstTerm];
  for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount && i < table.items.size();
       ++i) {
    const TreeRuleItem& item = table.items[i];
    if (item.IsAction()) continue;
    if (!TestsTheNodeAlone(item.kind)) return nullptr;
    // Every symbol passes "*".
    return item.kind == 1 && item.text == "*" ? nullptr : &item;
  }
  return nullptr;
}

// A name pattern without wildcards matches only its own text.
bool IsExactPattern(const std::string& pattern) {
  return !pattern.empty() && pattern != "*" &&
         !(pattern.size() > 1 && (pattern.front() == '*' || pattern.back() == '*'));
}

// The exact headword or text that the leading tests of the node alone in the rule's first term
// ask for; every one of them must hold where the term holds.
void FindExactTests(const TreeRuleTable& table, const TreeRule& rule, const std::string** headword,
                    const std::string** text) {
  *headword = nullptr;
  *text = nullptr;
  if (rule.termCount == 0 || rule.firstTerm >= table.terms.size()) return;
  const TreeRuleTerm& term = table.terms[rule.firstTerm];
  for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount && i < table.items.size();
       ++i) {
    const TreeRuleItem& item = table.items[i];
    if (item.IsAction()) continue;
    if (!TestsTheNodeAlone(item.kind)) return;
    if ((item.kind == 14 || item.kind == 15) && *headword == nullptr && IsExactPattern(item.text))
      *headword = &item.text;
    if (item.kind == 13 && *text == nullptr && IsExactPattern(item.text)) *text = &item.text;
  }
}

}  // namespace

TreeRuleIndex::TreeRuleIndex(const TreeRuleTable& table)
    : table_(&table),
      ruleCount_(table.rules.size()),
      termCount_(table.terms.size()),
      itemCount_(table.items.size()),
      ruleOpenings_(table.rules.size(), -1),
      exactHeadwords_(table.rules.size(), nullptr),
      exactTexts_(table.rules.size(), nullptr),
      headwordKeyed_(table.rules.size(), 0) {
  exactSymbols_.reserve(table.items.size());
  std::map<std::string_view, int32_t> patternRows;
  for (const TreeRuleItem& item : table.items) {
    int32_t exact = kNotASymbolTest;
    if (item.kind == 1 && !item.IsAction()) {
      if (IsExactPattern(item.text)) {
        const int code = FindGrammarSymbol(item.text);
        exact = code >= 0 ? code : kNoSymbolMatches;
      } else {
        const auto [at, added] =
            patternRows.emplace(item.text, static_cast<int32_t>(patternRows.size()));
        exact = kFirstPatternRow - at->second;
      }
    }
    exactSymbols_.push_back(exact);
  }
  patternVerdicts_ = std::make_unique<std::atomic<uint8_t>[]>(patternRows.size() * kColumns);
  std::map<std::pair<uint8_t, std::string>, int32_t> known;
  int32_t symbolOpenings = 0;
  for (size_t r = 0; r < table.rules.size(); ++r) {
    FindExactTests(table, table.rules[r], &exactHeadwords_[r], &exactTexts_[r]);
    if (exactHeadwords_[r] != nullptr) {
      headwordKeyed_[r] = 1;
      rulesByHeadword_[*exactHeadwords_[r]].push_back(static_cast<uint32_t>(r));
    }
    const TreeRuleItem* condition = OpeningCondition(table, table.rules[r]);
    if (condition == nullptr) continue;
    const auto [at, added] = known.emplace(std::make_pair(condition->kind, condition->text),
                                           static_cast<int32_t>(openings_.size()));
    if (added) openings_.push_back({condition, condition->kind == 1 ? symbolOpenings++ : -1});
    ruleOpenings_[r] = at->second;
  }
  verdicts_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(symbolOpenings) * kColumns);
}

bool TreeRuleIndex::Covers(const TreeRuleTable& table) const {
  return &table == table_ && table.rules.size() == ruleCount_ &&
         table.terms.size() == termCount_ && table.items.size() == itemCount_;
}

bool TreeRuleIndex::WorkOutPattern(size_t item, size_t slot) const {
  const size_t column = slot % kColumns;
  const std::string_view name =
      column == kColumns - 1 ? std::string_view() : ParseNodeSymbolName(static_cast<uint32_t>(column));
  const bool match = MatchNamePattern(table_->items[item].text, name);
  patternVerdicts_[slot].store(match ? kMatch : kNoMatch, std::memory_order_relaxed);
  return match;
}

bool TreeRuleIndex::WorkOut(size_t opening, size_t slot) const {
  const size_t column = slot % kColumns;
  const std::string_view name =
      column == kColumns - 1 ? std::string_view() : ParseNodeSymbolName(static_cast<uint32_t>(column));
  const bool match = MatchNamePattern(openings_[opening].item->text, name);
  verdicts_[slot].store(match ? kMatch : kNoMatch, std::memory_order_relaxed);
  return match;
}
