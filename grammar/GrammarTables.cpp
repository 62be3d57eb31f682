// Checks of a grammar as a whole, and its lookups.
#include "grammar/GrammarTables.h"

#include <set>
#include <stdexcept>
#include <string>

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarLoadError.h"

namespace {

// The code at the boundary of named and anonymous symbols; no table may use it.
constexpr uint16_t kAmbiguousSymbol = 14999;

// Uses the error without an offset, because these checks see filled tables and no longer know a
// byte position.
[[noreturn]] void Reject(const std::string& message) { throw GrammarLoadError(message); }

std::string RuleName(size_t index) { return "rule " + std::to_string(index); }

}  // namespace

// The constructor is private, so std::make_unique could not call it. It does all the checking, and
// a failed check throws before any pointer is handed out.
std::unique_ptr<const GrammarTables> GrammarTables::Create(GrammarContents contents) {
  return std::unique_ptr<const GrammarTables>(new GrammarTables(std::move(contents)));
}

// Builds the derived tables first and calls Check last, because Check looks up value ids through
// features_. Everything derived is made from contents_, the member, since the parameter has
// already been moved from.
GrammarTables::GrammarTables(GrammarContents contents) : contents_(std::move(contents)) {
  descriptors_.reserve(contents_.positions.size());
  for (size_t k = 0; k < contents_.positions.size(); ++k) {
    const FeaturePositionRecord& position = contents_.positions[k];
    if (position.pairs.size() > FeaturePositionRecord::kMaxPairs) {
      Reject("feature position record " + std::to_string(k + 1) + " has more than 50 pairs");
    }
    descriptors_.push_back({position.bitCount, position.firstBit, position.pairs});
  }
  // An std::invalid_argument raised while the feature tables are built becomes a GrammarLoadError
  // with the same text, so callers have one error type to handle for it.
  try {
    features_ = std::make_unique<FeatureTables>(kEngineFeatureGroups, descriptors_,
                                                contents_.symbolGroups, contents_.valueWords);
  } catch (const std::invalid_argument& e) {
    Reject(e.what());
  }
  // Table order is kept, so index k in splitTables_ is index k in the contents. The SplitPattern
  // constructor itself throws for a text over 31 bytes or more than 6 words.
  for (const auto& table : contents_.splitPatterns) {
    SplitPatternTable prepared;
    prepared.reserve(table.size());
    for (const SplitPatternRecord& record : table) prepared.emplace_back(record);
    splitTables_.push_back(std::move(prepared));
  }
  classes_ = GrammarSymbolClasses(contents_.symbolClasses);
  Check();
}

