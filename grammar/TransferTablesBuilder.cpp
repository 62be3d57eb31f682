/*
 * Fills transfer tables record by record, turns the strings of the tree rules into classifier
 * tries, and checks finished tables. The chained calls append to flat vectors: a term joins the
 * last rule of the current table and an item the last term, so calls must come in the order rule,
 * term, item. Build() gathers the words into pointer-based trees, lays these out as index-based
 * arrays, looks up the rules' symbols in the result to get their required bits, and ends with
 * CheckTransferTables.
 */
#include "grammar/TransferTablesBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "grammar/GrammarLoadError.h"

namespace {

// Word bases of each classifier (forward, reverse; 0: no reverse trie) and the first word of
// the next range, which bounds the bits a trie may use.
struct ClassifierLayout {
  uint16_t forwardBase;
  uint16_t forwardEnd;
  uint16_t reverseBase;
  uint16_t reverseEnd;
};
// Rows follow the order of ClassifierKind, which Build() uses as the index. Ranges count 32-bit
// words and must not overlap, or two tries would share bits. The last one ends at word 512, and
// 512 * 32 = 16384 is exactly kPresenceBitmapBits.
constexpr ClassifierLayout kLayouts[kClassifierCount] = {
    {1, 17, 43, 44}, {17, 22, 44, 45}, {22, 25, 0, 0},
    {25, 27, 0, 0},  {27, 31, 0, 0},   {31, 43, 45, 512},
};

// Node of a trie under construction; a parent owns its children. A node with the end mark may
// still have children, as "N" has when both "N" and "NP" are fed.
struct BuildNode {
  // The descending order is copied as it is into the node array, where
  // ClassifierTrieNode::firstChild promises it.
  std::map<unsigned char, std::unique_ptr<BuildNode>, std::greater<>> children;
  bool end = false;
};

// Lays the trie out breadth-first so that each node's children are consecutive, giving every
// node a pass bit and every word end an end bit while the range lasts.
ClassifierTrie LayOut(const BuildNode& root, uint16_t base, uint16_t endWord) {
  ClassifierTrie trie;
  trie.wordBase = base;
  // Bits are counted from the start of the range, and bit 0 is left out because 0 means no bit. A
  // range of one word, such as 43 to 44, thus yields bits 1 to 31.
  const uint32_t bitLimit = (uint32_t{endWord} - base) * 32u;
  uint32_t nextBit = 1;
  // Once the range is used up, further calls give 0 and the later nodes stay in the trie without
  // bits. Breadth-first order serves the short prefixes first.
  auto takeBit = [&]() -> uint16_t {
    return nextBit < bitLimit && nextBit < 65536 ? static_cast<uint16_t>(nextBit++) : 0;
  };
  // Both vectors grow in step: indexOf[q] is the place of queue[q] in trie.nodes. The root has no
  // node there, so its entry is a filler that the q == 0 branch never reads.
  std::vector<const BuildNode*> queue{&root};
  std::vector<size_t> indexOf{0};
  for (size_t q = 0; q < queue.size(); ++q) {
    const BuildNode* node = queue[q];
    const auto first = static_cast<uint16_t>(trie.nodes.size());
    for (const auto& [c, child] : node->children) {
      ClassifierTrieNode out;
      out.character = c;
      // Pass comes before end: for the single word "NP", N passes with bit 1, P passes with bit 2
      // and P ends with bit 3.
      out.passBit = takeBit();
      if (child->end) out.endBit = takeBit();
      trie.nodes.push_back(out);
      queue.push_back(child.get());
      indexOf.push_back(trie.nodes.size() - 1);
    }
    const auto count = static_cast<uint16_t>(node->children.size());
    if (q == 0) {
      trie.rootChildCount = count;
      trie.rootFirstChild = first;
    } else {
      trie.nodes[indexOf[q]].childCount = count;
      trie.nodes[indexOf[q]].firstChild = first;
    }
  }
  return trie;
}

// Follows the text one character per level and returns the node of its last character, or null
// when a character has no matching child or the text is empty. Child ranges are used without
// bounds tests, so they must lie within the node array.
const ClassifierTrieNode* Walk(const ClassifierTrie& trie, std::string_view text) {
  uint16_t count = trie.rootChildCount;
  uint16_t first = trie.rootFirstChild;
  const ClassifierTrieNode* at = nullptr;
  for (const char c : text) {
    at = nullptr;
    for (uint16_t i = 0; i < count; ++i) {
      if (trie.nodes[first + i].character == static_cast<unsigned char>(c))
        at = &trie.nodes[first + i];
    }
    if (at == nullptr) return nullptr;
    count = at->childCount;
    first = at->firstChild;
  }
  return at;
}

// Turns a bit counted within the trie into its place in the presence bitmap, keeping 0 as "none".
// With word base 1, bit 3 becomes 1 * 32 + 3 = 35.
uint16_t GlobalBit(const ClassifierTrie& trie, uint16_t bit) {
  return bit == 0 ? 0 : static_cast<uint16_t>(trie.wordBase * 32u + bit);
}

// A text with one of these characters, the blank included, gets neither a trie word nor a required
// bit. Callers strip a star at the edge before they ask.
bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?\\ ") != std::string_view::npos;
}

