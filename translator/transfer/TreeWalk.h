// Walks over parse trees that tolerate changes below the node being visited.
#pragma once

#include "translator/tree/ParseNode.h"

// Visits children before their parent, siblings left to right. The visitor may rebuild the
// visited node's children; the next sibling is read after the visit.
template <typename Visit>
void ForEachPostOrder(ParseNode* node, Visit&& visit) {
  while (node != nullptr) {
    ForEachPostOrder(node->firstChild, visit);
    ParseNode* const current = node;
    visit(current);
    node = current->next;
  }
}

// Pre-order over a tree whose root has no siblings worth visiting beyond it.
template <typename Visit>
void ForEachPreOrder(ParseNode* node, Visit&& visit) {
  while (node != nullptr) {
    visit(node);
    ForEachPreOrder(node->firstChild, visit);
    node = node->next;
  }
}

// The node after node in pre-order, not leaving the subtree under root (null at the end).
inline ParseNode* NextInPreOrder(ParseNode* node, const ParseNode* root) {
  if (node->firstChild != nullptr) return node->firstChild;
  while (node != nullptr && node != root && node->next == nullptr) node = ParseNodeParent(node);
  if (node == nullptr || node == root) return nullptr;
  return node->next;
}
