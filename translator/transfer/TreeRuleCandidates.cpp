#include "translator/transfer/TreeRuleCandidates.h"

#include <algorithm>

#include "translator/transfer/BeginsAncestor.h"
#include "translator/transfer/NodeAloneTests.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeWalk.h"

TreeRuleCandidates::TreeRuleCandidates(ParseNode* root, const TreeRuleIndex& index,
                                       NodeHeadwords& headwords) {
  Restart(root, index, headwords);
}

void TreeRuleCandidates::Restart(ParseNode* root, const TreeRuleIndex& index,
                                 NodeHeadwords& headwords) {
  root_ = root;
  index_ = &index;
  headwords_ = &headwords;
  if (lists_.size() < index.OpeningCount()) lists_.resize(index.OpeningCount());
  // Every list kept is older than this: out of date for every reader, those of no field too,
  // which then stay current for the whole tree.
  ++stamp_;
  std::fill(std::begin(changed_), std::end(changed_), stamp_);
  shapeStamp_ = stamp_;
  passing_.clear();
  passingPositions_.clear();
  changes_.clear();
  touched_.clear();
}

void TreeRuleCandidates::TreeChanged(uint8_t fields, std::span<ParseNode* const> touched) {
  if (fields == 0) return;
  ++stamp_;
  if ((fields & kTreeShape) != 0) fields = kEveryNodeField;
  for (size_t readers = 1; readers <= kEveryNodeField; ++readers) {
    if ((readers & fields) != 0) changed_[readers] = stamp_;
  }
  if ((fields & kTreeShape) != 0) {
    // Every list is out of date: their room may be used again.
    shapeStamp_ = stamp_;
    passing_.clear();
    passingPositions_.clear();
    changes_.clear();
    touched_.clear();
    return;
  }
  const bool named = !touched.empty() && touched_.size() + touched.size() <= kMaxListedNodes;
  changes_.push_back({stamp_, fields, static_cast<uint32_t>(touched_.size()),
                      named ? static_cast<uint32_t>(touched.size()) : kEverywhere});
  if (named) touched_.insert(touched_.end(), touched.begin(), touched.end());
}

std::span<ParseNode* const> TreeRuleCandidates::WorkOut(size_t opening) {
  if (passing_.size() > kMaxListedNodes) TreeChanged(kEveryNodeField);
  List& list = lists_[opening];
  if (!Current(list.stamp, index_->FieldsReadBy(opening))) {
    // No node passes the parent's tests: none passes this one's, and there is nothing to mend.
    const int32_t parent = index_->ParentOf(opening);
    if (parent >= 0 && Passing(static_cast<size_t>(parent)).empty()) {
      list = {stamp_, 0, 0};
      return {};
    }
    if (!Mend(opening, list)) Rebuild(opening, list);
  }
  return {passing_.data() + list.start, list.size};
}

void TreeRuleCandidates::Rebuild(size_t opening, List& list) {
  // An opening adds one test to its parent's: its nodes are those of the parent's list that
  // pass it.
  // The parent's list is current (Passing saw to it).
  const int32_t parent = index_->ParentOf(opening);
  // Only a chain's first opening looks at every node.
  const std::vector<ParseNode*>* const nodes = parent >= 0 ? nullptr : &Nodes();
  const size_t count = parent >= 0 ? lists_[static_cast<size_t>(parent)].size : nodes->size();
  // The parent's list lives in passing_ too: room for all its nodes is made before it is read,
  // so that it stays where it is.
  const size_t start = passing_.size();
  const auto makeRoom = [&](auto& list) {
    if (list.capacity() < start + count) list.reserve(std::max(start + count, 2 * list.capacity()));
  };
  makeRoom(passing_);
  makeRoom(passingPositions_);
  ParseNode* const* const from =
      parent >= 0 ? passing_.data() + lists_[static_cast<size_t>(parent)].start : nodes->data();
  const uint32_t* const fromPositions =
      parent >= 0 ? passingPositions_.data() + lists_[static_cast<size_t>(parent)].start : nullptr;
  const auto filter = [&](auto&& holds) {
    for (size_t i = 0; i < count; ++i) {
      ParseNode* const node = from[i];
      if (!holds(node)) continue;
      passing_.push_back(node);
      passingPositions_.push_back(fromPositions != nullptr ? fromPositions[i]
                                                          : static_cast<uint32_t>(i));
    }
  };
  if (index_->IsSymbolOpening(opening)) {
    const TreeRuleIndex::OpeningVerdicts verdicts(*index_, opening);
    filter([&](const ParseNode* node) { return verdicts.Passes(node->symbol); });
  } else if (index_->IsBeginningOpening(opening)) {
    const TreeRuleItem& condition = index_->Opening(opening);
    const size_t item = index_->OpeningItem(opening);
    filter([&](const ParseNode* node) {
      return BeginsAncestorNamed(condition.text, node, index_, item);
    });
  } else {
    // The tests most openings hold, each in a loop of its own with its pattern taken apart once;
    // NodeAloneHolds gives the same verdicts.
    const TreeRuleItem& condition = index_->Opening(opening);
    switch (condition.kind) {
      case 11: {
        // Most phrases carry no features: the empty string's verdict is worked out once. Words
        // next to each other seldom share theirs, and most patterns turn a string away at its
        // first characters, sooner than the strings could be compared.
        // A pattern's literal first character turns most strings away by itself.
        const std::string_view pattern = condition.text;
        const bool emptyVerdict = FeaturesMatch(pattern, {});
        const char first = !pattern.empty() && pattern[0] != '*' && pattern[0] != '?' ? pattern[0] : '\0';
        filter([&](const ParseNode* node) {
          if (node->features.empty()) return emptyVerdict;
          if (first != '\0' && node->features[0] != first) return false;
          return FeaturesMatch(pattern, node->features);
        });
        break;
      }
      case 13: {
        const NamePattern pattern(condition.text);
        const bool withoutText = condition.text == "*";
        filter([&](const ParseNode* node) {
          return node->text ? pattern.Matches(node->TextView()) : withoutText;
        });
        break;
      }
      case 14:
      case 15: {
        // Nodes with the same headword often come together: the last one's verdict is kept.
        const NamePattern pattern(condition.text);
        const std::string* tested = nullptr;
        bool verdict = false;
        filter([&](const ParseNode* node) {
          if (!node->sense) return false;
          const std::string& headword = headwords_->Of(*node);
          if (&headword != tested) {
            verdict = pattern.Matches(headword);
            tested = &headword;
          }
          return verdict;
        });
        break;
      }
      default:
        filter([&](const ParseNode* node) { return NodeAloneHolds(condition, node, *headwords_); });
        break;
    }
  }
  list = {stamp_, static_cast<uint32_t>(start), static_cast<uint32_t>(passing_.size() - start)};
}

