// Assembly of fixture grammars into the stored table layout.
#include "grammar/GrammarBuilder.h"

#include <algorithm>
#include <tuple>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/SemanticCategoryTable.h"
#include "grammar/GrammarLoadError.h"

namespace {

// One class row per category code; the category's relations become its ancestor entries (a
// relation of the other kind is a flagged ancestor) and its relation to itself its depth.
void AppendCoreSemanticClasses(GrammarContents& contents) {
  // Code 0 gets a row as well, with an empty name, so that a row's index equals its category code.
  for (int code = 0; code < kSemanticCategoryCount; ++code) {
    SemanticClassRow row;
    row.name = code == 0 ? std::string() : SemanticCategoryNames[code];
    std::vector<SemanticAncestorEntry> entries;
    for (const SemanticRelation& relation :
         SemanticCategoryRelations(static_cast<uint32_t>(code))) {
      const bool flagged = relation.code >= kSemanticRelationFlag;
      const auto ancestor = static_cast<uint16_t>(relation.code & 0xFFFF);
      entries.push_back({ancestor, static_cast<uint16_t>(flagged ? 1 : 0), relation.weight});
      // Only an unflagged relation of the category to itself gives a depth; without one, depthRow
      // keeps its default.
      if (!flagged && ancestor == code) {
        row.depthRow = static_cast<int16_t>(contents.semanticDepths.size());
        contents.semanticDepths.push_back({static_cast<int16_t>(relation.weight), 0, 0});
      }
    }
    // Ancestors end up in ascending order; the stable sort leaves a flagged and an unflagged entry
    // for the same ancestor in the order of the relation table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.ancestor < b.ancestor; });
    // Taken before the insert below, so it is the index of this row's first entry in the array
    // that all rows share.
    row.firstAncestor = static_cast<uint16_t>(contents.semanticAncestors.size());
    row.ancestorCount = static_cast<uint16_t>(entries.size());
    contents.semanticAncestors.insert(contents.semanticAncestors.end(), entries.begin(),
                                      entries.end());
    contents.semanticClasses.push_back(std::move(row));
  }
}

}  // namespace

// Turns a spelled symbol into its code. Names starting with '@' are local to this builder and are
// numbered from kFirstAnonymousSymbol in order of first use, so the order of calls decides their
// codes; using a name again gives the same code. Other names must be known or the call throws.
uint16_t GrammarBuilder::Symbol(std::string_view name) {
  if (!name.empty() && name[0] == '@') {
    const auto found = anonymous_.find(name);
    if (found != anonymous_.end()) return found->second;
    const auto code =
        static_cast<uint16_t>(GrammarTables::kFirstAnonymousSymbol + anonymous_.size());
    anonymous_.emplace(std::string(name), code);
    return code;
  }
  // "$code" names a symbol below 15000 by its code, for names the builder cannot spell (a few
  // named symbols start with '@') and for codes without a name.
  if (name.size() > 1 && name[0] == '$') {
    unsigned code = 0;
    for (const char c : name.substr(1)) {
      // The limit is tested before each digit is added, so a long digit string cannot overflow:
      // the largest value reached is 14999 * 10 + 9 = 149999. A character that is no digit sets
      // the limit itself, so both cases end in the one throw below.
      if (c < '0' || c > '9' || code >= GrammarTables::kFirstAnonymousSymbol) {
        code = GrammarTables::kFirstAnonymousSymbol;
        break;
      }
      code = code * 10 + static_cast<unsigned>(c - '0');
    }
    if (code >= GrammarTables::kFirstAnonymousSymbol) {
      throw GrammarLoadError("symbol code \"" + std::string(name) + "\" is not below 15000");
    }
    return static_cast<uint16_t>(code);
  }
  const int code = FindGrammarSymbol(name);
  if (code < 0) throw GrammarLoadError("unknown grammar symbol \"" + std::string(name) + "\"");
  return static_cast<uint16_t>(code);
}

// The symbols are resolved before the spec is moved, because they are read from its strings, and
// an unknown name throws before anything is stored. A right symbol of 0 marks the rule as unary in
// Contents.
GrammarBuilder& GrammarBuilder::AddRule(RuleSpec rule) {
  const uint16_t result = Symbol(rule.result);
  const uint16_t left = Symbol(rule.left);
  const uint16_t right = rule.right.empty() ? 0 : Symbol(rule.right);
  rules_.push_back({std::move(rule), result, left, right});
  return *this;
}

