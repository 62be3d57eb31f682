/*
 * Builds, copies, relinks and frees the nodes of parse trees. The link helpers write a forward
 * link together with the matching back link, because parent lookup and deletion tell a first child
 * from a sibling by comparing the predecessor's firstChild. They free nothing: a chain that a link
 * pointed to before must be detached or remembered by the caller. Node strings are buffers
 * replaced as a whole, so a raw pointer into one goes stale at the next replacement.
 */
#include "translator/tree/ParseNode.h"

#include <array>
#include <cassert>
#include <cstring>

#include "core/symbols/GrammarSymbolNames.h"

namespace {

std::unique_ptr<char[]> DuplicateString(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  return copy;
}

}  // namespace

// A copy that cannot allocate its strings throws rather than coming out without its text.
ParseNode::ParseNode(const ParseNode& other)
    : symbol(other.symbol),
      flags(other.flags),
      ruleMarks(other.ruleMarks),
      transferCode(other.transferCode),
      lengthMinusOne(other.lengthMinusOne),
      lastWord(other.lastWord),
      chartItem(other.chartItem),
      targetStart(other.targetStart),
      targetEnd(other.targetEnd),
      sourceStart(other.sourceStart),
      sourceEnd(other.sourceEnd),
      text(DuplicateString(other.text.get())),
      ruleText(DuplicateString(other.ruleText.get())),
      posClass(other.posClass),
      posClass2(other.posClass2),
      sense(other.sense ? std::make_unique<HandlePair>(*other.sense) : nullptr),
      slots(other.slots),
      features(other.features) {
  // An array member cannot be initialised from another array in the initialiser list, so the codes
  // are copied here.
  std::memcpy(codes, other.codes, sizeof codes);
}

std::string_view ParseNodeSymbolName(uint32_t symbol) {
  // Measured once: the transfer rules ask for names all the time.
  static const std::array<std::string_view, kGrammarSymbolCount> names = [] {
    std::array<std::string_view, kGrammarSymbolCount> out{};
    for (int code = 0; code < kGrammarSymbolCount; ++code) {
      const char* name = GrammarSymbolName(code);
      if (name != nullptr) out[static_cast<size_t>(code)] = name;
    }
    return out;
  }();
  // The second test keeps the index inside the table for any code the first one lets through.
  if (symbol >= kFirstAnonymousSymbol || symbol >= names.size()) return {};
  return names[symbol];
}

void ParseNodeSetFirstChild(ParseNode* node, ParseNode* child) {
  node->firstChild = child;
  if (child != nullptr) child->back = node;
}

void ParseNodeSetNextSibling(ParseNode* node, ParseNode* sibling) {
  node->next = sibling;
  if (sibling != nullptr) sibling->back = node;
}

// The child keeps its own next link, so the whole row of children comes away with it.
ParseNode* ParseNodeDetachFirstChild(ParseNode* node) {
  ParseNode* child = node->firstChild;
  node->firstChild = nullptr;
  if (child != nullptr) child->back = nullptr;
  return child;
}

void ParseNodeDetachNext(ParseNode* node) {
  if (node->next != nullptr) node->next->back = nullptr;
  node->next = nullptr;
}

void ParseNodeInsertBefore(ParseNode* node, ParseNode* newNode) {
  assert(node != nullptr && newNode != nullptr && node->back != nullptr);
  ParseNode* predecessor = node->back;
  if (predecessor->firstChild == node) {
    ParseNodeSetFirstChild(predecessor, newNode);
  } else {
    ParseNodeSetNextSibling(predecessor, newNode);
  }
  // Has to come after the branch above: it overwrites node->back. Inserting X before A, the first
  // child of P, gives P.firstChild = X, X.next = A and A.back = X.
  ParseNodeSetNextSibling(newNode, node);
}

void DeleteParseNode(ParseNode* node) {
  if (node == nullptr) return;
  if (ParseNode* predecessor = node->back) {
    if (predecessor->firstChild == node) {
      predecessor->firstChild = nullptr;
    } else if (predecessor->next == node) {
      predecessor->next = nullptr;
    }
  }
  // Siblings in a loop, children by recursion: the depth is that of the tree.
  while (node != nullptr) {
    ParseNode* following = node->next;
    if (node->firstChild != nullptr) {
      // With its back link cleared the child counts as a root, and the recursive call skips the
      // unlinking step.
      node->firstChild->back = nullptr;
      DeleteParseNode(node->firstChild);
    }
    delete node;
    node = following;
  }
}

void SetNodeString(std::unique_ptr<char[]>& field, const char* text) {
  // The copy is complete before the old buffer is freed, so text may point into field itself, and
  // a failed allocation leaves field unchanged.
  field = DuplicateString(text);
}

char* ReserveNodeText(ParseNode* node, const char* more) {
  const size_t oldLength = node->text ? std::strlen(node->text.get()) : 0;
  const size_t moreLength = more != nullptr ? std::strlen(more) : 0;
  // Room for both texts and one terminator: "de" with "la" to come takes 2 + 2 + 1 = 5 bytes. The
  // new part is not written here.
  std::unique_ptr<char[]> buffer(new char[oldLength + moreLength + 1]);
  if (oldLength > 0) std::memcpy(buffer.get(), node->text.get(), oldLength);
  buffer[oldLength] = '\0';
  node->text = std::move(buffer);
  return node->text.get();
}
