#include "translator/transfer/TreeRuleCandidates.h"

#include <algorithm>

#include "translator/transfer/NodeAloneTests.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeWalk.h"

TreeRuleCandidates::TreeRuleCandidates(ParseNode* root, const TreeRuleIndex& index,
                                       NodeHeadwords& headwords)
    : root_(root), index_(index), headwords_(headwords), lists_(index.OpeningCount()) {}

namespace {

// Lists past this many nodes in all are dropped and worked out again as asked for.
constexpr size_t kMaxListedNodes = size_t{1} << 16;

// Marks, by rule, the rules keyed by a headword or text that no node has: every keyed rule but
// those that rulesWith lists for the keys present (sorted, so each is looked up once).
template <typename RulesWith>
void MarkMissing(const std::vector<std::string_view>& keys, const std::vector<uint8_t>& keyed,
                 std::vector<uint8_t>& missing, RulesWith rulesWith) {
  missing = keyed;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && keys[i] == keys[i - 1]) continue;
    if (const std::vector<uint32_t>* rules = rulesWith(keys[i])) {
      for (const uint32_t r : *rules) missing[r] = 0;
    }
  }
}

}  // namespace

void TreeRuleCandidates::TreeChanged(uint8_t fields) {
  if (fields == 0) return;
  ++stamp_;
  if ((fields & kTreeShape) != 0) fields = kEveryNodeField;
  for (size_t f = 0; f < kFieldCount; ++f) {
    if ((fields & (1u << f)) != 0) changed_[f] = stamp_;
  }
  // Every list is out of date: their room may be used again.
  if ((fields & kTreeShape) != 0) passing_.clear();
}

std::span<ParseNode* const> TreeRuleCandidates::Passing(size_t opening) {
  if (passing_.size() > kMaxListedNodes) {
    passing_.clear();
    TreeChanged(kEveryNodeField);
  }
  List& list = lists_[opening];
  if (!Current(list.stamp, index_.FieldsReadBy(opening))) {
    // An opening adds one test to its parent's: its nodes are those of the parent's list that
    // pass it.
    const int32_t parent = index_.ParentOf(opening);
    const std::span<ParseNode* const> from =
        parent >= 0 ? Passing(static_cast<size_t>(parent)) : std::span<ParseNode* const>(Nodes());
    const size_t fromStart = parent >= 0 ? lists_[static_cast<size_t>(parent)].start : 0;
    const bool fromPassing = parent >= 0;
    const size_t start = passing_.size();
    const bool bySymbol = index_.IsSymbolOpening(opening);
    const TreeRuleItem& condition = index_.Opening(opening);
    for (size_t i = 0; i < from.size(); ++i) {
      // The parent's list lives in passing_, which may move as it grows.
      ParseNode* node = fromPassing ? passing_[fromStart + i] : from[i];
      if (bySymbol ? index_.SymbolPasses(opening, node->symbol)
                   : NodeAloneHolds(condition, node, headwords_))
        passing_.push_back(node);
    }
    list = {stamp_, static_cast<uint32_t>(start), static_cast<uint32_t>(passing_.size() - start)};
  }
  return {passing_.data() + list.start, list.size};
}

std::span<ParseNode* const> TreeRuleCandidates::WithHeadword(std::string_view headword) {
  if (!Current(headwordsStamp_, kTreeShape)) IndexHeadwords();
  return byHeadword_.Find(headword);
}

bool TreeRuleCandidates::LacksHeadword(size_t rule) {
  if (!Current(headwordsStamp_, kTreeShape)) IndexHeadwords();
  return headwordMissing_[rule] != 0;
}

bool TreeRuleCandidates::LacksText(size_t rule) {
  if (!Current(textsStamp_, kNodeText | kTreeShape)) IndexTexts();
  return textMissing_[rule] != 0;
}

std::span<ParseNode* const> TreeRuleCandidates::WithText(std::string_view text) {
  if (!Current(textsStamp_, kNodeText | kTreeShape)) IndexTexts();
  return byText_.Find(text);
}

void TreeRuleCandidates::IndexTexts() {
  const std::vector<ParseNode*>& nodes = Nodes();
  byText_.work.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]->text) byText_.work.emplace_back(nodes[i]->TextView(), static_cast<uint32_t>(i));
  }
  byText_.Sort(nodes);
  MarkMissing(byText_.keys, index_.TextKeyed(), textMissing_,
              [&](std::string_view text) { return index_.RulesWithText(text); });
  textsStamp_ = stamp_;
}

void TreeRuleCandidates::IndexHeadwords() {
  const std::vector<ParseNode*>& nodes = Nodes();
  byHeadword_.work.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]->sense) byHeadword_.work.emplace_back(headwords_.Of(*nodes[i]), static_cast<uint32_t>(i));
  }
  byHeadword_.Sort(nodes);
  MarkMissing(byHeadword_.keys, index_.HeadwordKeyed(), headwordMissing_,
              [&](std::string_view headword) { return index_.RulesWithHeadword(headword); });
  headwordsStamp_ = stamp_;
}

void TreeRuleCandidates::KeyedNodes::Sort(const std::vector<ParseNode*>& preOrder) {
  // The position breaks ties, so each key's nodes stay in pre-order.
  std::sort(work.begin(), work.end());
  keys.clear();
  nodes.clear();
  for (const auto& [key, position] : work) {
    keys.push_back(key);
    nodes.push_back(preOrder[position]);
  }
}

std::span<ParseNode* const> TreeRuleCandidates::KeyedNodes::Find(std::string_view key) const {
  const auto [first, last] = std::equal_range(keys.begin(), keys.end(), key);
  return {nodes.data() + (first - keys.begin()), static_cast<size_t>(last - first)};
}

const std::vector<ParseNode*>& TreeRuleCandidates::Nodes() {
  if (!Current(nodesStamp_, kTreeShape)) {
    nodes_.clear();
    for (ParseNode* node = root_; node != nullptr; node = NextInPreOrder(node, root_))
      nodes_.push_back(node);
    nodesStamp_ = stamp_;
  }
  return nodes_;
}
