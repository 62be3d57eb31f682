// The tree-rule conditions that look at nothing but the node's own fields: its symbol name,
// grammar codes, features, text and headword. They have no effects, so a run may test them in
// any order, ahead of the rule, and keep the verdict until the tree changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "grammar/TransferTables.h"

class NodeHeadwords;
struct ParseNode;

// The parts of a node that these tests read and that rule actions change, as bits. A change of
// the tree's shape (nodes inserted or deleted) stands for a change of everything.
enum NodeField : uint8_t {
  kNodeSymbol = 0x01,
  kNodeCodes = 0x02,
  kNodeFeatures = 0x04,
  kNodeText = 0x08,
  kTreeShape = 0x10,  // also the senses, which only insertion and deletion change
  kEveryNodeField = 0x1F,
};

// Condition kinds 1, 2, 11, 13, 14, 15 and 27.
bool TestsTheNodeAlone(uint8_t kind);

// Whether the condition holds at node; false for a kind that TestsTheNodeAlone refuses.
bool NodeAloneHolds(const TreeRuleItem& item, const ParseNode* node, NodeHeadwords& headwords);

// Whether features pass a features test (kind 11): "?" stands for any one character, a last "*"
// for any rest, a first "*" aligns the pattern with the end.
inline bool FeaturesMatch(std::string_view pattern, std::string_view features) {
  if (!pattern.empty() && pattern[0] == '*') {
    const std::string_view rest = pattern.substr(1);
    if (features.size() < rest.size()) return false;
    features = features.substr(features.size() - rest.size());
    pattern = rest;
  }
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*' && i + 1 == pattern.size()) return true;
    if (i >= features.size()) return false;
    if (pattern[i] != '?' && pattern[i] != features[i]) return false;
  }
  return i == features.size();
}

// A name pattern of MatchNamePattern (TreeRules.h) taken apart once, for testing many names with
// the same verdicts.
class NamePattern {
 public:
  explicit NamePattern(std::string_view pattern) {
    const bool leading = pattern.size() > 1 && pattern.front() == '*';
    const bool trailing = pattern.size() > 1 && pattern.back() == '*';
    if (pattern == "*") {
      form_ = kAny;
    } else if (leading && trailing) {
      form_ = kPart;
      core_ = pattern.substr(1, pattern.size() - 2);
    } else if (leading) {
      form_ = kEnd;
      core_ = pattern.substr(1);
    } else if (trailing) {
      form_ = kStart;
      core_ = pattern.substr(0, pattern.size() - 1);
    } else {
      form_ = kWhole;
      core_ = pattern;
    }
  }

  // The character that every name the pattern matches ends with, and the one it begins with; -1
  // when names may end, or begin, with any.
  int LastCharacter() const {
    return form_ == kEnd || form_ == kWhole ? Character(core_.empty() ? -1 : core_.back()) : -1;
  }
  int FirstCharacter() const {
    return form_ == kStart || form_ == kWhole ? Character(core_.empty() ? -1 : core_.front()) : -1;
  }

  bool Matches(std::string_view name) const {
    switch (form_) {
      case kAny:
        return true;
      case kPart:
        return name.find(core_) != std::string_view::npos;
      // The core is never empty here: the character at its far end turns most names away
      // before they are compared.
      case kEnd:
        return !name.empty() && name.back() == core_.back() && name.ends_with(core_);
      case kStart:
        return !name.empty() && name.front() == core_.front() && name.starts_with(core_);
      case kWhole:
        break;
    }
    return name == core_;
  }

 private:
  static int Character(int c) { return c < 0 ? -1 : static_cast<unsigned char>(c); }

  enum Form : uint8_t { kAny, kPart, kEnd, kStart, kWhole };
  Form form_;
  std::string_view core_;
};

// The parts of a node that a test of the node alone reads; for kind 17 (BeginsAncestor.h), the
// parts of other nodes it reads.
uint8_t FieldsReadBy(uint8_t kind);
