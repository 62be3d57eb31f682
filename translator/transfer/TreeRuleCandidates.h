// The nodes of a tree at which tree rules can start a match, by the openings of the table's
// index, by exact headword and by exact text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/transfer/NodeAloneTests.h"
#include "translator/transfer/TreeRuleIndex.h"

class NodeHeadwords;
struct ParseNode;

// Each list is worked out when first asked for. After a change of the node fields that its tests
// read, it is mended where the change names the few nodes it touched (only they are tested
// again) and worked out afresh otherwise. A list returned stays valid until the next call or the
// next change.
class TreeRuleCandidates {
 public:
  TreeRuleCandidates(ParseNode* root, const TreeRuleIndex& index, NodeHeadwords& headwords);

  // Turns to another tree (or index), with nothing carried over but the room of the lists:
  // runs follow one another on every sentence, and the openings' list records alone are
  // thousands.
  void Restart(ParseNode* root, const TreeRuleIndex& index, NodeHeadwords& headwords);

  // Rules changed these node fields (NodeField bits): at the touched nodes only when they are
  // given and the tree kept its shape, else anywhere in the tree.
  void TreeChanged(uint8_t fields, std::span<ParseNode* const> touched = {});

  // The nodes (pre-order) that pass every test of the opening's chain. Inline while the list is
  // current: asked for nearly every rule tried.
  std::span<ParseNode* const> Passing(size_t opening) {
    const List& list = lists_[opening];
    if (passing_.size() <= kMaxListedNodes && Current(list.stamp, index_->FieldsReadBy(opening)))
      return {passing_.data() + list.start, list.size};
    return WorkOut(opening);
  }

  // The nodes (pre-order) whose sense has this headword, and those with this text.
  std::span<ParseNode* const> WithHeadword(std::string_view headword);
  std::span<ParseNode* const> WithText(std::string_view text);


 private:
  struct List {
    uint64_t stamp = 0;
    uint32_t start = 0;  // in passing_
    uint32_t size = 0;
  };

  // A change since the tree last changed its shape: the nodes it touched are touched_[first,
  // first + count), or every node when count is kEverywhere.
  struct Change {
    uint64_t stamp;
    uint8_t fields;
    uint32_t first;
    uint32_t count;
  };
  static constexpr uint32_t kEverywhere = UINT32_MAX;

  // Lists past this many nodes in all are dropped and worked out again as asked for.
  static constexpr size_t kMaxListedNodes = size_t{1} << 16;

  // Passing when the list is not current.
  std::span<ParseNode* const> WorkOut(size_t opening);
  // Whether what was worked out at stamp still holds for a reader of these fields.
  bool Current(uint64_t stamp, uint8_t fields) const {
    return stamp >= changed_[fields & kEveryNodeField];
  }
  // Works the opening's list out from its parent's, or mends it after changes at a few nodes.
  void Rebuild(size_t opening, List& list);
  bool Mend(size_t opening, List& list);
  // Whether the node passes every test of the opening's chain.
  bool PassesChain(size_t opening, const ParseNode* node);
  // The node's place in Nodes() (kEverywhere when it is not there).
  uint32_t PositionOf(const ParseNode* node);
  void IndexHeadwords();

  void IndexTexts();

  const std::vector<ParseNode*>& Nodes();

  ParseNode* root_ = nullptr;
  const TreeRuleIndex* index_ = nullptr;
  NodeHeadwords* headwords_ = nullptr;
  // Counts changes, on from one tree to the next; changed_ holds, by set of fields (NodeField
  // bits), the count at the last change of any of them, so that a list's readers are checked in
  // one step. A tree starts as a change of everything: no list of an earlier one is current.
  uint64_t stamp_ = 0;
  uint64_t changed_[size_t{kEveryNodeField} + 1];
  uint64_t shapeStamp_ = 0;  // the count at the last change of the tree's shape
  uint64_t nodesStamp_ = 0;
  uint64_t positionsStamp_ = 0;
  uint64_t headwordsStamp_ = 0;
  uint64_t textsStamp_ = 0;
  std::vector<ParseNode*> nodes_;
  // The openings' lists, one after another; emptied when the tree's shape changes or it grows
  // past a bound.
  std::vector<ParseNode*> passing_;
  std::vector<uint32_t> passingPositions_;  // beside passing_: each node's place in Nodes()
  std::vector<List> lists_;                 // by opening (maybe more: room kept from other indexes)
  std::vector<Change> changes_;             // since shapeStamp_, in order
  std::vector<ParseNode*> touched_;
  std::vector<std::pair<const ParseNode*, uint32_t>> positions_;  // Nodes() by address
  std::vector<uint32_t> mending_;                                 // positions, for Mend
  // Nodes with a key, in pre-order, beside a tag of each key (its length and end characters): a
  // tree has a few dozen, which a scan of the tags looks through faster than a sort, or hashing
  // every key, would pay for. Keys view the headwords kept by headwords_ and the nodes' texts,
  // which stand still until the tree changes.
  struct KeyedNodes {
    static uint64_t Tag(std::string_view key) {
      return key.empty() ? 0
                         : uint64_t{key.size()} << 16 |
                               uint64_t{static_cast<unsigned char>(key.front())} << 8 |
                               static_cast<unsigned char>(key.back());
    }
    std::vector<uint64_t> tags;
    std::vector<std::string_view> keys;
    std::vector<ParseNode*> nodes;
    std::vector<ParseNode*> found;  // the nodes Find returned last

    void Clear() {
      tags.clear();
      keys.clear();
      nodes.clear();
    }
    void Add(std::string_view key, ParseNode* node) {
      tags.push_back(Tag(key));
      keys.push_back(key);
      nodes.push_back(node);
    }
    std::span<ParseNode* const> Find(std::string_view key);
  };

  KeyedNodes byHeadword_;
  KeyedNodes byText_;

};
