#include "translator/transfer/BeginsAncestor.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

bool AncestorNamed(std::string_view text, const ParseNode* ancestor, const TreeRuleIndex* index,
                   size_t item) {
  if (text == "*") return true;
  const bool primed = !text.empty() && text.back() == '\'';
  // Ancestors are compared only when their flag 0x0001 agrees with a trailing "'" on the text.
  if (((ancestor->flags & kNodeForestFlag1) != 0) != primed) return false;
  if (index != nullptr) {
    // The index knows each symbol's verdict on the name.
    bool known = false;
    const bool holds = index->SymbolNameHolds(item, ancestor->symbol, &known);
    if (known) return holds;
  }
  if (primed) text.remove_suffix(1);
  return MatchNamePattern(text, ParseNodeSymbolName(ancestor->symbol));
}

ParseNode* ParentBegunBy(const ParseNode* node) {
  // One walk back over the earlier siblings, all deleted, reaches the parent.
  const ParseNode* p = node;
  while (p->back != nullptr && p->back->firstChild != p) {
    p = p->back;
    if (p->symbol != kSymbolGone) return nullptr;
  }
  return p->back;
}

bool BeginsAncestorNamed(std::string_view text, const ParseNode* node, const TreeRuleIndex* index,
                         size_t item) {
  for (const ParseNode* n = node; n != nullptr;) {
    const ParseNode* parent = ParentBegunBy(n);
    if (parent == nullptr) return false;
    if (AncestorNamed(text, parent, index, item)) return true;
    n = parent;
  }
  return false;
}
