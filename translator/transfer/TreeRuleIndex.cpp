#include "translator/transfer/TreeRuleIndex.h"

#include <unordered_map>

#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

// Only a name condition that comes first is used: a rule whose first term tests anything
// before it keeps every node, so no condition with effects is passed over.
const TreeRuleItem* OpeningNameCondition(const TreeRuleTable& table, const TreeRule& rule) {
  if (rule.termCount == 0 || rule.firstTerm >= table.terms.size()) return nullptr;
  const TreeRuleTerm& term = table.terms[rule.firstTerm];
  for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount && i < table.items.size();
       ++i) {
    const TreeRuleItem& item = table.items[i];
    if (item.IsAction()) continue;
    return item.kind == 1 ? &item : nullptr;
  }
  return nullptr;
}

}  // namespace

TreeRuleIndex::TreeRuleIndex(const TreeRuleTable& table)
    : table_(&table),
      ruleCount_(table.rules.size()),
      termCount_(table.terms.size()),
      itemCount_(table.items.size()),
      rulePatterns_(table.rules.size(), -1) {
  std::unordered_map<std::string, int32_t> known;
  for (size_t r = 0; r < table.rules.size(); ++r) {
    const TreeRuleItem* condition = OpeningNameCondition(table, table.rules[r]);
    if (condition == nullptr || condition->text == "*") continue;
    const auto [at, added] =
        known.emplace(condition->text, static_cast<int32_t>(patterns_.size()));
    if (added) patterns_.push_back(condition->text);
    rulePatterns_[r] = at->second;
  }
  verdicts_ = std::make_unique<std::atomic<uint8_t>[]>(patterns_.size() * kColumns);
}

bool TreeRuleIndex::Covers(const TreeRuleTable& table) const {
  return &table == table_ && table.rules.size() == ruleCount_ &&
         table.terms.size() == termCount_ && table.items.size() == itemCount_;
}

bool TreeRuleIndex::WorkOut(size_t pattern, size_t slot) const {
  const size_t column = slot % kColumns;
  const std::string_view name =
      column == kColumns - 1 ? std::string_view() : ParseNodeSymbolName(static_cast<uint32_t>(column));
  const bool match = MatchNamePattern(patterns_[pattern], name);
  verdicts_[slot].store(match ? kMatch : kNoMatch, std::memory_order_relaxed);
  return match;
}
