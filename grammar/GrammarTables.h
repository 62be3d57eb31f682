// The compiled grammar as the engine reads it: rules, symbol blocks, right-symbol lists, the
// operation area, the feature tables, the feature value names, split patterns and symbol classes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/features/FeatureTables.h"
#include "grammar/GrammarRule.h"
#include "grammar/GrammarSymbolClasses.h"
#include "grammar/ScoringData.h"
#include "grammar/SplitPattern.h"
#include "grammar/TransferTables.h"

class FeatureNameTable;

// The rule block of one grammar symbol (seven u16, 14 bytes): the rules from firstRule are its
// unary rules of variant 0, binary rules of variant 0, unary rules of variant 1, binary rules of
// variant 1; rightList0/1 index the first right-list entry of each variant.
struct LeftSymbolRecord {
  uint16_t firstRule = 0;
  uint16_t unaryCount0 = 0;
  uint16_t binaryCount0 = 0;
  uint16_t unaryCount1 = 0;
  uint16_t binaryCount1 = 0;
  uint16_t rightList0 = 0;
  uint16_t rightList1 = 0;

  uint32_t UnaryStart(unsigned variant) const {
    return variant == 0 ? firstRule : uint32_t{firstRule} + unaryCount0 + binaryCount0;
  }
  uint16_t UnaryCount(unsigned variant) const { return variant == 0 ? unaryCount0 : unaryCount1; }
  uint32_t BinaryStart(unsigned variant) const { return UnaryStart(variant) + UnaryCount(variant); }
  uint16_t BinaryCount(unsigned variant) const {
    return variant == 0 ? binaryCount0 : binaryCount1;
  }
  uint16_t RightList(unsigned variant) const { return variant == 0 ? rightList0 : rightList1; }
  uint32_t RuleCount() const {
    return uint32_t{unaryCount0} + binaryCount0 + unaryCount1 + binaryCount1;
  }

  bool operator==(const LeftSymbolRecord&) const = default;
};

// One right-symbol list entry (4 bytes): an encoded right symbol (symbol x 2 + variant) and the
// number of consecutive binary rules that join with it.
struct RightListEntry {
  uint16_t symbol = 0;
  uint16_t ruleCount = 0;

  bool operator==(const RightListEntry&) const = default;
};

// One character position of a feature set (108 bytes stored): bit count, first bit inside the
// set's payload, a spare word, the pair count and up to 50 {character, value} pairs.
struct FeaturePositionRecord {
  static constexpr size_t kSize = 108;
  static constexpr size_t kMaxPairs = 50;

  uint16_t bitCount = 0;
  uint16_t firstBit = 0;
  uint16_t spare = 0;
  std::vector<FeatureLetter> pairs;
};

// Everything a grammar holds, as plain tables. The loader and the builder fill one and hand it
// to GrammarTables::Create, which checks it as a whole.
struct GrammarContents {
  std::vector<GrammarRule> rules;                 // record 0 is the empty rule
  std::vector<LeftSymbolRecord> leftSymbols;      // indexed by grammar symbol
  std::vector<RightListEntry> rightLists;         // entry 0 unused; lists end with symbol 65535
  std::vector<uint16_t> operations;               // 8-byte units of four u16 words
  std::vector<SymbolFeatureGroups> symbolGroups;  // feature set ids of each grammar symbol
  std::vector<FeaturePositionRecord> positions;   // position record k + 1 at index k
  std::vector<uint16_t> valueWords;               // value records, 8-byte granules
  std::vector<std::string> featureNames;          // compiled value names, codes 1 to N
  std::vector<std::vector<SplitPatternRecord>> splitPatterns;  // table 0 main, 1 close, ...
  std::vector<std::vector<SymbolClassEntry>> symbolClasses;
  std::vector<RuleProbability> ruleProbabilities;  // indexed by transfer code
  std::vector<DialogRecord> dialogTable;           // may be empty
  std::vector<uint8_t> commaListRuleFlags;         // one per rule, or empty (no comma-list rules)
  std::vector<SemanticClassRow> semanticClasses;   // indexed by class code; code 0 has no name
  std::vector<SemanticDepthRow> semanticDepths;
  std::vector<SemanticAncestorEntry> semanticAncestors;
  TransferTables transfer;  // tree rules, synthesis, conversion and classifiers
};

// A checked, read-only grammar. Built only through Create, which throws GrammarLoadError when
// the contents do not fit together: value ids, symbols, right lists or operation lists outside
// their tables, rule blocks that do not match their rules, unary rules on anonymous symbols,
// symbol 14999 (the boundary between named and anonymous symbols is ambiguous there), feature
// tables that do not fit the engine's feature sets, duplicate or empty value names, malformed
// split patterns or symbol classes. A checked grammar can be walked by the parser without any
// further bounds test on rule or list indexes.
class GrammarTables {
 public:
  // Codes below this are named symbols; from here up the grammar's anonymous symbols.
  static constexpr uint16_t kFirstAnonymousSymbol = 15000;
  // Symbols are below this, so that an encoded symbol (x 2 + variant) stays below 65535.
  static constexpr uint16_t kSymbolLimit = 32767;
  // Ends a right-symbol list and a cell's symbol list.
  static constexpr uint16_t kEndOfSymbolList = 65535;

  static std::unique_ptr<const GrammarTables> Create(GrammarContents contents);

  GrammarTables(const GrammarTables&) = delete;
  GrammarTables& operator=(const GrammarTables&) = delete;

  std::span<const GrammarRule> Rules() const { return contents_.rules; }
  const GrammarRule& Rule(uint32_t index) const { return contents_.rules.at(index); }
  // The block of a symbol; the empty block for symbols beyond the table.
  const LeftSymbolRecord& LeftSymbol(uint32_t symbol) const;
  size_t SymbolCount() const { return contents_.leftSymbols.size(); }
  // The right list starting at an entry, up to and including its end entry (symbol 65535).
  std::span<const RightListEntry> RightList(uint16_t start) const;
  // The operation area as u16 words (four per 8-byte unit).
  std::span<const uint16_t> Operations() const { return contents_.operations; }
  const FeatureTables& Features() const { return *features_; }
  std::span<const std::string> FeatureNames() const { return contents_.featureNames; }
  size_t SplitPatternTableCount() const { return splitTables_.size(); }
  // A prepared split-pattern table; an empty one beyond the stored tables.
  const SplitPatternTable& SplitPatterns(size_t table) const;
  const GrammarSymbolClasses& SymbolClasses() const { return classes_; }
  const TransferTables& Transfer() const { return contents_.transfer; }
  const GrammarContents& Contents() const { return contents_; }

  // Gives the compiled value names codes 1 to N of a name table, in their order. A table that
  // already holds names must hold exactly these at those codes; otherwise std::logic_error
  // (another name got one of these codes first).
  void SupplyFeatureNames(FeatureNameTable& names) const;

 private:
  explicit GrammarTables(GrammarContents contents);
  void Check() const;

  GrammarContents contents_;
  std::vector<FeatureDescriptor> descriptors_;
  std::unique_ptr<FeatureTables> features_;
  std::vector<SplitPatternTable> splitTables_;
  GrammarSymbolClasses classes_;
};
