// Which nodes can start a match of each tree rule, so that the interpreter tries a rule only at
// the nodes that pass the leading tests of its first term.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/TransferTables.h"
#include "translator/transfer/NodeAloneTests.h"

// Built once per table and kept as long as the table. The conditions that open a rule's first
// term and test the node alone (NodeAloneTests.h), and a test of where the node begins that
// follows them (BeginsAncestor.h), make a chain of openings: each opening is one
// such test added to the tests of its parent, and rules whose chains begin alike share those
// openings. A run over a tree can then list the nodes passing each opening once for all the
// rules that share it, filtering the list of its parent. Rules whose first condition tests
// anything else have no opening and are tried everywhere. The verdict of a symbol-name test on
// each symbol is worked out the first time it is asked for and remembered; the index may be
// shared between threads.
class SavedTreeRuleIndexReader;

class TreeRuleIndex {
 public:
  explicit TreeRuleIndex(const TreeRuleTable& table);
  // Restores the index that Save wrote for this table (TreeRuleIndexImage.h), reading on from
  // saved; throws GrammarLoadError when the saved bytes do not describe an index of the table.
  TreeRuleIndex(const TreeRuleTable& table, SavedTreeRuleIndexReader saved);

  // Appends what the restoring constructor reads back (TreeRuleIndexImage.h).
  void Save(std::vector<uint8_t>& out) const;

  TreeRuleIndex(const TreeRuleIndex&) = delete;
  TreeRuleIndex& operator=(const TreeRuleIndex&) = delete;

  // Some of the rules of a word of rule bits: rule word * 64 + i for each bit i of bits.
  struct RuleBits {
    uint32_t word;
    uint64_t bits;
  };

  // Whether the index was built for this table (the same object, unchanged in size).
  bool Covers(const TreeRuleTable& table) const;

  // Learns from the tables that hold the table whether their symbol classifier alone sets every
  // bit its rules require (RequiresSymbolBitsOnly, PresenceBitmap.h); until then, not.
  void NoteClassifiers(const TransferTables& tables);
  bool RequiresSymbolBitsOnly() const { return symbolBitsOnly_; }
  // Then the presence bits that a node with this symbol feeds (its name through the symbol
  // classifier), worked out the first time they are asked for.
  const std::vector<uint16_t>& SymbolBits(uint32_t symbol) const;

  // The number of distinct openings; the rule's last (-1 for none), which stands for all its
  // leading tests; an opening's parent (-1 for the first test of a chain) and its condition (an
  // item of the table).
  size_t OpeningCount() const { return openings_.size(); }
  int32_t OpeningOf(size_t rule) const { return ruleOpenings_[rule]; }
  int32_t ParentOf(size_t opening) const { return openings_[opening].parent; }
  const TreeRuleItem& Opening(size_t opening) const { return *openings_[opening].item; }
  bool IsSymbolOpening(size_t opening) const { return openings_[opening].verdicts >= 0; }
  // Whether the opening tests where the node begins (BeginsAncestor.h): its verdict reads other
  // nodes, so a list of nodes passing it cannot be mended at the nodes a change touched.
  bool IsBeginningOpening(size_t opening) const { return openings_[opening].begins; }
  // The opening's condition as an index of the table's items.
  size_t OpeningItem(size_t opening) const {
    return static_cast<size_t>(openings_[opening].item - table_->items.data());
  }
  // The node fields (NodeField bits) that the tests of the opening's chain read.
  uint8_t FieldsReadBy(size_t opening) const { return openings_[opening].fields; }
  // The first opening of the rule's chain (-1 for none).
  int32_t FirstOpeningOf(size_t rule) const { return ruleFirstOpenings_[rule]; }

  // How many conditions at the start of the rule's first term its opening stands for (a "*"
  // symbol test, which every node passes, counts without being an opening).
  uint32_t LeadingTestsOf(size_t rule) const { return ruleLeadingTests_[rule]; }

  // The term's conditions (indexes of items of the table) in order, without its actions.
  std::span<const uint32_t> ConditionsOf(size_t term) const {
    return {conditions_.data() + conditionStarts_[term],
            conditionStarts_[term + 1] - conditionStarts_[term]};
  }