// Shares the nodes of words added before, so a repeated word changes nothing. An empty word would
// mark the root, which has no node to carry an end bit.
void AddWord(BuildNode& root, std::string_view word) {
  if (word.empty()) return;
  BuildNode* node = &root;
  for (const char c : word) {
    auto& child = node->children[static_cast<unsigned char>(c)];
    if (!child) child = std::make_unique<BuildNode>();
    node = child.get();
  }
  node->end = true;
}

}  // namespace

// A word that is present only as the beginning of longer ones gives 0 here, while
// ClassifierPassBit can find it.
uint16_t ClassifierEndBit(const ClassifierTrie& trie, std::string_view word) {
  const ClassifierTrieNode* node = word.empty() ? nullptr : Walk(trie, word);
  return node == nullptr ? 0 : GlobalBit(trie, node->endBit);
}

uint16_t ClassifierPassBit(const ClassifierTrie& trie, std::string_view prefix) {
  const ClassifierTrieNode* node = prefix.empty() ? nullptr : Walk(trie, prefix);
  return node == nullptr ? 0 : GlobalBit(trie, node->passBit);
}

// Each table keeps its own last rule and term: after switching away and back, Term() continues the
// rule last added there.
TransferTablesBuilder& TransferTablesBuilder::MainTable() {
  first_ = false;
  return *this;
}

TransferTablesBuilder& TransferTablesBuilder::FirstTable() {
  first_ = true;
  return *this;
}

TransferTablesBuilder& TransferTablesBuilder::Rule(uint8_t maskA, uint8_t maskB,
                                                   uint16_t grammarLine) {
  TreeRule rule;
  rule.firstTerm = static_cast<uint32_t>(Table().terms.size());
  rule.grammarLine = grammarLine;
  rule.maskA = maskA;
  rule.maskB = maskB;
  Table().rules.push_back(rule);
  return *this;
}

// Modes are packed two bits each: link mode 2 with overlap mode 1 gives 2 | 1 << 2 = 6. A rule's
// terms stay contiguous because only the last rule can grow.
TransferTablesBuilder& TransferTablesBuilder::Term(unsigned linkMode, unsigned overlapMode) {
  if (Table().rules.empty()) throw std::logic_error("tree rule term before its rule");
  TreeRuleTerm term;
  term.firstItem = static_cast<uint32_t>(Table().items.size());
  term.modes = static_cast<uint8_t>((linkMode & 3u) | ((overlapMode & 3u) << 2));
  Table().terms.push_back(term);
  ++Table().rules.back().termCount;
  return *this;
}

// Creates the store on first use and hands it to both tables, so the views in their items stay
// valid after Build() gives up the builder's own reference.
TreeRuleTextStore& TransferTablesBuilder::Texts() {
  if (!texts_) {
    texts_ = std::make_shared<TreeRuleTextStore>();
    tables_.mainRules.texts = texts_;
    tables_.firstRules.texts = texts_;
  }
  return *texts_;
}

