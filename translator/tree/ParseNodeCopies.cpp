/*
 * Copies trees with two functions that call each other, one walking a row of siblings, the other
 * copying a node and handing its children back to the first, so recursion goes only as deep as the
 * tree.
 */
#include "translator/tree/ParseNodeCopies.h"

namespace {

// Copies one node with its whole subtree (not its siblings).
ParseNode* CloneWithChildren(const ParseNode* node) {
  // Owned until the children are in place, so a throw from below frees this node too.
  std::unique_ptr<ParseNode> copy(new ParseNode(*node));
  if (node->firstChild != nullptr) ParseNodeSetFirstChild(copy.get(), CloneParseSubtree(node->firstChild));
  return copy.release();
}

}  // namespace

ParseNode* CloneParseSubtree(const ParseNode* node) {
  if (node == nullptr) return nullptr;
  ParseNode* first = CloneWithChildren(node);
  try {
    ParseNode* last = first;
    for (const ParseNode* sibling = node->next; sibling != nullptr; sibling = sibling->next) {
      ParseNodeSetNextSibling(last, CloneWithChildren(sibling));
      last = last->next;
    }
  } catch (...) {
    DeleteParseNode(first);
    throw;
  }
  return first;
}

void PushDownIntoChild(ParseNode* node, ParseNode* child, bool childFirst) {
  ParseNode* copy = new ParseNode(*node);
  // The copy starts without links, so the children move over before node receives its new pair.
  ParseNodeSetFirstChild(copy, ParseNodeDetachFirstChild(node));
  if (childFirst) {
    ParseNodeSetFirstChild(node, child);
    ParseNodeSetNextSibling(child, copy);
  } else {
    ParseNodeSetFirstChild(node, copy);
    ParseNodeSetNextSibling(copy, child);
  }
  node->text.reset();
  node->ruleText.reset();
  node->sense.reset();
  node->posClass = 0;
  // Cleared on node alone; the copy was taken earlier and still carries them.
  node->flags &= static_cast<uint16_t>(~(kNodeSourceWordsFlag | kNodeForestFlag20));
}

std::unique_ptr<FinePOS_EX> CloneEntryHandle(const FinePOS_EX& handle) {
  return std::make_unique<FinePOS_EX>(handle);
}