  // Among the tests of the node alone that open the rule's first term, one that asks for an
  // exact headword (kinds 14 and 15) or an exact text (kind 13): only nodes with it can start a
  // match. Null when there is none.
  const std::string_view* ExactHeadwordOf(size_t rule) const { return exactHeadwords_[rule]; }
  const std::string_view* ExactTextOf(size_t rule) const { return exactTexts_[rule]; }

  // The rules that ask for this exact headword, or text (null when none does).
  const std::vector<uint32_t>* RulesWithHeadword(std::string_view headword) const {
    const auto found = rulesByHeadword_.find(headword);
    return found != rulesByHeadword_.end() ? &found->second : nullptr;
  }
  const std::vector<uint32_t>* RulesWithText(std::string_view text) const {
    const auto found = rulesByText_.find(text);
    return found != rulesByText_.end() ? &found->second : nullptr;
  }

  // Whether a node with this symbol passes a symbol-name opening.
  bool SymbolPasses(size_t opening, uint32_t symbol) const {
    const size_t column = Column(symbol);
    const size_t slot = column * verdictRows_ + static_cast<size_t>(openings_[opening].verdicts);
    const uint8_t verdict = std::atomic_ref(verdicts_[slot]).load(std::memory_order_relaxed);
    return verdict != kUnknown ? verdict == kMatch : WorkOut(opening, slot, column);
  }
  // SymbolPasses for one opening and many symbols, with the opening's row found once: a list of
  // the nodes passing an opening tests every node of the tree.
  class OpeningVerdicts {
   public:
    OpeningVerdicts(const TreeRuleIndex& index, size_t opening)
        : index_(index),
          opening_(opening),
          stride_(index.verdictRows_),
          row_(index.verdicts_.get() + index.openings_[opening].verdicts) {}
    bool Passes(uint32_t symbol) const {
      const size_t column = Column(symbol);
      const uint8_t verdict =
          std::atomic_ref(row_[column * stride_]).load(std::memory_order_relaxed);
      return verdict != kUnknown
                 ? verdict == kMatch
                 : index_.WorkOut(opening_, static_cast<size_t>(row_ - index_.verdicts_.get()) +
                                                column * stride_,
                                  column);
    }

   private:
    const TreeRuleIndex& index_;
    size_t opening_;
    size_t stride_;
    uint8_t* row_;
  };

  // Whether a node with this symbol passes the item, a symbol-name condition (kind 1) of the
  // table, or whether an ancestor with this symbol has the name an ancestor condition (kinds 17,
  // 24 and 25, but for "*") asks for, its "'" aside: a name without wildcards is one symbol, so
  // the test compares codes; a pattern's verdict on each symbol is worked out the first time it
  // is asked for and remembered, as an opening's is. False in *known for any other item, which
  // the caller tests itself.
  bool SymbolNameHolds(size_t item, uint32_t symbol, bool* known) const {
    const int32_t exact = item < exactSymbols_.size() ? exactSymbols_[item] : kNotASymbolTest;
    *known = exact != kNotASymbolTest;
    if (exact >= 0) return symbol == static_cast<uint32_t>(exact);
    if (exact == kNoSymbolMatches || exact == kNotASymbolTest) return false;
    const size_t column = Column(symbol);
    const size_t row = static_cast<size_t>(kFirstPatternRow - exact);
    const size_t slot = column * patternRows_ + row;
    const uint8_t verdict =
        std::atomic_ref(patternVerdicts_[slot]).load(std::memory_order_relaxed);
    return verdict != kUnknown ? verdict == kMatch : WorkOutPattern(slot, row, column);
  }

  // The one symbol whose nodes pass the item, a symbol-name condition without wildcards; -1 when
  // no symbol does; -2 for a pattern or any other item.
  int32_t ExactSymbolOf(size_t item) const {
    const int32_t exact = item < exactSymbols_.size() ? exactSymbols_[item] : kNotASymbolTest;
    return exact >= kNoSymbolMatches ? exact : kNotASymbolTest;
  }

  // A term's first condition when it is a symbol-name test (an item of the table) and
  // ExactSymbolOf(item); for NextSearchGates also the term and how many of its conditions, from
  // the first, test the node alone.
  struct SymbolGate {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t item = kNone;
    int32_t exact = -2;
    uint32_t term = 0;
    uint32_t tests = 0;
  };

