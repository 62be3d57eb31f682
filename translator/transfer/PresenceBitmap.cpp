/*
 * Collects in a bitmap the bits that a tree's strings set in the grammar's classifier tries, so
 * that rules whose required bits are missing need not be tried. BuildPresenceBitmap walks the tree
 * and sends each string through FeedClassifier, which runs it through a forward and a reverse
 * trie. If the rule table needs symbol bits alone, the index supplies these directly and the other
 * strings are left out. NodeHeadwords spares repeated reading of headwords from their entries.
 */
#include "translator/transfer/PresenceBitmap.h"

#include <string>

#include "core/model/Entry_EX.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/scoring/SemanticClasses.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/tree/ParseNode.h"

namespace {

// Follows the text down the trie, one character a level. Each node reached sets its pass bit, and
// the node at the text's last character its end bit as well. On a path N, P the text "NP" sets
// both pass bits and P's end bit, while "NPX" sets just the two pass bits.
void FeedTrie(const ClassifierTrie& trie, std::string_view text, bool reverse,
              PresenceBitmap& bitmap) {
  uint16_t count = trie.rootChildCount;
  uint16_t first = trie.rootFirstChild;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(reverse ? text[n - 1 - i] : text[i]);
    const ClassifierTrieNode* at = nullptr;
    for (uint16_t k = 0; k < count && at == nullptr; ++k) {
      if (trie.nodes[first + k].character == c) at = &trie.nodes[first + k];
    }
    if (at == nullptr) return;
    auto set = [&](uint16_t bit) {
      // Trie bits count from the trie's own base, given in 32-bit words: base 2 and bit 5 make bit
      // 69. Bit 0 means that the node has none.
      const uint32_t global = trie.wordBase * 32u + bit;
      if (bit != 0 && global < kPresenceBitmapBits) bitmap.set(global);
    };
    set(at->passBit);
    if (i + 1 == n) {
      set(at->endBit);
      return;
    }
    if (at->childCount == 0) return;
    count = at->childCount;
    first = at->firstChild;
  }
}

// What a node feeds but its symbol: its slots' semantic classes, headwords, features and text.
void FeedNodeStrings(const TransferTables& tables, const SemanticClasses* classes,
                     const ParseNode& node, PresenceBitmap& bitmap, NodeHeadwords* headwords) {
  // Only the first slot feeds its classes, each with those ancestors whose flag is 0.
  const ArgumentSlotInfo& slot = node.slots[0];
  for (size_t i = 0; classes != nullptr && i < slot.CodeCount(); ++i) {
    FeedClassifier(tables, ClassifierKind::SemanticClass, classes->Name(slot.codes[i]), bitmap);
    for (const SemanticAncestorEntry& a : classes->Ancestors(slot.codes[i])) {
      if (a.flag == 0)
        FeedClassifier(tables, ClassifierKind::SemanticClass, classes->Name(a.ancestor), bitmap);
    }
  }
  if (node.sense && headwords != nullptr) {
    // The referenced headword is the entry's own.
    const std::string& headword = headwords->Of(node);
    FeedClassifier(tables, ClassifierKind::Headword, headword, bitmap);
    FeedClassifier(tables, ClassifierKind::ReferencedHeadword, headword, bitmap);
  } else if (node.sense) {
    FeedClassifier(tables, ClassifierKind::Headword, NodeHeadword(node), bitmap);
    FeedClassifier(tables, ClassifierKind::ReferencedHeadword, NodeReferencedHeadword(node),
                   bitmap);
  }
  FeedClassifier(tables, ClassifierKind::Features, node.features, bitmap);
  if (node.text) FeedClassifier(tables, ClassifierKind::Text, node.TextView(), bitmap);
}

}  // namespace

void FeedClassifier(const Classifier& classifier, std::string_view text, PresenceBitmap& bitmap) {
  if (text.empty()) return;
  FeedTrie(classifier.forward, text, false, bitmap);
  FeedTrie(classifier.reverse, text, true, bitmap);
}

void FeedClassifier(const TransferTables& tables, ClassifierKind kind, std::string_view text,
                    PresenceBitmap& bitmap) {
  FeedClassifier(tables.classifiers[static_cast<size_t>(kind)], text, bitmap);
}

std::string NodeHeadword(const ParseNode& node) {
  return node.sense ? Entry_EX(node.sense->reading.GetRep()).GetHeadword() : std::string();
}

// The reading's entry keeps the headword of the entry it refers to.
std::string NodeReferencedHeadword(const ParseNode& node) { return NodeHeadword(node); }