// The order matters: table sizes come first, then each rule, and the symbol blocks after that,
// since the block walk indexes rules and right lists by relying on the earlier limits. The first
// problem found throws, so one message is reported per attempt.
void GrammarTables::Check() const {
  CheckTransferTables(contents_.transfer);
  const auto& rules = contents_.rules;
  const auto& symbols = contents_.leftSymbols;
  const auto& lists = contents_.rightLists;
  if (rules.empty()) Reject("the rule table is empty (record 0 is required)");
  // Rule indexes are 16 bits in firstRule, so 65536 records, numbered 0 to 65535, are the most
  // that a block can reach.
  if (rules.size() > 0x10000) Reject("more than 65536 rules");
  // Symbols travel doubled with a variant bit in 16 bits, below the end mark 65535.
  if (symbols.size() > kSymbolLimit) {
    Reject("more than " + std::to_string(kSymbolLimit) + " left-symbol records");
  }
  if (lists.size() > 0xFFFF) Reject("more than 65535 right-list entries");
  if (contents_.operations.size() % FeatureTables::kGranuleWords != 0) {
    Reject("the operation area is not made of whole 8-byte units");
  }
  // Unit starts are 16 bits.
  if (contents_.operations.size() / FeatureTables::kGranuleWords > 0x10000) {
    Reject("the operation area has more than 65536 units");
  }

  // With at most 32767 records, the highest symbol accepted here is 32766, which encodes to 65533
  // at most and so cannot be mistaken for the end mark.
  auto checkSymbol = [&](uint16_t symbol, const std::string& where) {
    if (symbol == kAmbiguousSymbol) Reject(where + " uses symbol 14999");
    if (symbol >= symbols.size()) {
      Reject(where + " uses symbol " + std::to_string(symbol) + " beyond the " +
             std::to_string(symbols.size()) + " left-symbol records");
    }
  };
  // Id 0 stands for no value and is skipped. For the others, ValueRecord is called just for the
  // std::out_of_range it throws on a bad id; its result is dropped.
  auto checkValue = [&](uint16_t id, const std::string& where) {
    if (id == 0) return;
    try {
      features_->ValueRecord(id);
    } catch (const std::out_of_range&) {
      Reject(where + " names value id " + std::to_string(id) +
             ", which is outside the value table");
    }
  };

  // Starts at 1 because record 0 is the empty rule, which names no real symbols.
  for (size_t r = 1; r < rules.size(); ++r) {
    const GrammarRule& rule = rules[r];
    const std::string name = RuleName(r);
    checkSymbol(rule.resultSymbol, name);
    checkSymbol(rule.leftSymbol, name);
    // A right symbol of 0 marks a unary rule, so there is nothing to look up.
    if (rule.rightSymbol != 0) checkSymbol(rule.rightSymbol, name);
    for (uint16_t id : rule.features.resultValues) checkValue(id, name);
    for (uint16_t id : rule.features.leftConstraint) checkValue(id, name);
    for (uint16_t id : rule.features.rightConstraint) checkValue(id, name);
    // The start counts units and the length counts words. With four words a unit, start 3 and
    // length 5 cover words 12 to 16, so the area must hold at least 17 words. An empty list may
    // start exactly at the end.
    const size_t start = size_t{rule.features.operationStart} * FeatureTables::kGranuleWords;
    if (start + rule.features.operationCount > contents_.operations.size()) {
      Reject(name + " has an operation list of " + std::to_string(rule.features.operationCount) +
             " words at unit " + std::to_string(rule.features.operationStart) +
             " outside the operation area");
    }
  }

  // An empty table means no rule is marked; otherwise there must be one mark per rule, record 0
  // included.
  if (!contents_.commaListRuleFlags.empty() &&
      contents_.commaListRuleFlags.size() != rules.size()) {
    Reject("the comma-list rule marks do not cover the " + std::to_string(rules.size()) + " rules");
  }
  const auto& classes = contents_.semanticClasses;
  if (classes.size() > 0x10000) Reject("more than 65536 semantic classes");
  for (size_t c = 0; c < classes.size(); ++c) {
    const SemanticClassRow& row = classes[c];
    const std::string name = "semantic class " + std::to_string(c);
    // Any negative depth row means no depth; the sign is tested before the cast to an unsigned
    // index.
    if (row.depthRow >= 0 && size_t(row.depthRow) >= contents_.semanticDepths.size()) {
      Reject(name + " names a depth row outside the depth table");
    }
    // Must come before the loop below, which indexes the ancestor table without a test of its own.
    if (size_t{row.firstAncestor} + row.ancestorCount > contents_.semanticAncestors.size()) {
      Reject(name + " has ancestor entries outside the ancestor table");
    }
    for (size_t e = row.firstAncestor; e < size_t{row.firstAncestor} + row.ancestorCount; ++e) {
      const SemanticAncestorEntry& entry = contents_.semanticAncestors[e];
      if (entry.ancestor >= classes.size()) Reject(name + " has an unknown ancestor");
      // The first entry is not compared, as the one before it may belong to another class. Equal
      // neighbours are accepted.
      if (e > row.firstAncestor && contents_.semanticAncestors[e - 1].ancestor > entry.ancestor) {
        Reject(name + " has ancestor entries out of order");
      }
    }
  }

  for (size_t s = 0; s < symbols.size(); ++s) {
    const LeftSymbolRecord& block = symbols[s];
    // A symbol without rules is skipped whole, so its firstRule and right-list starts may hold
    // anything.
    if (block.RuleCount() == 0) continue;
    const std::string name = "symbol " + std::to_string(s);
    if (s == kAmbiguousSymbol) Reject(name + " has rules");
    if (s >= GrammarTables::kFirstAnonymousSymbol &&
        (block.unaryCount0 != 0 || block.unaryCount1 != 0)) {
      Reject("unary rules on anonymous " + name);
    }
    // firstRule 0 would take in the empty rule. A block at 10 with counts 2, 3, 1 and 4 covers
    // rules 10 to 19 and needs a table of at least 20 records.
    if (block.firstRule == 0 || size_t{block.firstRule} + block.RuleCount() > rules.size()) {
      Reject(name + " has a rule block outside the rule table");
    }
    // With that same block, variant 0 has unary rules 10 and 11 and binary rules 12 to 14; variant
    // 1 has unary rule 15 and binary rules 16 to 19.
    for (unsigned variant = 0; variant < 2; ++variant) {
      for (uint32_t r = block.UnaryStart(variant); r < block.BinaryStart(variant); ++r) {
        if (rules[r].leftSymbol != s || rules[r].rightSymbol != 0) {
          Reject(RuleName(r) + " is not a unary rule of " + name);
        }
      }
      const uint16_t binaries = block.BinaryCount(variant);
      // Without binary rules the variant needs no right list, so its start entry is not looked at.
      if (binaries == 0) continue;
      // Walk the right list: ascending symbols, runs that add up to the binary rules, an end.
      uint32_t rule = block.BinaryStart(variant);
      // Kept in 32 bits so that a sum of 16-bit run lengths cannot wrap round to the expected
      // count.
      uint32_t total = 0;
      // Below every encoded symbol, so the first entry passes the order test even when it is 0.
      int previous = -1;
      for (size_t e = block.RightList(variant);; ++e) {
        // Entry 0 is unused and so cannot start a list. Reaching the table's size means that no
        // end mark was found.
        if (e == 0 || e >= lists.size()) {
          Reject(name + " has a right list that runs outside the right-list table");
        }
        const RightListEntry& entry = lists[e];
        if (entry.symbol == GrammarTables::kEndOfSymbolList) break;
        // Strictly ascending, so a repeated entry is refused. Both variants of one symbol may
        // follow each other: symbol 12 gives 24 and then 25.
        if (static_cast<int>(entry.symbol) <= previous) {
          Reject(name + " has a right list out of symbol order");
        }
        previous = entry.symbol;
        checkSymbol(static_cast<uint16_t>(entry.symbol / 2), name + "'s right list");
        total += entry.ruleCount;
        // Leaves before the run is walked, so that rule never moves past this variant's binary
        // rules, which the block check has shown to be in the table. The excess is then reported
        // by the comparison after the loop.
        if (total > binaries) break;
        for (uint32_t k = 0; k < entry.ruleCount; ++k, ++rule) {
          // A rule record holds the bare symbol, so entries 24 and 25 both require right symbol
          // 12.
          if (rules[rule].leftSymbol != s || rules[rule].rightSymbol != entry.symbol / 2) {
            Reject(RuleName(rule) + " does not join " + name + " with symbol " +
                   std::to_string(entry.symbol / 2));
          }
        }
      }
      // Catches both a list that ends too soon and one that was left early for claiming too many
      // rules.
      if (total != binaries) {
        Reject(name + " has a right list whose rule counts do not add up to its " +
               std::to_string(binaries) + " binary rules");
      }
    }
  }

  // Codes 1 to N follow from list order, so a repeated name would have two codes.
  std::set<std::string, std::less<>> seen;
  for (const std::string& featureName : contents_.featureNames) {
    if (featureName.empty()) Reject("an empty feature value name");
    if (!seen.insert(featureName).second) {
      Reject("the feature value name \"" + featureName + "\" is listed twice");
    }
  }
}