  // After the rule's first term holds at a node, the match goes on with searches that start
  // from the node after it. When they are plain (the next term adjacent, or repeated up to an
  // adjacent one, no overlap) and each of those terms opens with a symbol-name test, they walk
  // the same nodes while every node fails, and a walk on which every node fails the tests of
  // the node alone that open those terms fails them all: those terms, in order. Empty
  // otherwise, and when the first term keeps ancestors (kind 25), whose effect reaches later
  // terms. The walk starts as the first term leaves it: seeing skipped nodes when it has a
  // kind 23 condition.
  std::span<const SymbolGate> NextSearchGates(size_t rule) const {
    return {nextGates_.data() + nextGateStarts_[rule],
            nextGateStarts_[rule + 1] - nextGateStarts_[rule]};
  }
  bool FirstTermSeesSkipped(size_t rule) const { return firstSeesSkipped_[rule] != 0; }
  // The SymbolSignatureBit (LaterTermSearch.h) of every symbol that can pass one of the rule's
  // NextSearchGates, together: every bit when one of them is a pattern. A walk whose nodes'
  // signature shares no bit with it passes none of the gates.
  uint64_t NextGateSymbols(size_t rule) const { return nextGateSymbols_[rule]; }

  // Whether a node with this symbol can pass the rule's opening: false only when its chain holds
  // a symbol-name test that the symbol fails.
  bool Admits(size_t rule, uint32_t symbol) const;

  // The rules whose chain of openings begins with a symbol-name test (ascending), by that first
  // opening; and the first openings that a node with this symbol passes. A rule of such a chain
  // cannot start a match until some node's symbol passes its first opening.
  const std::vector<uint32_t>& RulesFirstOpenedBy(size_t opening) const {
    return rulesByFirstOpening_[opening];
  }
  const std::vector<uint32_t>& FirstOpeningsAdmitting(uint32_t symbol) const;
  // The rules of all those openings together, as the words of rule bits that hold any, in order:
  // a run meets a few dozen symbols and would otherwise set thousands of rules one at a time for
  // each.
  const std::vector<RuleBits>& RulesFirstOpenedBySymbol(uint32_t symbol) const;

  // What a match of a rule needs somewhere in the tree: every term but a repeated one (which may
  // match no node) holds only at a node, so each exact symbol name, headword or text that one of
  // those terms tests for must be on some node, and so must features and a headword that pass
  // each of their patterns. These needs of all the rules are numbered; a rule
  // can match only once all of its own have been met, and the index keeps for each rule the two
  // that the fewest rules share. The need of a node with this symbol, headword or text (-1 when
  // no rule has it); a need's rules, ascending; how many needs each rule keeps; bits by rule (64
  // a word) of the rules that keep none.
  int32_t NeedOfSymbol(uint32_t symbol) const {
    return symbol < needBySymbol_.size() ? needBySymbol_[symbol] : -1;
  }
  int32_t NeedOfHeadword(std::string_view headword) const {
    const auto found = needByHeadword_.find(headword);
    return found != needByHeadword_.end() ? static_cast<int32_t>(found->second) : -1;
  }
  int32_t NeedOfText(std::string_view text) const {
    const auto found = needByText_.find(text);
    return found != needByText_.end() ? static_cast<int32_t>(found->second) : -1;
  }
  // The needs that a node with these features, or a node whose sense has this headword, meets:
  // its exact headword's and those of the features tests (kind 11) and headword patterns (kinds
  // 14 and 15) that the rules' terms hold, but for patterns that the empty string passes. Each
  // pattern is tested: the caller keeps the answers for the strings it meets again.
  void NeedsMetByFeatures(std::string_view features, std::vector<uint32_t>& needs) const;
  void NeedsMetByHeadword(std::string_view headword, std::vector<uint32_t>& needs) const;
  // Tells this index apart from every other made in the process, for those who keep answers.
  uint64_t Serial() const { return serial_; }
  size_t NeedCount() const { return needStarts_.empty() ? 0 : needStarts_.size() - 1; }
  std::span<const uint32_t> RulesWithNeed(size_t need) const {
    return {needRules_.data() + needStarts_[need], needStarts_[need + 1] - needStarts_[need]};
  }
  const std::vector<uint16_t>& NeedsByRule() const { return ruleNeedCounts_; }
  const std::vector<uint64_t>& RulesWithoutNeeds() const { return withoutNeeds_; }
  // The same as words of rule bits: the rules that keep the need first, and those that keep it
  // second; and bits by rule (64 a word) of the rules that keep one need only. A rule can match
  // once its first need is met and, unless it keeps one only, its second.
  std::span<const RuleBits> RulesKeepingFirst(size_t need) const {
    return {keepingFirst_.data() + keepingFirstStarts_[need],
            keepingFirstStarts_[need + 1] - keepingFirstStarts_[need]};
  }
  std::span<const RuleBits> RulesKeepingSecond(size_t need) const {
    return {keepingSecond_.data() + keepingSecondStarts_[need],
            keepingSecondStarts_[need + 1] - keepingSecondStarts_[need]};
  }
  const std::vector<uint64_t>& RulesWithOneNeed() const { return withOneNeed_; }

