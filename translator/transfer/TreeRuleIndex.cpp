#include "translator/transfer/TreeRuleIndex.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "translator/transfer/LaterTermSearch.h"
#include "translator/transfer/NodeAloneTests.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

// A symbol-name test that every node passes.
bool HoldsEverywhere(const TreeRuleItem& item) { return item.kind == 1 && item.text == "*"; }

// Conditions with an effect on the matching that follows: "skip" (kind 23) lets skipped nodes
// show, and kind 25 keeps the ancestors it found for kind 26.
bool HasEffect(const TreeRuleItem& item) { return item.kind == 23 || item.kind == 25; }

// The term's conditions in the order the interpreter tests them. Before the first condition with
// an effect, the order cannot change a term's verdict (the conditions only read), so the tests of
// the node alone come first, symbol names first of all: the cheapest turn a node away first, and
// all of them can open the rule. From that condition on, the order is the rule's.
void AppendConditions(const TreeRuleTable& table, const TreeRuleTerm& term,
                      std::vector<uint32_t>& conditions) {
  // Each item's part first, then the parts in order: no lists per part, for an index is built
  // over thousands of terms at start-up.
  enum Part : uint8_t { kSymbolTest, kOtherTest, kRest, kEffectOn, kAction };
  std::array<Part, 256> parts;  // a term holds at most 255 items
  const size_t first = term.firstItem;
  const size_t count =
      first < table.items.size() ? std::min<size_t>(term.itemCount, table.items.size() - first) : 0;
  bool effectOn = false;
  for (size_t i = 0; i < count; ++i) {
    const TreeRuleItem& item = table.items[first + i];
    if (item.IsAction()) {
      parts[i] = kAction;
    } else if (effectOn || HasEffect(item)) {
      effectOn = true;
      parts[i] = kEffectOn;
    } else if (item.kind == 1) {
      parts[i] = kSymbolTest;
    } else {
      parts[i] = TestsTheNodeAlone(item.kind) ? kOtherTest : kRest;
    }
  }
  // Placed by counting: the parts follow each other in their order, items in theirs.
  std::array<size_t, kAction> starts{};
  for (size_t i = 0; i < count; ++i) {
    if (parts[i] != kAction) ++starts[parts[i]];
  }
  size_t end = conditions.size();
  for (size_t& start : starts) {
    const size_t size = start;
    start = end;
    end += size;
  }
  conditions.resize(end);
  for (size_t i = 0; i < count; ++i) {
    if (parts[i] != kAction) conditions[starts[parts[i]]++] = static_cast<uint32_t>(first + i);
  }
}

// The symbol-name pattern that a condition compares with a symbol's name: a symbol-name test's
// text; an ancestor test's (kinds 17, 24 and 25) without the "'" that asks for flag 0x0001, which
// the caller tests. No data for any other item, and for "*", which the caller settles.
std::string_view NameTestedBy(const TreeRuleItem& item) {
  if (item.IsAction()) return {};
  if (item.kind == 1) return item.text;
  if ((item.kind == 17 || item.kind == 24 || item.kind == 25) && item.text != "*") {
    std::string_view name = item.text;
    if (!name.empty() && name.back() == '\'') name.remove_suffix(1);
    return name;
  }
  return {};
}

// What tells openings apart: the parent opening and the test's kind, code-string index and text.
struct OpeningKey {
  int32_t parent;
  uint8_t kind;
  uint32_t parameter;
  std::string_view text;

  bool operator==(const OpeningKey&) const = default;
};

struct OpeningKeyHash {
  size_t operator()(const OpeningKey& key) const {
    size_t hash = std::hash<std::string_view>()(key.text);
    for (const uint64_t part : {uint64_t{static_cast<uint32_t>(key.parent)}, uint64_t{key.kind},
                                uint64_t{key.parameter}}) {
      hash = (hash ^ part) * 0x100000001B3ull;
    }
    return hash;
  }
};

// A name pattern without wildcards matches only its own text.
bool IsExactPattern(std::string_view pattern) {
  return !pattern.empty() && pattern != "*" &&
         !(pattern.size() > 1 && (pattern.front() == '*' || pattern.back() == '*'));
}

}  // namespace

