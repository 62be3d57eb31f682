#include "translator/transfer/PresenceBitmap.h"

#include <atomic>
#include <string>

#include "core/Entry_EX.h"
#include "dictionary/ArgumentFrame.h"
#include "dictionary/EntryRep_EX.h"
#include "dictionary/SemanticClassNames.h"
#include "translator/tree/ParseNode.h"

namespace {

const SemanticClassAncestry kEmptyAncestry;
std::atomic<const SemanticClassAncestry*> installedAncestry{&kEmptyAncestry};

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

}  // namespace

bool SemanticClassAncestry::BelongsTo(uint16_t code, uint16_t ancestor) const {
  if (code >= ancestors.size()) return false;
  for (const Ancestor& a : ancestors[code]) {
    if (a.code == ancestor && a.flag == 0) return true;
  }
  return false;
}

std::vector<std::string_view> SemanticClassAncestry::NamesOf(uint16_t code) const {
  std::vector<std::string_view> names;
  if (const char* name = SemanticClassNames.NameOf(code)) names.emplace_back(name);
  if (code < ancestors.size()) {
    for (const Ancestor& a : ancestors[code]) {
      if (a.flag != 0) continue;
      if (const char* name = SemanticClassNames.NameOf(a.code)) names.emplace_back(name);
    }
  }
  return names;
}

const SemanticClassAncestry* InstallSemanticClassAncestry(const SemanticClassAncestry* ancestry) {
  return installedAncestry.exchange(ancestry != nullptr ? ancestry : &kEmptyAncestry);
}

const SemanticClassAncestry& InstalledSemanticClassAncestry() { return *installedAncestry.load(); }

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

void BuildPresenceBitmap(const TransferTables& tables, const ParseNode* root,
                         PresenceBitmap& bitmap) {
  bitmap.reset();
  const SemanticClassAncestry& ancestry = InstalledSemanticClassAncestry();
  const ParseNode* node = root;
  while (node != nullptr) {
    const ArgumentSlotInfo& slot = node->slots[0];
    for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes && slot.codes[i] != 0; ++i) {
      for (const std::string_view name : ancestry.NamesOf(slot.codes[i])) {
        FeedClassifier(tables, ClassifierKind::SemanticClass, name, bitmap);
      }
    }
    FeedClassifier(tables, ClassifierKind::Symbol, ParseNodeSymbolName(node->symbol), bitmap);
    if (node->sense) {
      FeedClassifier(tables, ClassifierKind::Headword, NodeHeadword(*node), bitmap);
      FeedClassifier(tables, ClassifierKind::ReferencedHeadword, NodeReferencedHeadword(*node),
                     bitmap);
    }
    FeedClassifier(tables, ClassifierKind::Features, node->features, bitmap);
    if (node->text) FeedClassifier(tables, ClassifierKind::Text, node->TextView(), bitmap);
    // Pre-order: children, then siblings, then back up to the next sibling of an ancestor.
    if (node->firstChild != nullptr) {
      node = node->firstChild;
      continue;
    }
    while (node != nullptr && node->next == nullptr) node = ParseNodeParent(node);
    if (node != nullptr) node = node->next;
  }
}

bool TestPresenceBit(uint32_t bit, const PresenceBitmap& bitmap) {
  return bit < kPresenceBitmapBits && bitmap.test(bit);
}

bool SlotHasClass(const ArgumentSlotInfo& slot, int32_t classCode, bool strict) {
  if (strict && (slot.flags & 1) != 0 && (slot.flags & 6) != 0) return false;
  const bool negative = classCode < 0;
  const auto wanted = static_cast<uint16_t>(negative ? -classCode : classCode);
  const SemanticClassAncestry& ancestry = InstalledSemanticClassAncestry();
  bool matched = false;
  for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes && slot.codes[i] != 0 && !matched; ++i) {
    matched = slot.codes[i] == wanted || ancestry.BelongsTo(slot.codes[i], wanted);
  }
  return matched != negative;
}

bool SlotsHaveClass(const ParseNode& node, int32_t classCode) {
  if (classCode >= 0) {
    for (const ArgumentSlotInfo& slot : node.slots) {
      if (SlotHasClass(slot, classCode, false)) return true;
    }
    return false;
  }
  for (const ArgumentSlotInfo& slot : node.slots) {
    if (!SlotHasClass(slot, classCode, false)) return false;
  }
  return true;
}

void RemoveVsfClasses(ArgumentSlotInfo& slot) {
  size_t kept = 0;
  for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes && slot.codes[i] != 0; ++i) {
    const char* name = SemanticClassNames.NameOf(slot.codes[i]);
    if (name != nullptr && std::string_view(name).starts_with("vsf_")) continue;
    slot.codes[kept++] = slot.codes[i];
  }
  if (kept < ArgumentSlotInfo::kMaxCodes) slot.codes[kept] = 0;
}

bool FrameClassesPresent(const ParseNode& node, size_t slotIndex, const char* frameText) {
  if (slotIndex >= node.slots.size()) return false;
  const ArgumentFrame frame = ParseArgumentFrame(frameText);
  const ArgumentSlotInfo& first = frame.slots[0];
  for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes && first.codes[i] != 0; ++i) {
    const auto code = static_cast<int32_t>(static_cast<int16_t>(first.codes[i]));
    if (!SlotHasClass(node.slots[slotIndex], code, false)) return false;
  }
  return true;
}
