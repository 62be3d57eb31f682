/*
 * Packs a grammar's two tree-rule indexes into one run of little-endian 32-bit words and restores
 * them from it. A header gives the size of each section, and SavedTreeRuleIndexReader uses it to
 * find one section and hand out its words in turn. Save and the restoring constructor must go
 * through the same fields in the same order. Pointers into the table are written as item numbers
 * and resolved again against the table given on restoring. What is read is checked against that
 * table, and a mismatch throws GrammarLoadError.
 */
#include "translator/transfer/TreeRuleIndexImage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "grammar/GrammarLoadError.h"

// Columns of words are copied as they stand.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kMagic0 = 0x4E495254;  // "TRIN"
constexpr uint32_t kMagic1 = 0x1A584544;  // "DEX\x1A"
constexpr size_t kSections = 2;
// Four fixed words (two of magic, the version, the number of sections), then one size per section.
constexpr size_t kHeaderWords = 4 + kSections;

void Put(std::vector<uint8_t>& out, uint32_t word) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &word, 4);
}

// Values are narrowed to 32 bits, so a -1 goes out as 0xFFFFFFFF and comes back as -1 when the
// bytes are copied into an int32_t column.
template <typename Value>
void PutColumn(std::vector<uint8_t>& out, const std::vector<Value>& values) {
  for (const Value value : values) Put(out, static_cast<uint32_t>(value));
}

[[noreturn]] void Refuse(const std::string& what) {
  throw GrammarLoadError("the saved tree-rule index does not fit the grammar: " + what);
}

// Does no bounds check: callers make sure first that the word exists. The memcpy lets bytes start
// at any alignment.
uint32_t WordAt(std::span<const uint8_t> bytes, size_t word) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + word * 4, 4);
  return value;
}

// Reads count words into values, refusing any outside [low, high).
template <typename Value>
void ReadColumn(SavedTreeRuleIndexReader& in, std::vector<Value>& values, size_t count,
                int64_t low, int64_t high, const char* what) {
  // The bytes are copied straight into the values, so a column of another width, such as the
  // size_t conditionStarts_, must pass through a 32-bit vector.
  static_assert(sizeof(Value) == 4);
  const std::span<const uint8_t> words = in.Words(count);
  values.resize(count);
  if (count == 0) return;
  std::memcpy(values.data(), words.data(), count * 4);
  // The least and greatest decide; a loop without branches, for columns run to tens of thousands.
  Value least = values[0];
  Value greatest = values[0];
  for (const Value value : values) {
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
  // Compared as int64_t so that signed and unsigned columns share one test: with low -1 and high
  // 3, the values -1 to 2 pass.
  if (static_cast<int64_t>(least) < low || static_cast<int64_t>(greatest) >= high) Refuse(what);
}

}  // namespace

SavedTreeRuleIndexReader::SavedTreeRuleIndexReader(std::span<const uint8_t> saved, size_t section) {
  // The size is tested before the magic words, since WordAt would otherwise read past a short
  // input.
  if (saved.size() % 4 != 0 || saved.size() < kHeaderWords * 4 || WordAt(saved, 0) != kMagic0 ||
      WordAt(saved, 1) != kMagic1) {
    Refuse("not a saved tree-rule index");
  }
  if (WordAt(saved, 2) != kSavedTreeRuleIndexVersion) Refuse("another version");
  if (WordAt(saved, 3) != kSections || section >= kSections) Refuse("another number of tables");
  // Counted in words: with sections of 10 and 20 words, section 1 starts at word 16 and the total
  // is 36.
  size_t start = kHeaderWords;
  size_t total = kHeaderWords;
  for (size_t s = 0; s < kSections; ++s) {
    const size_t size = WordAt(saved, 4 + s);
    if (s < section) start += size;
    total += size;
  }
  // This equality also keeps the subspan below within the saved bytes.
  if (total != saved.size() / 4) Refuse("the sizes do not add up");
  words_ = saved.subspan(start * 4, static_cast<size_t>(WordAt(saved, 4 + section)) * 4);
}

uint32_t SavedTreeRuleIndexReader::Word() {
  if (AtEnd()) Refuse("it ends early");
  const uint32_t word = WordAt(words_, at_);
  ++at_;
  return word;
}

std::span<const uint8_t> SavedTreeRuleIndexReader::Words(size_t count) {
  // Comparing with the words left, instead of adding count to at_, keeps a huge count from
  // wrapping round.
  if (count > words_.size() / 4 - at_) Refuse("it ends early");
  const std::span<const uint8_t> words = words_.subspan(at_ * 4, count * 4);
  at_ += count;
  return words;
}