TreeRuleIndex::TreeRuleIndex(const TreeRuleTable& table)
    : table_(&table),
      ruleCount_(table.rules.size()),
      termCount_(table.terms.size()),
      itemCount_(table.items.size()),
      ruleOpenings_(table.rules.size(), -1),
      ruleFirstOpenings_(table.rules.size(), -1),
      ruleLeadingTests_(table.rules.size(), 0),
      exactHeadwords_(table.rules.size(), nullptr),
      exactTexts_(table.rules.size(), nullptr) {
  conditionStarts_.reserve(table.terms.size() + 1);
  conditions_.reserve(table.items.size());
  for (const TreeRuleTerm& term : table.terms) {
    conditionStarts_.push_back(conditions_.size());
    AppendConditions(table, term, conditions_);
  }
  conditionStarts_.push_back(conditions_.size());

  exactSymbols_.reserve(table.items.size());
  std::unordered_map<std::string_view, int32_t> patternRows;
  for (const TreeRuleItem& item : table.items) {
    int32_t exact = kNotASymbolTest;
    const std::string_view name = NameTestedBy(item);
    if (!name.data()) {
      // Not a name test.
    } else if (IsExactPattern(name)) {
      const int code = FindGrammarSymbol(name);
      exact = code >= 0 ? code : kNoSymbolMatches;
    } else {
      const auto [at, added] = patternRows.try_emplace(name, static_cast<int32_t>(patternRows.size()));
      if (added) patternTexts_.push_back(name);
      exact = kFirstPatternRow - at->second;
    }
    exactSymbols_.push_back(exact);
  }
  patternRows_ = patternRows.size();

  // An opening is known by its parent and its test: kind, code-string index and text.
  std::unordered_map<OpeningKey, int32_t, OpeningKeyHash> known;
  known.reserve(table.rules.size());
  int32_t symbolOpenings = 0;
  // The tests of the node alone that open the first term's conditions, rule by rule.
  std::vector<const TreeRuleItem*> tests;
  for (size_t r = 0; r < table.rules.size(); ++r) {
    tests.clear();
    const TreeRule& rule = table.rules[r];
    if (rule.termCount > 0 && rule.firstTerm < table.terms.size()) {
      for (const uint32_t c : ConditionsOf(rule.firstTerm)) {
        // A first test of where the node begins closes the chain: it has no effects either.
        if (table.items[c].kind == 17) tests.push_back(&table.items[c]);
        if (!TestsTheNodeAlone(table.items[c].kind)) break;
        tests.push_back(&table.items[c]);
      }
    }
    int32_t opening = -1;
    for (const TreeRuleItem* test : tests) {
      if ((test->kind == 14 || test->kind == 15) && exactHeadwords_[r] == nullptr &&
          IsExactPattern(test->text))
        exactHeadwords_[r] = &test->text;
      if (test->kind == 13 && exactTexts_[r] == nullptr && IsExactPattern(test->text))
        exactTexts_[r] = &test->text;
      if (HoldsEverywhere(*test)) continue;
      const uint32_t parameter = test->kind == 2 ? test->parameter : 0;
      const auto [at, added] =
          known.try_emplace(OpeningKey{opening, test->kind, parameter, test->text},
                            static_cast<int32_t>(openings_.size()));
      if (added) {
        const uint8_t fields =
            static_cast<uint8_t>(::FieldsReadBy(test->kind) | kTreeShape |
                                 (opening >= 0 ? openings_[static_cast<size_t>(opening)].fields : 0));
        openings_.push_back({test, opening, test->kind == 1 ? symbolOpenings++ : -1, fields,
                             test->kind == 17});
      }
      opening = at->second;
      if (ruleFirstOpenings_[r] < 0) ruleFirstOpenings_[r] = opening;
    }
    ruleOpenings_[r] = opening;
    ruleLeadingTests_[r] = opening >= 0 ? static_cast<uint32_t>(tests.size()) : 0;
  }
  verdictRows_ = static_cast<size_t>(symbolOpenings);
  IndexRules();
}