bool TreeRuleCandidates::Mend(size_t opening, List& list) {
  // Only a list made since the tree last changed its shape, and changes that name their nodes;
  // where a node begins depends on other nodes than the touched ones.
  if (list.stamp < shapeStamp_ || list.stamp == 0 || index_->IsBeginningOpening(opening))
    return false;
  const uint8_t fields = index_->FieldsReadBy(opening);
  const auto later = std::partition_point(changes_.begin(), changes_.end(),
                                          [&](const Change& c) { return c.stamp <= list.stamp; });
  mending_.clear();
  for (auto change = later; change != changes_.end(); ++change) {
    if ((change->fields & fields) == 0) continue;
    if (change->count == kEverywhere) return false;
    for (uint32_t i = change->first; i < change->first + change->count; ++i) {
      const uint32_t position = PositionOf(touched_[i]);
      if (position == kEverywhere) return false;
      mending_.push_back(position);
    }
  }
  std::sort(mending_.begin(), mending_.end());
  mending_.erase(std::unique(mending_.begin(), mending_.end()), mending_.end());
  // Merge the kept nodes with the touched ones that pass now, in pre-order.
  const std::vector<ParseNode*>& nodes = Nodes();
  const size_t start = passing_.size();
  size_t i = list.start;
  const size_t end = list.start + list.size;
  for (const uint32_t position : mending_) {
    for (; i < end && passingPositions_[i] < position; ++i) {
      passing_.push_back(passing_[i]);
      passingPositions_.push_back(passingPositions_[i]);
    }
    if (i < end && passingPositions_[i] == position) ++i;
    if (PassesChain(opening, nodes[position])) {
      passing_.push_back(nodes[position]);
      passingPositions_.push_back(position);
    }
  }
  for (; i < end; ++i) {
    passing_.push_back(passing_[i]);
    passingPositions_.push_back(passingPositions_[i]);
  }
  list = {stamp_, static_cast<uint32_t>(start), static_cast<uint32_t>(passing_.size() - start)};
  return true;
}

bool TreeRuleCandidates::PassesChain(size_t opening, const ParseNode* node) {
  for (int32_t o = static_cast<int32_t>(opening); o >= 0; o = index_->ParentOf(static_cast<size_t>(o))) {
    const size_t at = static_cast<size_t>(o);
    const bool holds =
        index_->IsSymbolOpening(at)      ? index_->SymbolPasses(at, node->symbol)
        : index_->IsBeginningOpening(at) ? BeginsAncestorNamed(index_->Opening(at).text, node,
                                                              index_, index_->OpeningItem(at))
                                        : NodeAloneHolds(index_->Opening(at), node, *headwords_);
    if (!holds) return false;
  }
  return true;
}

uint32_t TreeRuleCandidates::PositionOf(const ParseNode* node) {
  const std::vector<ParseNode*>& nodes = Nodes();
  if (positionsStamp_ != nodesStamp_) {
    positions_.clear();
    for (size_t i = 0; i < nodes.size(); ++i) positions_.emplace_back(nodes[i], static_cast<uint32_t>(i));
    std::sort(positions_.begin(), positions_.end());
    positionsStamp_ = nodesStamp_;
  }
  const auto found = std::lower_bound(positions_.begin(), positions_.end(),
                                      std::pair<const ParseNode*, uint32_t>(node, 0));
  return found != positions_.end() && found->first == node ? found->second : kEverywhere;
}

std::span<ParseNode* const> TreeRuleCandidates::WithHeadword(std::string_view headword) {
  if (!Current(headwordsStamp_, kTreeShape)) IndexHeadwords();
  return byHeadword_.Find(headword);
}

std::span<ParseNode* const> TreeRuleCandidates::WithText(std::string_view text) {
  if (!Current(textsStamp_, kNodeText | kTreeShape)) IndexTexts();
  return byText_.Find(text);
}

void TreeRuleCandidates::IndexTexts() {
  byText_.Clear();
  for (ParseNode* node : Nodes()) {
    if (node->text) byText_.Add(node->TextView(), node);
  }
  textsStamp_ = stamp_;
}

void TreeRuleCandidates::IndexHeadwords() {
  byHeadword_.Clear();
  for (ParseNode* node : Nodes()) {
    if (node->sense) byHeadword_.Add(headwords_->Of(*node), node);
  }
  headwordsStamp_ = stamp_;
}

std::span<ParseNode* const> TreeRuleCandidates::KeyedNodes::Find(std::string_view key) {
  const uint64_t tag = Tag(key);
  found.clear();
  for (size_t i = 0; i < tags.size(); ++i) {
    if (tags[i] == tag && keys[i] == key) found.push_back(nodes[i]);
  }
  return found;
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