  // The rules whose chain of openings goes through the opening (ends at it or below it), a word
  // at a time, ascending: while no node passes the opening, none of them can match.
  std::span<const RuleBits> RulesThrough(size_t opening) const {
    return {rulesThrough_.data() + rulesThroughStarts_[opening],
            rulesThroughStarts_[opening + 1] - rulesThroughStarts_[opening]};
  }

  // Bits by rule (64 a word): the rules that ask for no exact headword; for no exact text; whose
  // chain does not begin with a symbol-name test.
  const std::vector<uint64_t>& RulesWithoutHeadword() const { return withoutHeadword_; }
  const std::vector<uint64_t>& RulesWithoutText() const { return withoutText_; }
  const std::vector<uint64_t>& RulesWithoutFirstSymbol() const { return withoutFirstSymbol_; }

  ~TreeRuleIndex();

 private:
  static constexpr size_t kColumns = static_cast<size_t>(kGrammarSymbolCount) + 1;
  static constexpr uint8_t kUnknown = 0;
  static constexpr uint8_t kNoMatch = 1;
  static constexpr uint8_t kMatch = 2;

  struct OpeningRecord {
    const TreeRuleItem* item;
    int32_t parent;    // the opening whose tests come before this one, or -1
    int32_t verdicts;  // the row of a symbol-name opening in verdicts_, or -1
    uint8_t fields;    // NodeField bits read by the chain up to this opening
    bool begins;       // a test of where the node begins (kind 17), which closes its chain
  };

  // Every symbol past the named ones has the empty name; they share the last column.
  static size_t Column(uint32_t symbol) {
    return symbol < static_cast<uint32_t>(kGrammarSymbolCount) ? symbol : kColumns - 1;
  }
  // The parts that follow from the rules' leading tests: the tables by headword, text and first
  // opening, the rule bits, and the verdict tables (empty).
  void IndexRules();
  bool WorkOut(size_t opening, size_t slot, size_t column) const;
  bool WorkOutPattern(size_t slot, size_t row, size_t column) const;

  // exactSymbols_ holds, by item: a symbol code; kNoSymbolMatches; kNotASymbolTest; or, for a
  // pattern, kFirstPatternRow minus its row in patternVerdicts_.
  static constexpr int32_t kNoSymbolMatches = -1;
  static constexpr int32_t kNotASymbolTest = -2;
  static constexpr int32_t kFirstPatternRow = -3;