void TreeRuleIndex::IndexRules() {
  patternVerdicts_ = ZeroedVerdicts(patternRows_ * kColumns);
  verdicts_ = ZeroedVerdicts(verdictRows_ * kColumns);
  for (size_t r = 0; r < ruleCount_; ++r) {
    if (exactHeadwords_[r] != nullptr) {
      rulesByHeadword_[*exactHeadwords_[r]].push_back(static_cast<uint32_t>(r));
    }
    if (exactTexts_[r] != nullptr) {
      rulesByText_[*exactTexts_[r]].push_back(static_cast<uint32_t>(r));
    }
  }

  rulesByFirstOpening_.resize(openings_.size());
  const size_t words = (ruleCount_ + 63) / 64;
  withoutHeadword_.assign(words, 0);
  withoutText_.assign(words, 0);
  withoutFirstSymbol_.assign(words, 0);
  for (size_t r = 0; r < ruleCount_; ++r) {
    const uint64_t bit = uint64_t{1} << (r % 64);
    if (exactHeadwords_[r] == nullptr) withoutHeadword_[r / 64] |= bit;
    if (exactTexts_[r] == nullptr) withoutText_[r / 64] |= bit;
    const int32_t first = ruleFirstOpenings_[r];
    if (first >= 0 && IsSymbolOpening(static_cast<size_t>(first))) {
      rulesByFirstOpening_[static_cast<size_t>(first)].push_back(static_cast<uint32_t>(r));
    } else {
      withoutFirstSymbol_[r / 64] |= bit;
    }
  }
  for (size_t o = 0; o < openings_.size(); ++o) {
    if (!rulesByFirstOpening_[o].empty()) symbolFirstOpenings_.push_back(static_cast<uint32_t>(o));
  }
  firstOpeningsBySymbol_ = std::make_unique<std::atomic<const std::vector<uint32_t>*>[]>(kColumns);
  rulesOpenedBySymbol_ = std::make_unique<std::atomic<const std::vector<RuleBits>*>[]>(kColumns);
  PlanNextSearches();
  IndexNeeds();
  IndexRulesThrough();
}

void TreeRuleIndex::IndexRulesThrough() {
  // Each (opening, rule) pair of a rule's chain, counted by opening and then placed, rules
  // ascending within each: linear passes, for a table has thousands of rules.
  std::vector<uint32_t> counts(openings_.size() + 1, 0);
  for (size_t r = 0; r < ruleCount_; ++r) {
    for (int32_t o = ruleOpenings_[r]; o >= 0; o = ParentOf(static_cast<size_t>(o)))
      ++counts[static_cast<size_t>(o) + 1];
  }
  for (size_t o = 0; o < openings_.size(); ++o) counts[o + 1] += counts[o];
  std::vector<uint32_t> rules(counts.back());
  std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
  for (size_t r = 0; r < ruleCount_; ++r) {
    for (int32_t o = ruleOpenings_[r]; o >= 0; o = ParentOf(static_cast<size_t>(o)))
      rules[fill[static_cast<size_t>(o)]++] = static_cast<uint32_t>(r);
  }
  // Folded into words of rule bits.
  rulesThrough_.clear();
  rulesThroughStarts_.assign(openings_.size() + 1, 0);
  for (size_t o = 0; o < openings_.size(); ++o) {
    rulesThroughStarts_[o] = static_cast<uint32_t>(rulesThrough_.size());
    for (uint32_t i = counts[o]; i < counts[o + 1]; ++i) {
      const uint32_t word = rules[i] / 64;
      if (rulesThrough_.size() == rulesThroughStarts_[o] || rulesThrough_.back().word != word)
        rulesThrough_.push_back({word, 0});
      rulesThrough_.back().bits |= uint64_t{1} << (rules[i] % 64);
    }
  }
  rulesThroughStarts_[openings_.size()] = static_cast<uint32_t>(rulesThrough_.size());
}