// Stores a value as one head word (set number, 0x100 when required words follow, 0x200 when
// forbidden words follow), then those words, and returns its index in units of four words. An
// empty vector leaves its part out; any other must have the set's word count.
uint16_t GrammarBuilder::AddValue(uint16_t setId, std::vector<uint16_t> required,
                                  std::vector<uint16_t> forbidden) {
  const size_t words = kEngineFeatureGroups.at(setId).wordCount;
  if ((!required.empty() && required.size() != words) ||
      (!forbidden.empty() && forbidden.size() != words)) {
    throw GrammarLoadError("a value of feature set " + std::to_string(setId) + " needs " +
                           std::to_string(words) + " words");
  }
  const auto id = static_cast<uint16_t>(values_.size() / 4);
  values_.push_back(static_cast<uint16_t>(setId | (required.empty() ? 0 : 0x100) |
                                          (forbidden.empty() ? 0 : 0x200)));
  values_.insert(values_.end(), required.begin(), required.end());
  values_.insert(values_.end(), forbidden.begin(), forbidden.end());
  // Pads to a whole unit so the next id is exact: with two required and two forbidden words, 1 + 2
  // + 2 = 5 words become 8, and the next value's id is 2 higher.
  values_.resize((values_.size() + 3) / 4 * 4, 0);
  return id;
}

// Uses AddValue's head layout with 15 in the place of the set and one required word, the code. The
// four words fill one unit, so no padding is needed.
uint16_t GrammarBuilder::AddCodeValue(uint16_t code) {
  const auto id = static_cast<uint16_t>(values_.size() / 4);
  values_.insert(values_.end(), {static_cast<uint16_t>(15 | 0x100), code, 0, 0});
  return id;
}

GrammarBuilder& GrammarBuilder::SetSymbolSets(std::string_view symbol, SymbolFeatureGroups setIds) {
  symbolSets_[Symbol(symbol)] = setIds;
  return *this;
}

// Positions count from 1 here but from 0 in the table: position 3 of a set whose firstFeature is
// 20 is stored at index 22. A second call for the same position replaces the first.
GrammarBuilder& GrammarBuilder::SetPosition(uint16_t setId, uint16_t position, uint16_t bitCount,
                                            uint16_t firstBit, std::string_view pairs) {
  const FeatureGroupRow& set = kEngineFeatureGroups.at(setId);
  if (position < 1 || position > set.featureCount) {
    throw GrammarLoadError("feature set " + std::to_string(setId) + " has no position " +
                           std::to_string(position));
  }
  FeaturePositionRecord record;
  record.bitCount = bitCount;
  record.firstBit = firstBit;
  // Pairs are written "c=v" separated by blanks.
  for (size_t at = 0; at < pairs.size();) {
    if (pairs[at] == ' ') {
      ++at;
      continue;
    }
    // At least one character must follow the '='. The listed character may itself be '=', as in
    // "==1", but not a blank, which is skipped as a separator.
    if (at + 2 >= pairs.size() || pairs[at + 1] != '=') {
      throw GrammarLoadError("feature pairs \"" + std::string(pairs) + "\" are not c=v");
    }
    size_t end = at + 2;
    unsigned value = 0;
    while (end < pairs.size() && pairs[end] != ' ') value = value * 10 + (pairs[end++] - '0');
    record.pairs.push_back({pairs[at], static_cast<uint8_t>(value)});
    at = end;
  }
  positions_[set.firstFeature + position - 1u] = std::move(record);
  return *this;
}

GrammarBuilder& GrammarBuilder::AddFeatureName(std::string name) {
  names_.push_back(std::move(name));
  return *this;
}

// Patterns keep the order of the calls within their table; table numbers passed over become empty
// tables.
GrammarBuilder& GrammarBuilder::AddSplitPattern(size_t table, std::string text, uint16_t flags,
                                                uint16_t splitOffset, uint16_t result) {
  if (splitPatterns_.size() <= table) splitPatterns_.resize(table + 1);
  splitPatterns_[table].push_back({std::move(text), flags, result, splitOffset});
  return *this;
}