// The reference points into the item vector, so it holds only until the next item is added to that
// table.
TreeRuleItem& TransferTablesBuilder::AddItem(uint8_t kind, uint32_t parameter) {
  if (Table().terms.empty()) throw std::logic_error("tree rule item before its term");
  TreeRuleItem& item = Table().items.emplace_back();
  item.kind = kind;
  item.parameter = parameter;
  ++Table().terms.back().itemCount;
  return item;
}

TransferTablesBuilder& TransferTablesBuilder::Condition(uint8_t kind, std::string text,
                                                        uint32_t parameter) {
  AddItem(kind, parameter).text = Texts().Keep(text);
  return *this;
}

TransferTablesBuilder& TransferTablesBuilder::Action(uint8_t kind, std::string text,
                                                     std::string secondText, uint32_t parameter,
                                                     uint8_t insert, uint8_t navigation) {
  TreeRuleItem& item = AddItem(kind, parameter);
  item.hasSecondText = !secondText.empty();
  item.text = Texts().Keep(text, secondText, item.hasSecondText);
  // Only the kInsertAfter and kInsertBefore bits of the argument are kept.
  item.flags = static_cast<uint8_t>(TreeRuleItem::kAction | (insert & 0x06));
  item.navigation = navigation;
  return *this;
}

// A second call for the same code replaces the record, but the elements and pairs of the first
// stay in their tables. Code 0 must keep no elements and no pairs, or Build() throws.
TransferTablesBuilder& TransferTablesBuilder::Synthesis(uint16_t transferCode,
                                                        std::vector<Element> elements,
                                                        std::vector<ConversionPair> pairs,
                                                        int16_t weight) {
  auto& rules = tables_.synthesisRules;
  if (rules.size() <= transferCode) rules.resize(size_t{transferCode} + 1);
  SynthesisRule& rule = rules[transferCode];
  rule.weight = weight;
  rule.elementCount = static_cast<uint16_t>(elements.size());
  rule.firstElement = static_cast<uint16_t>(tables_.elements.size());
  rule.pairCount = static_cast<uint16_t>(pairs.size());
  rule.firstPair = static_cast<uint16_t>(tables_.pairs.size());
  for (const Element& element : elements) {
    SynthesisElement out;
    out.symbol = element.symbol;
    out.elementClass = element.elementClass;
    out.termCount = static_cast<uint8_t>(element.terms.size());
    // Taken before the element's own terms are inserted: elements with 2, 0 and 1 terms, added to
    // an empty table, start at 0, 2 and 2.
    out.firstTerm = static_cast<uint16_t>(tables_.synthesisTerms.size());
    out.agreementBits = element.agreementBits;
    tables_.elements.push_back(out);
    tables_.synthesisTerms.insert(tables_.synthesisTerms.end(), element.terms.begin(),
                                  element.terms.end());
  }
  tables_.pairs.insert(tables_.pairs.end(), pairs.begin(), pairs.end());
  return *this;
}

TransferTablesBuilder& TransferTablesBuilder::Definition(ConversionDefinition definition) {
  tables_.definitions.push_back(std::move(definition));
  return *this;
}

TransferTablesBuilder& TransferTablesBuilder::StandardDefinitions() {
  auto plain = [this](uint16_t code, uint16_t n, std::vector<uint16_t> selectors) {
    ConversionDefinition d;
    d.code = code;
    d.dataTerms = n;
    d.selectors = std::move(selectors);
    Definition(std::move(d));
  };
  plain(1, 2, {2, 1});
  plain(2, 3, {1, 3, 2});
  plain(3, 3, {3, 2, 1});
  plain(30, 2, {1});
  plain(35, 2, {2});
  plain(900, kSourceTextTermCount, {});
  ConversionDefinition embed41;
  embed41.code = 41;
  embed41.dataTerms = 3;
  embed41.embedding = 1;
  embed41.selectors = {1, 2, 3};
  Definition(embed41);
  for (const auto& [code, literal] :
       {std::pair<uint16_t, const char*>{62, "Nom"}, {60, "Nom_ga"}, {61, "Nom_ha"}}) {
    ConversionDefinition d;
    d.code = code;
    d.dataTerms = 1;
    d.extraAllowed = 1;
    d.pushDown = 1;
    d.embedding = 1;
    d.literal = literal;
    d.selectors = {1, kConversionNewNode};
    Definition(d);
  }
  ConversionDefinition d64;
  d64.code = 64;
  d64.dataTerms = 2;
  d64.topLevelMinusOne = 1;
  d64.extraAllowed = 1;
  d64.pushDown = 1;
  d64.embedding = 1;
  d64.literal = "Nom_ga";
  d64.selectors = {1, 2, kConversionNewNode};
  Definition(d64);
  return *this;
}

