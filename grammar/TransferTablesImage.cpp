/*
 * Converts transfer tables to and from their binary image. The order is fixed: text pool, main
 * rules, first rules, synthesis records, elements, synthesis terms, conversion pairs, definitions,
 * then the classifiers. Records carry no tags, so reader and writer must change together, or each
 * later field would be read from the wrong place. On writing, both rule tables put their texts
 * into one pool that holds each text once; on reading, the pool is copied into a store that both
 * tables share and their items view.
 */
#include "grammar/TransferTablesImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "grammar/GrammarLoadError.h"

namespace {

// Decides whether the second 32-bit field of an item record is the offset of a second text or the
// parameter. Reader and writer both ask here, so they agree on it.
bool HasSecondText(const TreeRuleItem& item) {
  return item.IsAction() && (item.kind == 12 || item.kind == 19 || item.kind == 27);
}

class TextPool {
 public:
  // Returns where the text starts, appending it with a zero byte if it is new: "NP", "VP" and "NP"
  // again give 0, 3 and 0. A text must hold no zero byte itself, because the reader ends it at the
  // first one.
  uint32_t Offset(std::string_view text) {
    if (const auto found = offsets_.find(text); found != offsets_.end()) return found->second;
    const auto offset = static_cast<uint32_t>(bytes_.size());
    offsets_.emplace(text, offset);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return offset;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  // std::less<> lets find() take a string_view without building a string.
  std::map<std::string, uint32_t, std::less<>> offsets_;
  std::vector<uint8_t> bytes_;
};

// A text of the pool, for the item record that ends at recordEnd (where a fault is reported).
std::string_view TextAt(std::span<const uint8_t> pool, uint32_t offset, size_t recordEnd) {
  // This test must come first, as it keeps the length passed to memchr from wrapping below zero.
  if (offset >= pool.size()) {
    throw GrammarLoadError("a tree-rule text lies outside the text pool", recordEnd);
  }
  const void* end = std::memchr(pool.data() + offset, 0, pool.size() - offset);
  if (end == nullptr) {
    throw GrammarLoadError("a tree-rule text is not zero-terminated in the text pool", recordEnd);
  }
  return std::string_view(reinterpret_cast<const char*>(pool.data() + offset),
                          static_cast<const uint8_t*>(end) - (pool.data() + offset));
}

// The texts of the pool by offset, for a table's items: items share texts (the pool holds each
// text once), so most are found among those met before without a search for their end.
class PoolTexts {
 public:
  explicit PoolTexts(std::span<const uint8_t> pool) : pool_(pool) {}

  // A cache with one place per slot: the top 10 bits of the product choose among 1024 slots, so
  // offset 1 goes to slot 632 and offset 2 to slot 241. A text that finds another in its slot
  // replaces it, which costs only a new search if the other returns.
  std::string_view At(uint32_t offset, size_t recordEnd) {
    Slot& slot = slots_[(offset * 2654435761u) >> (32 - kSlotBits)];
    // A hit needs no bounds test, because a slot is filled only after TextAt() has accepted the
    // offset.
    if (slot.offset == offset) {
      return std::string_view(reinterpret_cast<const char*>(pool_.data() + offset), slot.length);
    }
    const std::string_view text = TextAt(pool_, offset, recordEnd);
    slot = {offset, static_cast<uint32_t>(text.size())};
    return text;
  }