GrammarBuilder& GrammarBuilder::AddToClass(size_t classNumber, std::string_view symbol,
                                           uint8_t flag) {
  if (classes_.size() <= classNumber) classes_.resize(classNumber + 1);
  auto& entries = classes_[classNumber];
  const SymbolClassEntry entry{Symbol(symbol), flag};
  // Keeps the class sorted by symbol at every call; entries with the same symbol stay in the order
  // they were added, and duplicates are kept.
  const auto at =
      std::upper_bound(entries.begin(), entries.end(), entry,
                       [](const auto& a, const auto& b) { return a.symbol < b.symbol; });
  entries.insert(at, entry);
  return *this;
}

// The table is indexed by transfer code, so codes passed over get default records and a second
// call for a code replaces its record.
GrammarBuilder& GrammarBuilder::SetRuleProbability(uint16_t transferCode, uint16_t grammarLine,
                                                   int16_t logProbability) {
  if (probabilities_.size() <= transferCode) probabilities_.resize(size_t{transferCode} + 1);
  probabilities_[transferCode] = {grammarLine, logProbability};
  return *this;
}

GrammarBuilder& GrammarBuilder::AddDialogRecord(uint16_t grammarLine, int16_t logProbability) {
  dialog_.push_back({grammarLine, logProbability, "dialog"});
  return *this;
}

// Only sets a flag: the rows are made in Contents, so calling this twice adds them once.
GrammarBuilder& GrammarBuilder::AddCoreSemanticClasses() {
  coreSemanticClasses_ = true;
  return *this;
}