void TreeRuleIndex::IndexNeeds() {
  // Each need a rule has, once, rule by rule: the rule's needs from ownStarts[r].
  std::vector<uint32_t> ownNeeds;
  std::vector<uint32_t> ownStarts(ruleCount_ + 1, 0);
  const auto needOf = [&](auto& map, std::string_view key) {
    const auto [at, added] = map.try_emplace(key, static_cast<uint32_t>(needStarts_.size()));
    if (added) needStarts_.push_back(0);
    return at->second;
  };
  needStarts_.clear();
  std::vector<uint32_t> own;
  for (size_t r = 0; r < ruleCount_; ++r) {
    ownStarts[r] = static_cast<uint32_t>(ownNeeds.size());
    const TreeRule& rule = table_->rules[r];
    if (rule.firstTerm + size_t{rule.termCount} > table_->terms.size()) continue;
    own.clear();
    for (size_t k = 0; k < rule.termCount; ++k) {
      // A repeated term may match no node at all.
      if (table_->terms[rule.firstTerm + k].LinkMode() == 2) continue;
      for (const uint32_t c : ConditionsOf(rule.firstTerm + k)) {
        const TreeRuleItem& item = table_->items[c];
        if (item.kind == 1) {
          // The agenda notes each named symbol on its own.
          const int32_t symbol = ExactSymbolOf(c);
          if (symbol < 0 || symbol >= kGrammarSymbolCount) continue;
          const size_t code = static_cast<size_t>(symbol);
          if (needBySymbol_.size() <= code) needBySymbol_.resize(code + 1, -1);
          if (needBySymbol_[code] < 0) {
            needBySymbol_[code] = static_cast<int32_t>(needStarts_.size());
            needStarts_.push_back(0);
          }
          own.push_back(static_cast<uint32_t>(needBySymbol_[code]));
        } else if ((item.kind == 14 || item.kind == 15) && IsExactPattern(item.text)) {
          own.push_back(needOf(needByHeadword_, item.text));
        } else if (item.kind == 13 && IsExactPattern(item.text)) {
          own.push_back(needOf(needByText_, item.text));
        } else if (item.kind == 11 && !FeaturesMatch(item.text, {})) {
          // Patterns that the empty string passes are left out: a deleted or inserted node has
          // no features, and the agenda notes no empty string.
          own.push_back(needOf(needByFeatures_, item.text));
        } else if ((item.kind == 14 || item.kind == 15) && !NamePattern(item.text).Matches({})) {
          own.push_back(needOf(needByHeadwordPattern_, item.text));
        }
      }
    }
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    ownNeeds.insert(ownNeeds.end(), own.begin(), own.end());
  }
  ownStarts[ruleCount_] = static_cast<uint32_t>(ownNeeds.size());
  // The patterns, by need: the agenda tests each on every new string it meets.
  featuresNeeds_.assign(needByFeatures_.begin(), needByFeatures_.end());
  // Headword patterns by the character their names end with, else begin with: a headword is
  // tested against those of its own characters and the few that have neither.
  headwordPatternNeeds_.assign(kCharacterRows + 1, {});
  for (const auto& [text, need] : needByHeadwordPattern_) {
    const NamePattern pattern(text);
    const int last = pattern.LastCharacter();
    const int first = pattern.FirstCharacter();
    const size_t row = last >= 0    ? static_cast<size_t>(last)
                       : first >= 0 ? 256 + static_cast<size_t>(first)
                                    : kCharacterRows;
    headwordPatternNeeds_[row].emplace_back(pattern, need);
  }
  const auto byNeed = [](const auto& a, const auto& b) { return a.second < b.second; };
  std::sort(featuresNeeds_.begin(), featuresNeeds_.end(), byNeed);
  for (auto& row : headwordPatternNeeds_) std::sort(row.begin(), row.end(), byNeed);
  // One unmet need holds a rule back, and meeting a need visits every rule that has it: each rule
  // keeps the two of its needs that the fewest rules share, which hold it back about as often as
  // all of them would, while a need most rules have (a common symbol) is met at a small cost.
  constexpr size_t kNeedsKept = 2;
  const size_t needs = needStarts_.size();
  std::vector<uint32_t> shared(needs, 0);
  for (const uint32_t need : ownNeeds) ++shared[need];
  const auto fewer = [&](uint32_t a, uint32_t b) {
    return shared[a] != shared[b] ? shared[a] < shared[b] : a < b;
  };
  // The kept needs of each rule, then grouped by need with the rules in order.
  ruleNeedCounts_.assign(ruleCount_, 0);
  std::vector<std::array<uint32_t, kNeedsKept>> kept(ruleCount_);
  needStarts_.assign(needs + 1, 0);
  for (size_t r = 0; r < ruleCount_; ++r) {
    std::array<uint32_t, kNeedsKept>& best = kept[r];
    uint16_t count = 0;
    for (uint32_t i = ownStarts[r]; i < ownStarts[r + 1]; ++i) {
      uint32_t need = ownNeeds[i];
      // Insertion into the few kept so far, fewest shared first.
      for (size_t slot = 0; slot < kNeedsKept; ++slot) {
        if (slot == count) {
          best[slot] = need;
          ++count;
          break;
        }
        if (fewer(need, best[slot])) std::swap(need, best[slot]);
      }
    }
    ruleNeedCounts_[r] = count;
    for (uint16_t k = 0; k < count; ++k) ++needStarts_[best[k] + 1];
  }
  for (size_t n = 0; n < needs; ++n) needStarts_[n + 1] += needStarts_[n];
  needRules_.assign(needStarts_[needs], 0);
  std::vector<uint32_t> fill(needStarts_.begin(), needStarts_.end() - 1);
  for (size_t r = 0; r < ruleCount_; ++r) {
    for (uint16_t k = 0; k < ruleNeedCounts_[r]; ++k)
      needRules_[fill[kept[r][k]]++] = static_cast<uint32_t>(r);
  }
  withoutNeeds_.assign((ruleCount_ + 63) / 64, 0);
  withOneNeed_.assign((ruleCount_ + 63) / 64, 0);
  for (size_t r = 0; r < ruleCount_; ++r) {
    if (ruleNeedCounts_[r] == 0) withoutNeeds_[r / 64] |= uint64_t{1} << (r % 64);
    if (ruleNeedCounts_[r] == 1) withOneNeed_[r / 64] |= uint64_t{1} << (r % 64);
  }
  // Each need's rules, ascending, split by the place the need has among each rule's kept ones.
  keepingFirst_.clear();
  keepingSecond_.clear();
  keepingFirstStarts_.assign(needs + 1, 0);
  keepingSecondStarts_.assign(needs + 1, 0);
  const auto add = [](std::vector<RuleBits>& row, uint32_t start, uint32_t r) {
    if (row.size() == start || row.back().word != r / 64) row.push_back({r / 64, 0});
    row.back().bits |= uint64_t{1} << (r % 64);
  };
  for (size_t n = 0; n < needs; ++n) {
    keepingFirstStarts_[n] = static_cast<uint32_t>(keepingFirst_.size());
    keepingSecondStarts_[n] = static_cast<uint32_t>(keepingSecond_.size());
    for (const uint32_t r : RulesWithNeed(n)) {
      if (kept[r][0] == n) {
        add(keepingFirst_, keepingFirstStarts_[n], r);
      } else {
        add(keepingSecond_, keepingSecondStarts_[n], r);
      }
    }
  }
  keepingFirstStarts_[needs] = static_cast<uint32_t>(keepingFirst_.size());
  keepingSecondStarts_[needs] = static_cast<uint32_t>(keepingSecond_.size());
}