// Item indexes from what the index keeps of items: their texts and the items themselves.
namespace {

// The text members of neighbouring items lie sizeof(TreeRuleItem) bytes apart, so the distance
// from the first one gives the item's number. The pointer must be to the text of an item of this
// table; null becomes -1.
int64_t ItemOfText(const TreeRuleTable& table, const std::string_view* text) {
  if (text == nullptr) return -1;
  const auto* bytes = reinterpret_cast<const char*>(text);
  const auto* first = reinterpret_cast<const char*>(&table.items.front().text);
  return (bytes - first) / static_cast<std::ptrdiff_t>(sizeof(TreeRuleItem));
}

}  // namespace

void TreeRuleIndex::Save(std::vector<uint8_t>& out) const {
  for (const size_t count : {ruleCount_, termCount_, itemCount_, openings_.size(), verdictRows_,
                             patternRows_, conditions_.size()}) {
    Put(out, static_cast<uint32_t>(count));
  }
  PutColumn(out, ruleOpenings_);
  PutColumn(out, ruleFirstOpenings_);
  PutColumn(out, ruleLeadingTests_);
  for (const std::string_view* text : exactHeadwords_) Put(out, static_cast<uint32_t>(ItemOfText(*table_, text)));
  for (const std::string_view* text : exactTexts_) Put(out, static_cast<uint32_t>(ItemOfText(*table_, text)));
  PutColumn(out, conditionStarts_);
  PutColumn(out, conditions_);
  PutColumn(out, exactSymbols_);
  // A pattern is kept as a view of an item's text: the first item whose verdict code is its row.
  std::vector<uint32_t> patternItems(patternRows_, 0);
  std::vector<bool> found(patternRows_, false);
  for (size_t i = 0; i < exactSymbols_.size(); ++i) {
    // Codes above kFirstPatternRow are symbol codes or the two "no pattern" marks. Below, a code
    // of -5 is row 2.
    if (exactSymbols_[i] > kFirstPatternRow) continue;
    const auto row = static_cast<size_t>(kFirstPatternRow - exactSymbols_[i]);
    if (!found[row]) {
      found[row] = true;
      patternItems[row] = static_cast<uint32_t>(i);
    }
  }
  for (size_t row = 0; row < patternRows_; ++row) {
    Put(out, patternItems[row]);
    // The length is kept because the pattern may be only the beginning of the item's text.
    Put(out, static_cast<uint32_t>(patternTexts_[row].size()));
  }
  for (const OpeningRecord& opening : openings_) {
    Put(out, static_cast<uint32_t>(opening.item - table_->items.data()));
    Put(out, static_cast<uint32_t>(opening.parent));
    Put(out, static_cast<uint32_t>(opening.verdicts));
    Put(out, opening.fields);
  }
}