// Returns a reference in both cases, so the empty block is a static object that outlives the call.
const LeftSymbolRecord& GrammarTables::LeftSymbol(uint32_t symbol) const {
  static const LeftSymbolRecord kNone;
  if (symbol >= contents_.leftSymbols.size()) return kNone;
  return contents_.leftSymbols[symbol];
}

std::span<const RightListEntry> GrammarTables::RightList(uint16_t start) const {
  const auto& lists = contents_.rightLists;
  if (start == 0 || start >= lists.size()) return {};
  // Finds the end mark and includes it: a list from entry 5 with its mark at entry 8 gives four
  // entries. If the table ends before a mark, the span stops there without one.
  size_t end = start;
  while (end < lists.size() && lists[end].symbol != GrammarTables::kEndOfSymbolList) ++end;
  if (end < lists.size()) ++end;
  return std::span<const RightListEntry>(lists).subspan(start, end - start);
}

// The static empty table lets callers loop over a missing table as over one without patterns.
const SplitPatternTable& GrammarTables::SplitPatterns(size_t table) const {
  static const SplitPatternTable kNone;
  if (table >= splitTables_.size()) return kNone;
  return splitTables_[table];
}

void GrammarTables::SupplyFeatureNames(FeatureNameTable& names) const {
  names.SupplyCompiledNames(contents_.featureNames);
}