void TreeRuleIndex::PlanNextSearches() {
  nextGates_.clear();
  nextGateStarts_.assign(1, 0);
  firstSeesSkipped_.assign(ruleCount_, 0);
  nextGateSymbols_.assign(ruleCount_, 0);
  const auto& terms = table_->terms;
  for (size_t r = 0; r < ruleCount_; ++r) {
    const TreeRule& rule = table_->rules[r];
    const size_t planned = nextGates_.size();
    bool settled = false;  // the plan ends in an adjacent term's search
    bool keepsAncestors = false;
    const bool whole = rule.termCount >= 2 && rule.firstTerm + size_t{rule.termCount} <= terms.size();
    if (whole) {
      for (const uint32_t c : ConditionsOf(rule.firstTerm)) {
        keepsAncestors = keepsAncestors || table_->items[c].kind == 25;
        if (table_->items[c].kind == 23) firstSeesSkipped_[r] = 1;
      }
    }
    for (size_t k = 1; whole && !keepsAncestors && k < rule.termCount; ++k) {
      const TreeRuleTerm& before = terms[rule.firstTerm + k - 1];
      const TreeRuleTerm& term = terms[rule.firstTerm + k];
      const std::span<const uint32_t> conditions = ConditionsOf(rule.firstTerm + k);
      if (before.OverlapMode() == 2 || term.OverlapMode() == 1 || term.LinkMode() == 1 ||
          conditions.empty() || table_->items[conditions[0]].kind != 1)
        break;
      uint32_t tests = 0;
      while (tests < conditions.size() && TestsTheNodeAlone(table_->items[conditions[tests]].kind))
        ++tests;
      nextGates_.push_back({conditions[0], ExactSymbolOf(conditions[0]),
                            static_cast<uint32_t>(rule.firstTerm + k), tests});
      if (term.LinkMode() == 0) {
        settled = true;
        break;
      }
    }
    if (!settled) nextGates_.resize(planned);
    nextGateStarts_.push_back(static_cast<uint32_t>(nextGates_.size()));
    // A gate for no symbol (-1) lets nothing through; a pattern's symbols are not worked out.
    for (size_t g = planned; g < nextGates_.size(); ++g) {
      const int32_t exact = nextGates_[g].exact;
      nextGateSymbols_[r] |= exact >= 0 ? SymbolSignatureBit(static_cast<uint32_t>(exact))
                             : exact == kNoSymbolMatches ? 0
                                                         : ~uint64_t{0};
    }
  }
}

