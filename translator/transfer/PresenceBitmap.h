// The presence bitmap that pre-filters tree rules, fed by the grammar's string classifiers, and
// the semantic-class tests of argument slots.
#pragma once

#include <array>
#include <cstddef>
#include <bitset>
#include <deque>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/model/FinePOS_EX.h"
#include "grammar/TransferTables.h"
#include "translator/tree/ParseNode.h"

class SemanticClasses;
class TreeRuleIndex;

using PresenceBitmap = std::bitset<kPresenceBitmapBits>;

void FeedClassifier(const Classifier& classifier, std::string_view text, PresenceBitmap& bitmap);
void FeedClassifier(const TransferTables& tables, ClassifierKind kind, std::string_view text,
                    PresenceBitmap& bitmap);
// The headwords of the senses met during one run of rules over a tree, read from their entries
// once. An entry's headword never changes, and each remembered reading holds its entry.
class NodeHeadwords {
 public:
  // The headword of the node's sense ("" without one). Inline down to the recent entries, which
  // answer nearly every call.
  const std::string& Of(const ParseNode& node) {
    if (!node.sense) return kNone;
    const void* const entry = node.sense->reading.GetSharedRep();
    const Recent& recent = recent_[RecentSlot(entry)];
    if (recent.entry == entry && entry != nullptr) return *recent.headword;
    return Remember(node);
  }

 private:
  inline static const std::string kNone;
  static constexpr size_t kRecentCount = 64;
  static size_t RecentSlot(const void* entry) {
    return (reinterpret_cast<uintptr_t>(entry) >> 4) % kRecentCount;
  }
  // Of for an entry not among the recent ones.
  const std::string& Remember(const ParseNode& node);

  std::deque<std::pair<FinePOS_EX, std::string>> known_;  // references to them stay valid
  // The readings' entries, each to its headword in known_: a sentence meets hundreds of them.
  std::unordered_map<const void*, const std::string*> byEntry_;
  // The entries asked for lately, by a few bits of their address: rule tests ask for the same
  // few headwords over and over, and a hash lookup costs more than the test.
  struct Recent {
    const void* entry = nullptr;
    const std::string* headword = nullptr;
  };
  std::array<Recent, kRecentCount> recent_{};
};

// Without semantic classes the slots feed nothing. Headwords come through headwords when given.
// With an index whose rules require symbol bits alone (TreeRuleIndex::RequiresSymbolBitsOnly)
// only the symbols feed it, each symbol's bits as the index keeps them.
void BuildPresenceBitmap(const TransferTables& tables, const SemanticClasses* classes,
                         const ParseNode* root, PresenceBitmap& bitmap,
                         NodeHeadwords* headwords = nullptr,
                         const TreeRuleIndex* symbolsOnly = nullptr);
// Whether no rule of the table requires a bit that a classifier other than the symbols' can set:
// then what the others feed never decides whether a rule is tried, and a run feeds symbols alone.
bool RequiresSymbolBitsOnly(const TransferTables& tables, const TreeRuleTable& table);
bool TestPresenceBit(uint32_t bit, const PresenceBitmap& bitmap);

// The headwords of a node's sense ("" without one).
std::string NodeHeadword(const ParseNode& node);
std::string NodeReferencedHeadword(const ParseNode& node);

// Over the node's four slots: a class held by one of them, or an excluded class (negative code)
// held by none (the slot tests of the scoring's semantic classes).
bool SlotsHaveClass(const SemanticClasses& classes, const ParseNode& node, uint16_t classCode);
