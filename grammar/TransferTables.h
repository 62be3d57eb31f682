// The transfer tables of a grammar: tree rules (main and first table), synthesis records with
// their elements and terms, conversion pairs and definitions, and the six string classifiers
// whose bits pre-filter the tree rules. References between records are indexes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/TreeRuleTextStore.h"

// One condition or action of a tree-rule term. Tables hold tens of thousands of items, read at
// start-up: the texts are views into a store that the table keeps (TreeRuleTable::texts), so an
// item is small and flat. Each text is followed by a zero byte in its store, so data() may be
// passed where a C string is expected.
struct TreeRuleItem {
  static constexpr uint8_t kAction = 0x01;
  static constexpr uint8_t kInsertAfter = 0x02;
  static constexpr uint8_t kInsertBefore = 0x04;

  std::string_view text;
  uint32_t parameter = 0;  // code-string index (kind 2) or default symbol (action kind 1)
  uint8_t flags = 0;
  uint8_t kind = 0;        // 1 to 54
  uint8_t navigation = 0;  // bits 0-1 mode, bits 2-7 a signed 6-bit count
  // Whether the store holds a second text (action kinds 12, 19 and 27) after text's zero byte.
  bool hasSecondText = false;

  bool IsAction() const { return (flags & kAction) != 0; }
  std::string_view SecondText() const {
    return hasSecondText ? std::string_view(text.data() + text.size() + 1) : std::string_view();
  }
};

struct TreeRuleTerm {
  uint32_t firstItem = 0;
  uint8_t itemCount = 0;
  uint8_t modes = 0;  // bits 0-1 link mode, bits 2-3 overlap mode

  unsigned LinkMode() const { return modes & 3u; }
  unsigned OverlapMode() const { return (modes >> 2) & 3u; }
};

struct TreeRule {
  static constexpr size_t kMaxRequiredBits = 10;
  static constexpr uint8_t kBottomUp = 0x40;

  uint32_t firstTerm = 0;
  uint16_t grammarLine = 0;
  uint8_t termCount = 0;
  uint8_t maskA = 0;  // bits 0-5: politeness equal to the bit's index; bit 6 bottom-up path
  uint8_t maskB = 0;  // bit 0: imperative singular; bit 1: imperative plural
  std::array<uint16_t, kMaxRequiredBits> requiredBits{};  // ended by the first 0
};

struct TreeRuleTable {
  std::vector<TreeRule> rules;
  std::vector<TreeRuleTerm> terms;
  std::vector<TreeRuleItem> items;
  // Owns the bytes that the items' texts view; shared by copies of the table and by the other
  // table of the same grammar.
  std::shared_ptr<const TreeRuleTextStore> texts;
};

// Synthesis record of a grammar rule, indexed by transfer code; record 0 is all zero.
struct SynthesisRule {
  uint16_t flag = 0;
  uint16_t grammarLine = 0;
  int16_t weight = 0;  // the rule prior in units of 1/2048
  uint16_t spare6 = 0;
  uint16_t spare10 = 0;
  uint16_t elementCount = 0;  // right-hand side plus one
  uint16_t firstElement = 0;
  uint16_t pairCount = 0;
  uint16_t firstPair = 0;
};

// Element classes of SynthesisElement.
inline constexpr uint8_t kElementChildFirst = 21;
inline constexpr uint8_t kElementChildLast = 23;
inline constexpr uint8_t kElementMarkerFirst = 24;  // 24 <e> ... 29 <de>
inline constexpr uint8_t kElementMarkerLast = 29;

struct SynthesisElement {
  uint16_t symbol = 0;
  uint8_t elementClass = 0;
  uint8_t termCount = 0;  // synthesis terms placed before this element
  uint16_t firstTerm = 0;
  uint8_t agreementBits = 0;  // 1 gender, 2 person, 4 number
};

struct SynthesisTerm {
  uint16_t symbol = 0;
  uint16_t spare = 0;
  uint8_t termClass = 21;  // 22: flag 0x0001 on the new node
  uint8_t nesting = 0;     // following items that become the new node's children
};

inline constexpr uint16_t kConversionSeparator = 65535;
inline constexpr uint16_t kConversionNewNode = 65535;
inline constexpr uint16_t kSourceTextTermCount = 99;

struct ConversionPair {
  uint16_t code = 0;      // or kConversionSeparator between mode-0 and mode-1 pairs
  uint16_t selector = 0;  // 0: the phrase node itself
};

struct ConversionDefinition {
  static constexpr size_t kLiteralSize = 26;
  static constexpr size_t kMaxSelectors = 20;

  uint16_t code = 0;
  uint16_t dataTerms = 0;  // kSourceTextTermCount: the source-text code
  uint8_t extraAllowed = 0;
  uint8_t pushDown = 0;
  int16_t embedding = 0;
  uint16_t topLevelMinusOne = 0;
  std::string literal;
  std::vector<uint16_t> selectors;  // data-term numbers 1..N or kConversionNewNode
};

struct ClassifierTrieNode {
  uint8_t character = 0;
  uint16_t endBit = 0;   // 0: none
  uint16_t passBit = 0;  // 0: none
  uint16_t childCount = 0;
  uint16_t firstChild = 0;  // children consecutive, by descending character
};

struct ClassifierTrie {
  std::vector<ClassifierTrieNode> nodes;
  uint16_t rootChildCount = 0;
  uint16_t rootFirstChild = 0;
  uint16_t wordBase = 0;
};

enum class ClassifierKind : uint8_t {
  Symbol,
  ReferencedHeadword,
  Headword,
  SemanticClass,
  Features,
  Text,
};
inline constexpr size_t kClassifierCount = 6;

struct Classifier {
  ClassifierTrie forward;
  ClassifierTrie reverse;  // no children at the root when the classifier has none
};

inline constexpr size_t kPresenceBitmapBits = 16384;

struct TransferTables {
  TreeRuleTable mainRules;
  TreeRuleTable firstRules;
  std::vector<SynthesisRule> synthesisRules;
  std::vector<SynthesisElement> elements;
  std::vector<SynthesisTerm> synthesisTerms;
  std::vector<ConversionPair> pairs;
  std::vector<ConversionDefinition> definitions;
  std::array<Classifier, kClassifierCount> classifiers;
};

// Throws GrammarLoadError when a reference of the tables leaves its table, a trie's bit lies
// outside the presence bitmap, or a definition breaks its limits. Checked tables can be walked
// without further bounds tests.
void CheckTransferTables(const TransferTables& tables);