TreeRuleIndex::VerdictTable TreeRuleIndex::ZeroedVerdicts(size_t count) {
  // Small tables are not worth pages of their own.
  constexpr size_t kOwnPagesFrom = size_t{64} << 10;
  if (count >= kOwnPagesFrom) {
    void* pages = mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return VerdictTable(static_cast<uint8_t*>(pages), FreeVerdicts{count});
  }
  VerdictTable table(static_cast<uint8_t*>(std::calloc(count == 0 ? 1 : count, 1)));
  if (!table) throw std::bad_alloc();
  return table;
}

void TreeRuleIndex::FreeVerdicts::operator()(uint8_t* verdicts) const {
  if (mapped != 0) {
    munmap(verdicts, mapped);
  } else {
    std::free(verdicts);
  }
}

TreeRuleIndex::~TreeRuleIndex() {
  for (size_t c = 0; c < kColumns; ++c) {
    delete firstOpeningsBySymbol_[c].load();
    delete rulesOpenedBySymbol_[c].load();
    if (symbolBits_ != nullptr) delete symbolBits_[c].load();
  }
}

const std::vector<uint32_t>& TreeRuleIndex::FirstOpeningsAdmitting(uint32_t symbol) const {
  std::atomic<const std::vector<uint32_t>*>& slot = firstOpeningsBySymbol_[Column(symbol)];
  if (const std::vector<uint32_t>* known = slot.load(std::memory_order_acquire)) return *known;
  auto admitting = std::make_unique<std::vector<uint32_t>>();
  for (const uint32_t o : symbolFirstOpenings_) {
    if (SymbolPasses(o, symbol)) admitting->push_back(o);
  }
  // Another thread may have worked it out meanwhile: the first one kept stands.
  const std::vector<uint32_t>* expected = nullptr;
  if (slot.compare_exchange_strong(expected, admitting.get(), std::memory_order_acq_rel))
    return *admitting.release();
  return *expected;
}

const std::vector<TreeRuleIndex::RuleBits>& TreeRuleIndex::RulesFirstOpenedBySymbol(
    uint32_t symbol) const {
  std::atomic<const std::vector<RuleBits>*>& slot = rulesOpenedBySymbol_[Column(symbol)];
  if (const std::vector<RuleBits>* known = slot.load(std::memory_order_acquire)) return *known;
  std::vector<uint64_t> dense(withoutFirstSymbol_.size(), 0);
  for (const uint32_t opening : FirstOpeningsAdmitting(symbol)) {
    for (const uint32_t r : rulesByFirstOpening_[opening]) dense[r / 64] |= uint64_t{1} << (r % 64);
  }
  auto rules = std::make_unique<std::vector<RuleBits>>();
  for (size_t word = 0; word < dense.size(); ++word) {
    if (dense[word] != 0) rules->push_back({static_cast<uint32_t>(word), dense[word]});
  }
  // As FirstOpeningsAdmitting: the first one kept stands.
  const std::vector<RuleBits>* expected = nullptr;
  if (slot.compare_exchange_strong(expected, rules.get(), std::memory_order_acq_rel))
    return *rules.release();
  return *expected;
}