 private:
  static constexpr unsigned kSlotBits = 10;
  struct Slot {
    uint32_t offset = UINT32_MAX;  // no text starts there: the pool is shorter
    uint32_t length = 0;
  };
  std::span<const uint8_t> pool_;
  std::array<Slot, size_t{1} << kSlotBits> slots_{};
};

// Little-endian fields of records whose bytes were taken whole from the image.
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
// Each byte is widened before the shift; as an int, a byte of 128 or more shifted by 24 would
// reach the sign bit.
uint32_t Le32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The items' texts view the pool's copy in the store, which the table keeps; an item with a
// second text gets its two texts kept together.
TreeRuleTable ReadRuleTable(ImageCursor& in, const std::shared_ptr<TreeRuleTextStore>& texts) {
  const std::span<const uint8_t> pool(reinterpret_cast<const uint8_t*>(texts->Pool().data()),
                                      texts->Pool().size());
  // Each table is taken whole (its count was checked against the bytes left) and its records
  // decoded in place: the main table holds tens of thousands of items.
  TreeRuleTable table;
  table.texts = texts;
  uint32_t n = in.Count(32, "tree rule");
  table.rules.resize(n);
  const uint8_t* at = in.Bytes(size_t{32} * n).data();
  for (TreeRule& rule : table.rules) {
    rule.firstTerm = Le32(at);
    rule.grammarLine = Le16(at + 4);
    rule.termCount = at[6];
    rule.maskA = at[7];
    rule.maskB = at[8];
    // The ten bits fill bytes 10 to 29 of the record; bytes 9, 30 and 31 are filler.
    for (size_t b = 0; b < TreeRule::kMaxRequiredBits; ++b) {
      rule.requiredBits[b] = Le16(at + 10 + 2 * b);
    }
    at += 32;
  }
  n = in.Count(6, "tree-rule term");
  table.terms.resize(n);
  at = in.Bytes(size_t{6} * n).data();
  for (TreeRuleTerm& term : table.terms) {
    term.firstItem = Le32(at);
    term.itemCount = at[4];
    term.modes = at[5];
    at += 6;
  }
  PoolTexts poolTexts(pool);
  n = in.Count(12, "tree-rule item");
  table.items.resize(n);
  // The cursor passes all items in one step below, so the end of each record is counted here. A
  // fault in the third item is reported 36 bytes after this point.
  size_t recordEnd = in.Offset();
  at = in.Bytes(size_t{12} * n).data();
  for (TreeRuleItem& item : table.items) {
    recordEnd += 12;
    const uint32_t text = Le32(at);
    item.parameter = Le32(at + 4);
    item.flags = at[8];
    item.kind = at[9];
    item.navigation = at[10];
    at += 12;
    item.text = poolTexts.At(text, recordEnd);
    if (HasSecondText(item)) {
      // SecondText() looks right behind the first text's zero byte, but in the pool the two texts
      // may lie anywhere, so Keep() puts them side by side. The store must not move its pool while
      // doing so, since earlier items and poolTexts view it.
      item.text = texts->Keep(item.text, poolTexts.At(item.parameter, recordEnd), true);
      item.hasSecondText = true;
      // The field held a pool offset, which means nothing outside the image.
      item.parameter = 0;
    }
  }
  return table;
}

// Adds the items' texts to the pool as it goes, so the pool is complete only after both tables
// have been written. With their filler bytes the records take 32, 6 and 12 bytes, the sizes that
// ReadRuleTable() steps by.
void WriteRuleTable(ImageWriter& out, const TreeRuleTable& table, TextPool& pool) {
  out.U32(static_cast<uint32_t>(table.rules.size()));
  for (const TreeRule& rule : table.rules) {
    out.U32(rule.firstTerm);
    out.U16(rule.grammarLine);
    out.U8(rule.termCount);
    out.U8(rule.maskA);
    out.U8(rule.maskB);
    out.U8(0);
    for (const uint16_t bit : rule.requiredBits) out.U16(bit);
    out.U16(0);
  }
  out.U32(static_cast<uint32_t>(table.terms.size()));
  for (const TreeRuleTerm& term : table.terms) {
    out.U32(term.firstItem);
    out.U8(term.itemCount);
    out.U8(term.modes);
  }
  out.U32(static_cast<uint32_t>(table.items.size()));
  for (const TreeRuleItem& item : table.items) {
    out.U32(pool.Offset(item.text));
    // The parameter of a two-text item is not stored and reads back as 0.
    out.U32(HasSecondText(item) ? pool.Offset(item.SecondText()) : item.parameter);
    out.U8(item.flags);
    out.U8(item.kind);
    out.U8(item.navigation);
    out.U8(0);
  }
}

ClassifierTrie ReadTrie(ImageCursor& in) {
  ClassifierTrie trie;
  const uint32_t n = in.U32();
  trie.rootChildCount = in.U16();
  trie.rootFirstChild = in.U16();
  trie.wordBase = in.U16();
  // Three header fields stand between the count and the nodes, so the count is tested only here.
  // Dividing avoids an overflow of n * 10: with 25 bytes left, 2 nodes fit and 3 are refused.
  if (n > in.Remaining() / 10) in.Fail("a classifier's node count does not fit the image");
  trie.nodes.resize(n);
  const uint8_t* at = in.Bytes(size_t{10} * n).data();
  for (ClassifierTrieNode& node : trie.nodes) {
    node.character = at[0];
    node.endBit = Le16(at + 2);
    node.passBit = Le16(at + 4);
    node.childCount = Le16(at + 6);
    node.firstChild = Le16(at + 8);
    at += 10;
  }
  return trie;
}

// A trie without nodes still takes 10 bytes, so a classifier with no reverse trie keeps its place
// in the image.
void WriteTrie(ImageWriter& out, const ClassifierTrie& trie) {
  out.U32(static_cast<uint32_t>(trie.nodes.size()));
  out.U16(trie.rootChildCount);
  out.U16(trie.rootFirstChild);
  out.U16(trie.wordBase);
  for (const ClassifierTrieNode& node : trie.nodes) {
    out.U8(node.character);
    out.U8(0);
    out.U16(node.endBit);
    out.U16(node.passBit);
    out.U16(node.childCount);
    out.U16(node.firstChild);
  }
}

}  // namespace

// Elements and synthesis terms do not count by themselves, because they are reached through
// synthesis records.
bool HasTransferTables(const TransferTables& tables) {
  bool tries = false;
  for (const Classifier& c : tables.classifiers)
    tries = tries || !c.forward.nodes.empty() || !c.reverse.nodes.empty();
  return tries || !tables.mainRules.rules.empty() || !tables.firstRules.rules.empty() ||
         !tables.synthesisRules.empty() || !tables.definitions.empty() || !tables.pairs.empty();
}

// Decodes the records without testing the references between them. CheckTransferTables does that
// and has to accept the result before it is walked without bounds tests.
TransferTables ReadTransferTables(ImageCursor& in) {
  TransferTables tables;
  const uint32_t poolSize = in.Count(1, "text pool byte");
  const std::span<const uint8_t> pool = in.Bytes(poolSize);
  // Copied, so that the tables outlive the image they were read from; the pool is small.
  const auto texts = std::make_shared<TreeRuleTextStore>(
      std::string_view(reinterpret_cast<const char*>(pool.data()), pool.size()));
  tables.mainRules = ReadRuleTable(in, texts);
  tables.firstRules = ReadRuleTable(in, texts);
  uint32_t n = in.Count(20, "synthesis record");
  tables.synthesisRules.reserve(n);
  for (; n > 0; --n) {
    SynthesisRule rule;
    rule.flag = in.U16();
    rule.grammarLine = in.U16();
    rule.weight = static_cast<int16_t>(in.U16());
    rule.spare6 = in.U16();
    // The writer puts 0 in this fifth word; it is read and dropped so that the fields after it
    // stay in step.
    in.U16();
    rule.spare10 = in.U16();
    rule.elementCount = in.U16();
    rule.firstElement = in.U16();
    rule.pairCount = in.U16();
    rule.firstPair = in.U16();
    tables.synthesisRules.push_back(rule);
  }
  n = in.Count(8, "synthesis element");
  tables.elements.reserve(n);
  for (; n > 0; --n) {
    SynthesisElement element;
    element.symbol = in.U16();
    element.elementClass = in.U8();
    element.termCount = in.U8();
    element.firstTerm = in.U16();
    element.agreementBits = in.U8();
    in.U8();
    tables.elements.push_back(element);
  }
  n = in.Count(6, "synthesis term");
  tables.synthesisTerms.reserve(n);
  for (; n > 0; --n) {
    SynthesisTerm term;
    term.symbol = in.U16();
    term.spare = in.U16();
    term.termClass = in.U8();
    term.nesting = in.U8();
    tables.synthesisTerms.push_back(term);
  }
  n = in.Count(4, "conversion pair");
  tables.pairs.reserve(n);
  for (; n > 0; --n) {
    ConversionPair pair;
    pair.code = in.U16();
    pair.selector = in.U16();
    tables.pairs.push_back(pair);
  }
  // 10 bytes of numbers, 26 of literal and 21 selector words: 10 + 26 + 42 = 78.
  n = in.Count(78, "conversion definition");
  tables.definitions.reserve(n);
  for (; n > 0; --n) {
    ConversionDefinition d;
    d.code = in.U16();
    d.dataTerms = in.U16();
    d.extraAllowed = in.U8();
    d.pushDown = in.U8();
    d.embedding = static_cast<int16_t>(in.U16());
    d.topLevelMinusOne = in.U16();
    const auto literal = in.Bytes(ConversionDefinition::kLiteralSize);
    const void* end = std::memchr(literal.data(), 0, literal.size());
    if (end == nullptr) in.Fail("a conversion literal is not zero-terminated within 26 bytes");
    d.literal.assign(reinterpret_cast<const char*>(literal.data()),
                     static_cast<const uint8_t*>(end) - literal.data());
    bool ended = false;
    // All 21 words are read even after the 0, so that the cursor reaches the next definition. The
    // words 2, 1, 0 and whatever follows give the selectors {2, 1}; a full list of 20 has its 0 in
    // the last word.
    for (size_t s = 0; s <= ConversionDefinition::kMaxSelectors; ++s) {
      const uint16_t selector = in.U16();
      if (selector == 0) ended = true;
      if (!ended) d.selectors.push_back(selector);
    }
    if (!ended) in.Fail("a conversion definition's selectors are not ended by 0");
    tables.definitions.push_back(std::move(d));
  }
  // No count is stored: the number of classifiers and the order of ClassifierKind are part of the
  // format.
  for (Classifier& classifier : tables.classifiers) {
    classifier.forward = ReadTrie(in);
    classifier.reverse = ReadTrie(in);
  }
  return tables;
}

void WriteTransferTables(ImageWriter& out, const TransferTables& tables) {
  // The rules first go to a writer of their own, because writing them fills the pool, yet the pool
  // has to stand before them in the image.
  TextPool pool;
  ImageWriter rules;
  WriteRuleTable(rules, tables.mainRules, pool);
  WriteRuleTable(rules, tables.firstRules, pool);
  out.U32(static_cast<uint32_t>(pool.Bytes().size()));
  out.Bytes(pool.Bytes());
  out.Bytes(rules.Take());
  out.U32(static_cast<uint32_t>(tables.synthesisRules.size()));
  for (const SynthesisRule& rule : tables.synthesisRules) {
    // The cast keeps the bits of a negative weight, and the reader casts them back: -1 is stored
    // as 65535.
    for (const uint16_t word :
         {rule.flag, rule.grammarLine, static_cast<uint16_t>(rule.weight), rule.spare6, uint16_t{0},
          rule.spare10, rule.elementCount, rule.firstElement, rule.pairCount, rule.firstPair}) {
      out.U16(word);
    }
  }
  out.U32(static_cast<uint32_t>(tables.elements.size()));
  for (const SynthesisElement& element : tables.elements) {
    out.U16(element.symbol);
    out.U8(element.elementClass);
    out.U8(element.termCount);
    out.U16(element.firstTerm);
    out.U8(element.agreementBits);
    out.U8(0);
  }
  out.U32(static_cast<uint32_t>(tables.synthesisTerms.size()));
  for (const SynthesisTerm& term : tables.synthesisTerms) {
    out.U16(term.symbol);
    out.U16(term.spare);
    out.U8(term.termClass);
    out.U8(term.nesting);
  }
  out.U32(static_cast<uint32_t>(tables.pairs.size()));
  for (const ConversionPair& pair : tables.pairs) {
    out.U16(pair.code);
    out.U16(pair.selector);
  }
  out.U32(static_cast<uint32_t>(tables.definitions.size()));
  for (const ConversionDefinition& d : tables.definitions) {
    out.U16(d.code);
    out.U16(d.dataTerms);
    out.U8(d.extraAllowed);
    out.U8(d.pushDown);
    out.U16(static_cast<uint16_t>(d.embedding));
    out.U16(d.topLevelMinusOne);
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(d.literal.data()), d.literal.size()));
    // Relies on the limit of 25 characters that CheckTransferTables enforces: at least one zero
    // byte follows the literal, and the subtraction cannot wrap.
    out.Zeros(ConversionDefinition::kLiteralSize - d.literal.size());
    for (const uint16_t s : d.selectors) out.U16(s);
    // With at most 20 selectors, at least one zero word is written, which the reader needs as the
    // end of the list.
    out.Zeros(2 * (ConversionDefinition::kMaxSelectors + 1 - d.selectors.size()));
  }
  for (const Classifier& classifier : tables.classifiers) {
    WriteTrie(out, classifier.forward);
    WriteTrie(out, classifier.reverse);
  }
}