TreeRuleIndex::TreeRuleIndex(const TreeRuleTable& table, SavedTreeRuleIndexReader saved)
    : table_(&table),
      ruleCount_(table.rules.size()),
      termCount_(table.terms.size()),
      itemCount_(table.items.size()) {
  // The || operators read the three words from left to right, in the order Save wrote them.
  if (saved.Word() != ruleCount_ || saved.Word() != termCount_ || saved.Word() != itemCount_) {
    Refuse("another table");
  }
  const auto items = static_cast<int64_t>(itemCount_);
  const size_t openings = saved.Word();
  verdictRows_ = saved.Word();
  patternRows_ = saved.Word();
  const size_t conditions = saved.Word();
  // These counts size the arrays below, so they are bounded before anything is allocated by them.
  if (openings > itemCount_ || verdictRows_ > openings || patternRows_ > itemCount_ ||
      conditions > itemCount_) {
    Refuse("a count past the table");
  }
  const auto openingLimit = static_cast<int64_t>(openings);
  ReadColumn(saved, ruleOpenings_, ruleCount_, -1, openingLimit, "a rule's opening");
  ReadColumn(saved, ruleFirstOpenings_, ruleCount_, -1, openingLimit, "a rule's first opening");
  ReadColumn(saved, ruleLeadingTests_, ruleCount_, 0, 256, "a rule's leading tests");
  std::vector<int32_t> textItems;
  for (std::vector<const std::string_view*>* texts : {&exactHeadwords_, &exactTexts_}) {
    ReadColumn(saved, textItems, ruleCount_, -1, items, "an exact text's item");
    texts->resize(ruleCount_);
    for (size_t r = 0; r < ruleCount_; ++r) {
      (*texts)[r] = textItems[r] >= 0 ? &table.items[static_cast<size_t>(textItems[r])].text : nullptr;
    }
  }
  std::vector<uint32_t> starts;
  ReadColumn(saved, starts, termCount_ + 1, 0, static_cast<int64_t>(conditions) + 1,
             "a term's conditions");
  // Together these keep every span of ConditionsOf inside conditions_: starts of 0, 2, 2, 5 give
  // three terms with 2, 0 and 3 conditions.
  if (starts.front() != 0 || starts.back() != conditions || !std::is_sorted(starts.begin(), starts.end())) {
    Refuse("a term's conditions");
  }
  conditionStarts_.assign(starts.begin(), starts.end());
  ReadColumn(saved, conditions_, conditions, 0, items, "a condition's item");
  // With 4 pattern rows the lowest code allowed is -6, which is row 3, so no code points past
  // patternVerdicts_.
  ReadColumn(saved, exactSymbols_, itemCount_, kFirstPatternRow - static_cast<int64_t>(patternRows_) + 1,
             static_cast<int64_t>(kColumns), "a symbol-name verdict");
  patternTexts_.resize(patternRows_);
  for (std::string_view& pattern : patternTexts_) {
    const uint32_t item = saved.Word();
    const uint32_t length = saved.Word();
    if (item >= itemCount_ || length > table.items[item].text.size()) Refuse("a pattern");
    // A view, not a copy: the table must outlive the index.
    pattern = table.items[item].text.substr(0, length);
  }
  openings_.resize(openings);
  int32_t symbolOpenings = 0;
  for (size_t o = 0; o < openings; ++o) {
    const uint32_t item = saved.Word();
    const int32_t parent = saved.SignedWord();
    const int32_t verdicts = saved.SignedWord();
    const uint32_t fields = saved.Word();
    // Parents come before their children; the rows of symbol-name openings are numbered in turn.
    // A test of where the node begins closes its chain: no opening follows it.
    if (item >= itemCount_ || parent < -1 || parent >= static_cast<int32_t>(o) || fields > 0xFF ||
        verdicts != (table.items[item].kind == 1 ? symbolOpenings : -1) ||
        (parent >= 0 && openings_[static_cast<size_t>(parent)].begins)) {
      Refuse("an opening");
    }
    if (verdicts >= 0) ++symbolOpenings;
    openings_[o] = {&table.items[item], parent, verdicts, static_cast<uint8_t>(fields),
                    table.items[item].kind == 17};
  }
  // SymbolPasses uses verdictRows_ as the stride of the verdict table, so it must equal the number
  // of rows handed out.
  if (static_cast<size_t>(symbolOpenings) != verdictRows_) Refuse("the symbol-name openings");
  if (!saved.AtEnd()) Refuse("bytes after the index");
  // Comes last because it derives the remaining tables from the columns restored above.
  IndexRules();
}

namespace {

// Both returns build the index directly in the caller's member. TreeRuleIndex can be neither
// copied nor moved, so returning a named local would not compile.
TreeRuleIndex BuiltOrRestored(const TreeRuleTable& table, std::span<const uint8_t> saved,
                              size_t section) {
  if (saved.empty()) return TreeRuleIndex(table);
  return TreeRuleIndex(table, SavedTreeRuleIndexReader(saved, section));
}

}  // namespace

TreeRuleIndexes::TreeRuleIndexes(const TransferTables& tables, std::span<const uint8_t> saved)
    : main(BuiltOrRestored(tables.mainRules, saved, 0)),
      first(BuiltOrRestored(tables.firstRules, saved, 1)) {
  // The saved bytes hold nothing about the classifiers, so this is learnt from the tables whether
  // the index was built or restored.
  main.NoteClassifiers(tables);
  first.NoteClassifiers(tables);
}

// Both sections are written to buffers of their own first, because the header in front of them
// states their sizes. Main must stay section 0 and first section 1, as the TreeRuleIndexes
// constructor asks for them.
std::vector<uint8_t> SaveTreeRuleIndexes(const TreeRuleIndexes& indexes) {
  std::vector<uint8_t> main;
  std::vector<uint8_t> first;
  indexes.main.Save(main);
  indexes.first.Save(first);
  std::vector<uint8_t> out;
  for (const uint32_t word : {kMagic0, kMagic1, kSavedTreeRuleIndexVersion, uint32_t{kSections},
                              static_cast<uint32_t>(main.size() / 4),
                              static_cast<uint32_t>(first.size() / 4)}) {
    Put(out, word);
  }
  out.insert(out.end(), main.begin(), main.end());
  out.insert(out.end(), first.begin(), first.end());
  return out;
}