bool TreeRuleIndex::Admits(size_t rule, uint32_t symbol) const {
  for (int32_t opening = ruleOpenings_[rule]; opening >= 0; opening = ParentOf(static_cast<size_t>(opening))) {
    if (IsSymbolOpening(static_cast<size_t>(opening)) &&
        !SymbolPasses(static_cast<size_t>(opening), symbol))
      return false;
  }
  return true;
}

void TreeRuleIndex::NoteClassifiers(const TransferTables& tables) {
  symbolBitsOnly_ = ::RequiresSymbolBitsOnly(tables, *table_);
  symbolClassifier_ = &tables.classifiers[static_cast<size_t>(ClassifierKind::Symbol)];
  if (symbolBits_ == nullptr)
    symbolBits_ = std::make_unique<std::atomic<const std::vector<uint16_t>*>[]>(kColumns);
}

const std::vector<uint16_t>& TreeRuleIndex::SymbolBits(uint32_t symbol) const {
  std::atomic<const std::vector<uint16_t>*>& slot = symbolBits_[Column(symbol)];
  if (const std::vector<uint16_t>* known = slot.load(std::memory_order_acquire)) return *known;
  // Every symbol past the named ones has the empty name, which feeds nothing.
  const size_t column = Column(symbol);
  PresenceBitmap fed;
  if (column != kColumns - 1)
    FeedClassifier(*symbolClassifier_, ParseNodeSymbolName(static_cast<uint32_t>(column)), fed);
  auto bits = std::make_unique<std::vector<uint16_t>>();
  for (size_t bit = fed._Find_first(); bit < fed.size(); bit = fed._Find_next(bit))
    bits->push_back(static_cast<uint16_t>(bit));
  // As FirstOpeningsAdmitting: the first one kept stands.
  const std::vector<uint16_t>* expected = nullptr;
  if (slot.compare_exchange_strong(expected, bits.get(), std::memory_order_acq_rel))
    return *bits.release();
  return *expected;
}

bool TreeRuleIndex::Covers(const TreeRuleTable& table) const {
  return &table == table_ && table.rules.size() == ruleCount_ &&
         table.terms.size() == termCount_ && table.items.size() == itemCount_;
}

bool TreeRuleIndex::WorkOutPattern(size_t slot, size_t row, size_t column) const {
  const std::string_view name =
      column == kColumns - 1 ? std::string_view() : ParseNodeSymbolName(static_cast<uint32_t>(column));
  const bool match = MatchNamePattern(patternTexts_[row], name);
  std::atomic_ref(patternVerdicts_[slot])
      .store(match ? kMatch : kNoMatch, std::memory_order_relaxed);
  return match;
}

bool TreeRuleIndex::WorkOut(size_t opening, size_t slot, size_t column) const {
  const std::string_view name =
      column == kColumns - 1 ? std::string_view() : ParseNodeSymbolName(static_cast<uint32_t>(column));
  const bool match = MatchNamePattern(openings_[opening].item->text, name);
  std::atomic_ref(verdicts_[slot]).store(match ? kMatch : kNoMatch, std::memory_order_relaxed);
  return match;
}

void TreeRuleIndex::NeedsMetByFeatures(std::string_view features,
                                       std::vector<uint32_t>& needs) const {
  for (const auto& [pattern, need] : featuresNeeds_) {
    if (FeaturesMatch(pattern, features)) needs.push_back(need);
  }
}

void TreeRuleIndex::NeedsMetByHeadword(std::string_view headword,
                                       std::vector<uint32_t>& needs) const {
  if (const int32_t exact = NeedOfHeadword(headword); exact >= 0)
    needs.push_back(static_cast<uint32_t>(exact));
  if (headword.empty()) return;  // no pattern need matches it
  const auto test = [&](size_t row) {
    for (const auto& [pattern, need] : headwordPatternNeeds_[row]) {
      if (pattern.Matches(headword)) needs.push_back(need);
    }
  };
  test(static_cast<unsigned char>(headword.back()));
  test(256 + static_cast<size_t>(static_cast<unsigned char>(headword.front())));
  test(kCharacterRows);
}

uint64_t TreeRuleIndex::NextSerial() {
  static std::atomic<uint64_t> serials{0};
  return ++serials;
}