  const TreeRuleTable* table_;
  bool symbolBitsOnly_ = false;
  size_t ruleCount_;
  size_t termCount_;
  size_t itemCount_;
  std::vector<int32_t> ruleOpenings_;       // index into openings_, or -1
  std::vector<int32_t> ruleFirstOpenings_;  // index into openings_, or -1
  std::vector<uint32_t> ruleLeadingTests_;
  std::vector<uint32_t> conditions_;       // by term, consecutive
  std::vector<size_t> conditionStarts_;    // by term, and one past the last
  std::vector<const std::string_view*> exactHeadwords_;
  std::vector<const std::string_view*> exactTexts_;
  std::vector<int32_t> exactSymbols_;  // by item
  // Keys view the items' texts.
  std::unordered_map<std::string_view, std::vector<uint32_t>> rulesByHeadword_;
  std::unordered_map<std::string_view, std::vector<uint32_t>> rulesByText_;
  std::vector<OpeningRecord> openings_;
  // (Named symbols + 1) x symbol-name openings: 0 not yet known, 1 no match, 2 match. The last
  // column stands for every symbol without a name. A symbol's verdicts lie together, for a
  // node is tested against many openings.
  // Zeroed pages of their own (a heap's block would be cleared whole), so that only the pages of
  // rows in use are ever touched; read and written through std::atomic_ref.
  struct FreeVerdicts {
    size_t mapped;  // the length of the pages, 0 for a heap block (value-initialised)
    void operator()(uint8_t* verdicts) const;
  };
  using VerdictTable = std::unique_ptr<uint8_t[], FreeVerdicts>;
  static VerdictTable ZeroedVerdicts(size_t count);
  VerdictTable verdicts_;
  size_t verdictRows_ = 0;  // the symbol-name openings
  // (Named symbols + 1) x symbol-name patterns of conditions, as verdicts_.
  VerdictTable patternVerdicts_;
  size_t patternRows_ = 0;
  std::vector<std::string_view> patternTexts_;  // by row of patternVerdicts_; views of items
  // By opening: the rules whose chain it begins, when it is a symbol-name test.
  std::vector<std::vector<uint32_t>> rulesByFirstOpening_;
  std::vector<uint32_t> symbolFirstOpenings_;
  std::vector<uint64_t> withoutHeadword_;
  std::vector<uint64_t> withoutText_;
  std::vector<uint64_t> withoutFirstSymbol_;
  // RulesThrough: by opening, from rulesThroughStarts_[opening].
  void IndexRulesThrough();
  std::vector<RuleBits> rulesThrough_;
  std::vector<uint32_t> rulesThroughStarts_;
  // The needs (NeedOfSymbol and the rest): by symbol code, headword and text, the need's number;
  // by need, its rules (needRules_ from needStarts_[need]); by rule, how many.
  void IndexNeeds();
  std::vector<int32_t> needBySymbol_;
  std::unordered_map<std::string_view, uint32_t> needByHeadword_;  // keys view the items' texts
  std::unordered_map<std::string_view, uint32_t> needByText_;
  std::unordered_map<std::string_view, uint32_t> needByFeatures_;
  std::unordered_map<std::string_view, uint32_t> needByHeadwordPattern_;
  std::vector<std::pair<std::string_view, uint32_t>> featuresNeeds_;  // pattern and need
  // Rows 0-255 by the last character of the names a pattern matches, 256-511 by the first when
  // they may end with any; the last row for the rest.
  static constexpr size_t kCharacterRows = 512;
  std::vector<std::vector<std::pair<NamePattern, uint32_t>>> headwordPatternNeeds_;
  static uint64_t NextSerial();
  uint64_t serial_ = NextSerial();
  std::vector<uint32_t> needStarts_;
  std::vector<uint32_t> needRules_;
  std::vector<uint16_t> ruleNeedCounts_;
  std::vector<uint64_t> withoutNeeds_;
  std::vector<RuleBits> keepingFirst_;        // by need, from keepingFirstStarts_[need]
  std::vector<uint32_t> keepingFirstStarts_;
  std::vector<RuleBits> keepingSecond_;
  std::vector<uint32_t> keepingSecondStarts_;
  std::vector<uint64_t> withOneNeed_;
  std::vector<SymbolGate> nextGates_;      // by rule, consecutive
  std::vector<uint32_t> nextGateStarts_;   // by rule, and one past the last
  std::vector<uint8_t> firstSeesSkipped_;  // by rule
  std::vector<uint64_t> nextGateSymbols_;  // by rule
  void PlanNextSearches();
  // By symbol column, worked out when first asked for and then kept (owned; null until then).
  std::unique_ptr<std::atomic<const std::vector<uint32_t>*>[]> firstOpeningsBySymbol_;
  std::unique_ptr<std::atomic<const std::vector<RuleBits>*>[]> rulesOpenedBySymbol_;
  const Classifier* symbolClassifier_ = nullptr;  // by NoteClassifiers
  std::unique_ptr<std::atomic<const std::vector<uint16_t>*>[]> symbolBits_;
};

// The indexes of a grammar's two tree-rule tables: built, or restored from the bytes that
// SaveTreeRuleIndexes wrote for the same tables (TreeRuleIndexImage.h; empty bytes: built).
struct TreeRuleIndexes {
  explicit TreeRuleIndexes(const TransferTables& tables)
      : main(tables.mainRules), first(tables.firstRules) {
    main.NoteClassifiers(tables);
    first.NoteClassifiers(tables);
  }
  TreeRuleIndexes(const TransferTables& tables, std::span<const uint8_t> saved);

  TreeRuleIndex main;
  TreeRuleIndex first;
};