TransferTables TransferTablesBuilder::Build() {
  std::array<BuildNode, kClassifierCount> forward;
  std::array<BuildNode, kClassifierCount> reverse;
  // Strips one star from each end and files the rest: "NP" goes to both tries, "NP*" only to the
  // forward one, "*NP" only to the reverse one and "*NP*" to neither. The reverse trie takes words
  // backwards, so a suffix is a prefix there.
  auto feed = [&](ClassifierKind kind, std::string_view text) {
    const auto k = static_cast<size_t>(kind);
    std::string word(text);
    bool prefix = false;
    bool suffix = false;
    // The size test leaves a lone "*" whole, so that HasWildcard refuses it below.
    if (word.size() > 1 && word.back() == '*') {
      word.pop_back();
      prefix = true;
    }
    if (word.size() > 1 && word.front() == '*') {
      word.erase(0, 1);
      suffix = true;
    }
    if (word.empty() || HasWildcard(word)) return;
    if (!suffix) AddWord(forward[k], word);
    if (!prefix && kLayouts[k].reverseBase != 0)
      AddWord(reverse[k], std::string(word.rbegin(), word.rend()));
  };
  for (const TreeRuleTable* table : {&tables_.mainRules, &tables_.firstRules}) {
    for (const TreeRuleItem& item : table->items) {
      // Kinds 14 and 15 count for conditions alone; kinds 1, 11 and 13 are fed from actions too.
      switch (item.kind) {
        case 1:
          feed(ClassifierKind::Symbol, item.text);
          break;
        case 14:
          if (!item.IsAction()) feed(ClassifierKind::Headword, item.text);
          break;
        case 15:
          if (!item.IsAction()) feed(ClassifierKind::ReferencedHeadword, item.text);
          break;
        case 11:
          feed(ClassifierKind::Features, item.text);
          break;
        case 13:
          feed(ClassifierKind::Text, item.text);
          break;
        default:
          break;
      }
    }
  }
  // All words must be in by now, since bits are handed out during the layout and the rules below
  // look them up in the finished tries.
  for (size_t k = 0; k < kClassifierCount; ++k) {
    tables_.classifiers[k].forward =
        LayOut(forward[k], kLayouts[k].forwardBase, kLayouts[k].forwardEnd);
    if (kLayouts[k].reverseBase != 0) {
      tables_.classifiers[k].reverse =
          LayOut(reverse[k], kLayouts[k].reverseBase, kLayouts[k].reverseEnd);
    }
  }
  // A rule needs the bit of a symbol (or symbol prefix) that one of its conditions names: rule
  // actions feed every symbol they give a node, so no rule that would apply is skipped.
  const ClassifierTrie& symbols = tables_.classifiers[0].forward;
  for (TreeRuleTable* table : {&tables_.mainRules, &tables_.firstRules}) {
    for (TreeRule& rule : table->rules) {
      std::set<uint16_t> bits;
      for (uint32_t t = rule.firstTerm; t < rule.firstTerm + rule.termCount; ++t) {
        const TreeRuleTerm& term = table->terms[t];
        if (term.LinkMode() == 2) continue;  // a repeatable term may be absent
        for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount; ++i) {
          const TreeRuleItem& item = table->items[i];
          if (item.IsAction() || item.kind != 1 || item.text == "GONE" || item.text.empty())
            continue;
          std::string_view word = item.text;
          uint16_t bit = 0;
          // "NP*" asks for the pass bit of "NP", plain "NP" for its end bit. A leading star, an
          // inner wildcard or a symbol left without a bit gives 0 and so adds no requirement.
          if (word.size() > 1 && word.back() == '*' && word.front() != '*') {
            word.remove_suffix(1);
            if (!HasWildcard(word)) bit = ClassifierPassBit(symbols, word);
          } else if (!HasWildcard(word)) {
            bit = ClassifierEndBit(symbols, word);
          }
          if (bit != 0) bits.insert(bit);
        }
      }
      rule.requiredBits = {};
      size_t n = 0;
      for (const uint16_t bit : bits) {
        // The set yields ascending bits without duplicates, and those after the tenth are dropped.
        // Fewer requirements only make the pre-filter let more rules through.
        if (n < TreeRule::kMaxRequiredBits) rule.requiredBits[n++] = bit;
      }
    }
  }
  // The builder is emptied before the check, so it can be used again even when the check throws;
  // the rejected tables are then lost.
  TransferTables out = std::move(tables_);
  tables_ = TransferTables{};
  texts_.reset();
  first_ = false;
  CheckTransferTables(out);
  return out;
}

