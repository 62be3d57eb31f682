// The rules of a table that a run over a tree still has to try, so that the run steps over the
// rules that cannot match without looking at each.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translator/transfer/TreeRuleIndex.h"

class NodeHeadwords;
struct ParseNode;

// A rule is left out while one of these holds: it asks for an exact headword that no node has
// (rules bring in no sense that was not in the tree, so it stays so); it asks for an exact text
// that no node has had; its first test is a symbol-name test that no node's symbol has passed;
// one of its needs (TreeRuleIndex::NeedOfSymbol) is a symbol, text or headword that no node has
// had. Texts and symbols come in only through the nodes that rules touch, which the run reports.
class TreeRuleAgenda {
 public:
  TreeRuleAgenda(ParseNode* root, const TreeRuleIndex& index, NodeHeadwords& headwords,
                 size_t ruleCount);
  // Starts afresh on another tree (or index), keeping the room of the rule bits: runs follow one
  // another on every sentence.
  void Restart(ParseNode* root, const TreeRuleIndex& index, NodeHeadwords& headwords,
               size_t ruleCount);

  // Rules changed the fields of these nodes (or inserted them).
  void Touched(std::span<ParseNode* const> nodes);

  // No node passes the leading tests of these rules (TreeRuleIndex::RulesThrough) as the tree
  // stands: they are left out until Release, which a change of the fields those tests read
  // calls for. Rules after one in a word are found empty together, so this saves each a visit.
  void HoldBack(std::span<const TreeRuleIndex::RuleBits> rules);
  void Release();

  // The rules that may match, in order, a word of them at a time (inline: a run asks for every
  // rule it tries). Rules that Touched opens ahead of the walk are met once Reload has been
  // called after it.
  class Walk {
   public:
    explicit Walk(const TreeRuleAgenda& agenda) : agenda_(agenda) { Reload(0); }

    // The next open rule, or the rule count when none is left.
    size_t Next() {
      while (bits_ == 0) {
        if (++word_ >= agenda_.open_.size()) return agenda_.ruleCount_;
        bits_ = agenda_.open_[word_];
      }
      const size_t rule = word_ * 64 + static_cast<size_t>(std::countr_zero(bits_));
      bits_ &= bits_ - 1;
      return rule < agenda_.ruleCount_ ? rule : agenda_.ruleCount_;
    }

    // Reads again the rules open from rule on.
    void Reload(size_t rule) {
      word_ = rule / 64;
      bits_ = word_ < agenda_.open_.size() ? agenda_.open_[word_] & (~uint64_t{0} << (rule % 64))
                                           : 0;
    }

   private:
    const TreeRuleAgenda& agenda_;
    size_t word_ = 0;
    uint64_t bits_ = 0;  // the open rules of word_ not yet given
  };

 private:
  // What the agenda learns from a headword or from features: a sentence meets the same few over
  // and over, and the patterns that needs ask for are hundreds. Kept for the thread's runs with
  // the same index (by its serial), a few indexes at a time.
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct HeadwordNeeds {
    const std::vector<uint32_t>* rules;  // those that ask for this exact headword, or null
    std::vector<uint32_t> needs;
  };
  struct KnownStrings {
    uint64_t serial = 0;
    std::unordered_map<std::string, HeadwordNeeds, StringHash, std::equal_to<>> headwords;
    std::unordered_map<std::string, std::vector<uint32_t>, StringHash, std::equal_to<>> features;
  };
  KnownStrings& KnownFor(const TreeRuleIndex& index);

  void NoteHeadword(const std::string& headword);
  void NoteFeatures(const std::string& features);
  void NoteText(const ParseNode& node);
  void NoteSymbol(uint32_t symbol);
  // A node met the need (-1: none): the rules whose last unmet need it was are no longer held.
  // Inline down to the needs met before, which most nodes meet.
  void Meet(int32_t need) {
    if (need >= 0 && met_[static_cast<size_t>(need)] == 0) MeetNew(static_cast<size_t>(need));
  }
  void MeetNew(size_t need);
  void Set(std::vector<uint64_t>& bits, uint32_t rule) {
    const size_t word = rule / 64;
    bits[word] |= uint64_t{1} << (rule % 64);
    // The constructor works open_ out once at its end.
    if (!open_.empty()) open_[word] = Open(word);
  }
  uint64_t Open(size_t word) const {
    return headwords_[word] & texts_[word] & symbols_[word] & needsMet_[word] & ~heldBack_[word];
  }

  const TreeRuleIndex* index_ = nullptr;
  size_t ruleCount_ = 0;
  // By rule, one bit each: the rule's headword is there (or it asks for none); its text has been
  // (or it asks for none); its first symbol test has been passed (or it has none).
  std::vector<uint64_t> headwords_;
  std::vector<uint64_t> texts_;
  std::vector<uint64_t> symbols_;
  // The rules whose first kept need is met, whose second is; together, every need of the rule
  // met (or it has none).
  std::vector<uint64_t> firstMet_;
  std::vector<uint64_t> secondMet_;
  std::vector<uint64_t> needsMet_;
  void WorkOutNeedsMet(size_t word) {
    needsMet_[word] = index_->RulesWithoutNeeds()[word] |
                      (firstMet_[word] & (secondMet_[word] | index_->RulesWithOneNeed()[word]));
  }
  std::vector<uint64_t> heldBack_;  // by HoldBack, until Release
  std::vector<uint32_t> heldWords_;  // the words of heldBack_ that are not 0
  // The four together: the rules that may match.
  std::vector<uint64_t> open_;
  std::vector<uint8_t> symbolSeen_;     // by symbol column
  std::vector<uint8_t> met_;            // by need
  std::vector<KnownStrings> known_;
  size_t nextKnown_ = 0;  // the one given up next for another index
  KnownStrings* strings_ = nullptr;  // of index_
};