// Lays out everything collected so far as a new GrammarContents. The collected data is copied and
// not used up, so more can be added and Contents called again; the only member it changes is
// ruleNumbers_, which it fills anew.
GrammarContents GrammarBuilder::Contents() {
  GrammarContents contents;

  // Rule order: by left symbol; inside, variant 0 unary, variant 0 binary, variant 1 unary,
  // variant 1 binary; binary rules by encoded right symbol; otherwise as added.
  std::vector<size_t> order(rules_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Right symbol 7 encodes as 14 for variant 0 and 15 for variant 1. Unary rules sort ahead of
  // binary ones because false is less than true.
  auto key = [&](size_t i) {
    const PendingRule& r = rules_[i];
    const bool binary = r.right != 0;
    const unsigned right = binary ? r.right * 2u + r.spec.rightVariant : 0u;
    return std::make_tuple(r.left, r.spec.leftVariant, binary, right);
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });

  uint32_t symbolCount = 0;
  for (const PendingRule& r : rules_) {
    // One more than the highest symbol code in use, so that leftSymbols can be indexed by any
    // symbol of a rule.
    symbolCount = std::max<uint32_t>({symbolCount, r.result + 1u, r.left + 1u, r.right + 1u});
  }
  for (const auto& [symbol, sets] : symbolSets_)
    symbolCount = std::max<uint32_t>(symbolCount, symbol + 1u);
  contents.leftSymbols.resize(symbolCount);
  contents.rules.emplace_back();  // record 0 is empty
  // Starts with an entry for the empty record 0, so that flags and rules share their indexes.
  std::vector<uint8_t> commaFlags(1, 0);
  contents.rightLists.emplace_back();
  contents.operations.assign(4, 0);  // unit 0 holds the empty list
  ruleNumbers_.clear();

  // Each pass handles one left symbol; at moves on only in the variant loop, which takes the rules
  // with leftVariant 0 and then those with 1.
  for (size_t at = 0; at < order.size();) {
    const uint16_t symbol = rules_[order[at]].left;
    LeftSymbolRecord& block = contents.leftSymbols[symbol];
    // The block stores one start and four counts, so the sort order is what locates each part:
    // with firstRule 5, two unary and three binary rules of variant 0, the unary rules of variant
    // 1 start at 5 + 2 + 3 = 10.
    block.firstRule = static_cast<uint16_t>(contents.rules.size());
    for (unsigned variant = 0; variant < 2; ++variant) {
      uint16_t unary = 0, binary = 0;
      std::vector<RightListEntry> list;
      for (; at < order.size() && rules_[order[at]].left == symbol &&
             rules_[order[at]].spec.leftVariant == variant;
           ++at) {
        const PendingRule& r = rules_[order[at]];
        GrammarRule rule;
        rule.flags = r.spec.flags;
        rule.firstWordIndex = r.spec.firstWordIndex;
        rule.resultSymbol = r.result;
        rule.leftSymbol = r.left;
        rule.rightSymbol = r.right;
        rule.features.resultValues = r.spec.resultValues;
        rule.features.leftConstraint = r.spec.leftConstraint;
        rule.features.rightConstraint = r.spec.rightConstraint;
        rule.transferCode = r.spec.transferCode;
        rule.weight = r.spec.weight;
        if (!r.spec.operations.empty()) {
          // The start counts units of four, the count single entries. With unit 0 taken, a first
          // list of five entries starts at unit 1 and is padded to two units, so the next list
          // starts at unit 3.
          rule.features.operationStart = static_cast<uint16_t>(contents.operations.size() / 4);
          rule.features.operationCount = static_cast<uint16_t>(r.spec.operations.size());
          contents.operations.insert(contents.operations.end(), r.spec.operations.begin(),
                                     r.spec.operations.end());
          contents.operations.resize((contents.operations.size() + 3) / 4 * 4, 0);
        }
        // A rule's number is known only now that the rules are sorted. If a tag is used twice, the
        // rule later in table order keeps it.
        if (!r.spec.tag.empty()) {
          ruleNumbers_[r.spec.tag] = static_cast<uint16_t>(contents.rules.size());
        }
        contents.rules.push_back(rule);
        commaFlags.push_back(r.spec.commaList ? 1 : 0);
        if (r.right == 0) {
          ++unary;
          continue;
        }
        ++binary;
        const auto encoded = static_cast<uint16_t>(r.right * 2 + r.spec.rightVariant);
        // Sorting has put rules with the same encoded right symbol next to each other, so
        // comparing with the last entry is enough: 14, 14, 15 gives 14 with count 2 and 15 with
        // count 1.
        if (list.empty() || list.back().symbol != encoded) list.push_back({encoded, 0});
        ++list.back().ruleCount;
      }
      (variant == 0 ? block.unaryCount0 : block.unaryCount1) = unary;
      (variant == 0 ? block.binaryCount0 : block.binaryCount1) = binary;
      if (!list.empty()) {
        (variant == 0 ? block.rightList0 : block.rightList1) =
            static_cast<uint16_t>(contents.rightLists.size());
        contents.rightLists.insert(contents.rightLists.end(), list.begin(), list.end());
        // The end mark separates this list from the next one in the shared array.
        contents.rightLists.push_back({GrammarTables::kEndOfSymbolList, 0});
      }
    }
  }

  for (const auto& [symbol, sets] : symbolSets_) {
    if (contents.symbolGroups.size() <= symbol) contents.symbolGroups.resize(symbol + 1u);
    contents.symbolGroups[symbol] = sets;
  }
  size_t positionCount = 0;
  for (const FeatureGroupRow& set : kEngineFeatureGroups) {
    positionCount = std::max<size_t>(positionCount, size_t{set.firstFeature} + set.featureCount);
  }
  // An unset position reads one bit and lists no character, so it never sets anything.
  contents.positions.resize(positionCount);
  for (const FeatureGroupRow& set : kEngineFeatureGroups) {
    for (uint16_t i = 0; i < set.featureCount; ++i) {
      contents.positions[set.firstFeature + i] = {1, i, 0, {}};
    }
  }
  // Must come after the defaults, which would otherwise overwrite the positions that were set.
  for (const auto& [index, record] : positions_) contents.positions.at(index) = record;
  contents.valueWords = values_;
  contents.featureNames = names_;
  contents.splitPatterns = splitPatterns_;
  contents.symbolClasses = classes_;
  contents.ruleProbabilities = probabilities_;
  contents.dialogTable = dialog_;
  // The flags are handed over only if some rule is a comma list; otherwise commaListRuleFlags
  // stays empty.
  if (std::find(commaFlags.begin(), commaFlags.end(), 1) != commaFlags.end()) {
    contents.commaListRuleFlags = std::move(commaFlags);
  }
  if (coreSemanticClasses_) AppendCoreSemanticClasses(contents);
  contents.transfer = transfer_;
  return contents;
}

GrammarBuilder& GrammarBuilder::SetTransferTables(TransferTables tables) {
  transfer_ = std::move(tables);
  return *this;
}

std::unique_ptr<const GrammarTables> GrammarBuilder::Build() {
  return GrammarTables::Create(Contents());
}

// Numbers exist only after Contents or Build has run; before that every tag throws. Rules added
// since then have no number until the next run, which may also shift the existing ones.
uint16_t GrammarBuilder::RuleNumber(std::string_view tag) const {
  const auto found = ruleNumbers_.find(tag);
  if (found == ruleNumbers_.end()) {
    throw GrammarLoadError("no rule is tagged \"" + std::string(tag) + "\"");
  }
  return found->second;
}