void CheckTransferTables(const TransferTables& tables) {
  auto fail = [](const std::string& what) { throw GrammarLoadError("transfer tables: " + what); };
  for (const TreeRuleTable* table : {&tables.mainRules, &tables.firstRules}) {
    for (const TreeRule& rule : table->rules) {
      // Summed in 64 bits, as a first index near the 32-bit limit would otherwise wrap round and
      // seem to fit.
      if (uint64_t{rule.firstTerm} + rule.termCount > table->terms.size())
        fail("a tree rule's terms leave the term table");
      for (const uint16_t bit : rule.requiredBits) {
        if (bit >= kPresenceBitmapBits) fail("a required bit lies outside the presence bitmap");
      }
    }
    for (const TreeRuleTerm& term : table->terms) {
      if (uint64_t{term.firstItem} + term.itemCount > table->items.size())
        fail("a term's items leave the item table");
    }
  }
  if (!tables.synthesisRules.empty()) {
    const SynthesisRule& zero = tables.synthesisRules[0];
    if (zero.elementCount != 0 || zero.pairCount != 0) fail("synthesis record 0 is not empty");
  }
  for (const SynthesisRule& rule : tables.synthesisRules) {
    if (size_t{rule.firstElement} + rule.elementCount > tables.elements.size())
      fail("a synthesis record's elements leave their table");
    if (size_t{rule.firstPair} + rule.pairCount > tables.pairs.size())
      fail("a synthesis record's conversion pairs leave their table");
  }
  for (const SynthesisElement& element : tables.elements) {
    if (size_t{element.firstTerm} + element.termCount > tables.synthesisTerms.size())
      fail("an element's synthesis terms leave their table");
  }
  for (const ConversionDefinition& d : tables.definitions) {
    // At most 25 characters, so that the 26-byte field of the image keeps its closing zero.
    if (d.literal.size() >= ConversionDefinition::kLiteralSize)
      fail("a conversion literal is too long");
    if (d.selectors.size() > ConversionDefinition::kMaxSelectors)
      fail("a conversion definition has too many selectors");
    for (const uint16_t s : d.selectors) {
      // 0 is refused because it ends the selector list in the image. With 2 data terms, 1, 2 and
      // kConversionNewNode pass and 3 fails; the source-text code sets no upper bound.
      if (s != kConversionNewNode &&
          (s == 0 || (d.dataTerms != kSourceTextTermCount && s > d.dataTerms)))
        fail("a conversion selector names no data term");
    }
  }
  for (const Classifier& c : tables.classifiers) {
    for (const ClassifierTrie* trie : {&c.forward, &c.reverse}) {
      auto checkRange = [&](uint16_t first, uint16_t count) {
        if (size_t{first} + count > trie->nodes.size())
          fail("a classifier node's children leave the node array");
      };
      checkRange(trie->rootFirstChild, trie->rootChildCount);
      for (const ClassifierTrieNode& node : trie->nodes) {
        checkRange(node.firstChild, node.childCount);
        for (const uint16_t bit : {node.endBit, node.passBit}) {
          // Computed like GlobalBit() but without the cut to 16 bits, so a large word base cannot
          // wrap into the valid range.
          if (bit != 0 && trie->wordBase * 32u + bit >= kPresenceBitmapBits)
            fail("a classifier bit lies outside the presence bitmap");
        }
      }
    }
  }
}
