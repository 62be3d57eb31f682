#include "translator/transfer/TreeRuleCandidates.h"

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
  const auto found = byHeadword_.find(headword);
  if (found == byHeadword_.end()) return {};
  return found->second;
}

bool TreeRuleCandidates::LacksHeadword(size_t rule) {
  if (!Current(headwordsStamp_, kTreeShape)) IndexHeadwords();
  return headwordMissing_[rule] != 0;
}

std::span<ParseNode* const> TreeRuleCandidates::WithText(std::string_view text) {
  if (!Current(textsStamp_, kNodeText | kTreeShape)) {
    byText_.clear();
    for (ParseNode* node : Nodes()) {
      if (node->text) byText_[node->TextView()].push_back(node);
    }
    textsStamp_ = stamp_;
  }
  const auto found = byText_.find(text);
  if (found == byText_.end()) return {};
  return found->second;
}

void TreeRuleCandidates::IndexHeadwords() {
  byHeadword_.clear();
  for (ParseNode* node : Nodes()) {
    if (node->sense) byHeadword_[headwords_.Of(*node)].push_back(node);
  }
  // Every rule keyed by a headword lacks it, but those of the headwords in the tree.
  headwordMissing_ = index_.HeadwordKeyed();
  for (const auto& [headword, nodes] : byHeadword_) {
    if (const std::vector<uint32_t>* rules = index_.RulesWithHeadword(headword)) {
      for (const uint32_t r : *rules) headwordMissing_[r] = 0;
    }
  }
  headwordsStamp_ = stamp_;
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