// Looks the entry up among all remembered ones and reads its headword only when it is new. Keeping
// the reading holds the entry, so its address, the key of both caches, cannot pass to another
// entry meanwhile.
const std::string& NodeHeadwords::Remember(const ParseNode& node) {
  const FinePOS_EX& reading = node.sense->reading;
  const void* const entry = reading.GetSharedRep();
  const std::string* headword;
  if (const auto found = byEntry_.find(entry); found != byEntry_.end()) {
    headword = found->second;
  } else {
    headword = &known_.emplace_back(reading, NodeHeadword(node)).second;
    byEntry_.emplace(entry, headword);
  }
  // This may push out another entry that shares the slot; that one is still found through
  // byEntry_.
  recent_[RecentSlot(entry)] = {entry, headword};
  return *headword;
}

// First gathers the bits that the other classifiers can set, numbered exactly as in FeedTrie, then
// looks for a rule that requires one of them.
bool RequiresSymbolBitsOnly(const TransferTables& tables, const TreeRuleTable& table) {
  PresenceBitmap others;
  const auto note = [&](const ClassifierTrie& trie) {
    for (const ClassifierTrieNode& node : trie.nodes) {
      for (const uint16_t bit : {node.passBit, node.endBit}) {
        const uint32_t global = trie.wordBase * 32u + bit;
        if (bit != 0 && global < kPresenceBitmapBits) others.set(global);
      }
    }
  };
  for (size_t k = 0; k < kClassifierCount; ++k) {
    if (k == static_cast<size_t>(ClassifierKind::Symbol)) continue;
    note(tables.classifiers[k].forward);
    note(tables.classifiers[k].reverse);
  }
  for (const TreeRule& rule : table.rules) {
    for (const uint16_t bit : rule.requiredBits) {
      // A zero ends the rule's list of required bits.
      if (bit == 0) break;
      if (bit < kPresenceBitmapBits && others[bit]) return false;
    }
  }
  return true;
}

void BuildPresenceBitmap(const TransferTables& tables, const SemanticClasses* classes,
                         const ParseNode* root, PresenceBitmap& bitmap, NodeHeadwords* headwords,
                         const TreeRuleIndex* symbolsOnly) {
  // An index whose rules need other bits too is dropped here, so from now on a non-null
  // symbolsOnly means that symbols alone are fed.
  if (symbolsOnly != nullptr && !symbolsOnly->RequiresSymbolBitsOnly()) symbolsOnly = nullptr;
  bitmap.reset();
  std::bitset<kGrammarSymbolCount> fedSymbols;
  const ParseNode* node = root;
  while (node != nullptr) {
    // A symbol's name feeds the same bits each time: each symbol once.
    if (node->symbol >= fedSymbols.size() || !fedSymbols.test(node->symbol)) {
      // A symbol too large for the set cannot be marked, so its name is fed at each node that has
      // it.
      if (node->symbol < fedSymbols.size()) fedSymbols.set(node->symbol);
      if (symbolsOnly != nullptr) {
        // The index's bits already count over the whole bitmap, so no base is added.
        for (const uint16_t bit : symbolsOnly->SymbolBits(node->symbol)) bitmap.set(bit);
      } else {
        FeedClassifier(tables, ClassifierKind::Symbol, ParseNodeSymbolName(node->symbol), bitmap);
      }
    }
    if (symbolsOnly == nullptr) FeedNodeStrings(tables, classes, *node, bitmap, headwords);
    // Pre-order: children, then siblings, then back up to the next sibling of an ancestor.
    if (node->firstChild != nullptr) {
      node = node->firstChild;
      continue;
    }
    while (node != nullptr && node->next == nullptr) node = ParseNodeParent(node);
    if (node != nullptr) node = node->next;
  }
}

// A bit past the bitmap is reported as absent; bitset::test would throw for it.
bool TestPresenceBit(uint32_t bit, const PresenceBitmap& bitmap) {
  return bit < kPresenceBitmapBits && bitmap.test(bit);
}

// The high bit marks an excluded class. Code 0x0012 needs one slot that passes, while 0x8012 needs
// every slot to pass. SlotHasClass gets the code with that bit still set.
bool SlotsHaveClass(const SemanticClasses& classes, const ParseNode& node, uint16_t classCode) {
  if ((classCode & 0x8000) == 0) {
    for (const ArgumentSlotInfo& slot : node.slots) {
      if (SlotHasClass(classes, slot, classCode, false)) return true;
    }
    return false;
  }
  for (const ArgumentSlotInfo& slot : node.slots) {
    if (!SlotHasClass(classes, slot, classCode, false)) return false;
  }
  return true;
}
