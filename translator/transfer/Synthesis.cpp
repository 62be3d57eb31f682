/*
 * Reshapes a tree in steps that callers start separately: dissolving anonymous nodes, rebuilding
 * child lists by synthesis rules, and moving constituents into marker nodes. FillSlots looks for
 * marker symbols that Rebuild inserts, so it belongs after ApplySynthesis. The steps relink nodes
 * in place: a node's back link leads to its parent when it is a first child and to its previous
 * sibling otherwise, and a node is cut from its neighbours before it is deleted.
 */
#include "translator/transfer/Synthesis.h"

#include <cstring>
#include <vector>

#include "translator/transfer/SymbolClassTest.h"
#include "translator/transfer/TreeWalk.h"

namespace {

// Indexed by element class less kElementMarkerFirst, so the order must follow the marker classes.
constexpr uint32_t kMarkerSymbols[] = {kSymbolE,  kSymbolT,  kSymbolT2,
                                       kSymbolT3, kSymbolT4, kSymbolDe};

// Replaces node by its children (in order) under its predecessor; returns the first node now
// in node's place, or node's old next sibling when it had no children.
ParseNode* Dissolve(ParseNode* node) {
  ParseNode* next = node->next;
  ParseNodeDetachNext(node);
  ParseNode* children = ParseNodeDetachFirstChild(node);
  ParseNode* replacement = children != nullptr ? children : next;
  if (children != nullptr) {
    ParseNode* last = children;
    while (last->next != nullptr) last = last->next;
    ParseNodeSetNextSibling(last, next);
  }
  ParseNode* back = node->back;
  // Settled before back is cleared, because it decides whether back is the parent or the previous
  // sibling. The node must not be the root, which has neither.
  const bool first = ParseNodeIsFirstChild(node);
  node->back = nullptr;
  if (first) {
    ParseNodeSetFirstChild(back, replacement);
  } else {
    ParseNodeSetNextSibling(back, replacement);
  }
  if (replacement == nullptr) {
    if (first) back->firstChild = nullptr;
  }
  DeleteParseNode(node);
  return replacement;
}

// Dissolves, below parent, every node the predicate picks, examining moved-up children in turn.
template <typename Pick>
void DissolveBelow(ParseNode* parent, Pick&& pick) {
  ParseNode* node = parent->firstChild;
  while (node != nullptr) {
    if (pick(node)) {
      // Remembered because node is about to be deleted. The walk resumes at whatever now stands in
      // its place, so with picked nodes x and y, x(y(B)) dissolves x, then y, and goes on with B.
      // The parent itself is never tested.
      ParseNode* const previous = ParseNodeIsFirstChild(node) ? nullptr : node->back;
      Dissolve(node);
      node = previous != nullptr ? previous->next : parent->firstChild;
      continue;
    }
    DissolveBelow(node, pick);
    node = node->next;
  }
}

// Gives node a new child list as its rule prescribes. The caller must have checked that
// transferCode indexes the rules. The last element supplies only terms, so the loops over elements
// that take a child stop one short of it.
void Rebuild(const TransferTables& tables, ParseNode* node) {
  const SynthesisRule& rule = tables.synthesisRules[node->transferCode];
  if (rule.elementCount == 0) return;
  // Markers first, so that children and elements correspond one to one.
  ParseNode* cursor = node;
  // The cursor stands on the child last passed, or on node itself before the first. With elements
  // child, marker, child and children A B, the marker goes in after A and the list becomes A,
  // marker, B. When the children run out, no more markers are made.
  for (uint16_t e = 0; e + 1 < rule.elementCount; ++e) {
    const SynthesisElement& element = tables.elements[rule.firstElement + e];
    if (element.elementClass >= kElementChildFirst && element.elementClass <= kElementChildLast) {
      ParseNode* next = cursor == node ? node->firstChild : cursor->next;
      if (next == nullptr) break;
      cursor = next;
    } else if (element.elementClass >= kElementMarkerFirst &&
               element.elementClass <= kElementMarkerLast) {
      auto* marker = new ParseNode;
      marker->symbol = kMarkerSymbols[element.elementClass - kElementMarkerFirst];
      marker->flags = kNodeGeneratedFlag;
      if (cursor == node) {
        ParseNodeSetNextSibling(marker, ParseNodeDetachFirstChild(node));
        ParseNodeSetFirstChild(node, marker);
      } else {
        ParseNodeSetNextSibling(marker, cursor->next);
        ParseNodeSetNextSibling(cursor, marker);
      }
      cursor = marker;
    }
  }
  // The items in their new order: terms (with their nesting counts) and children.
  struct Item {
    ParseNode* node;
    uint8_t nesting;
  };
  std::vector<Item> items;
  ParseNode* child = ParseNodeDetachFirstChild(node);
  auto addTerms = [&](const SynthesisElement& element) {
    for (uint8_t t = 0; t < element.termCount; ++t) {
      const SynthesisTerm& term = tables.synthesisTerms[element.firstTerm + t];
      auto* made = new ParseNode;
      made->symbol = term.symbol;
      // The extra flag is what FillT2T3 later looks for in the filler of a T2 marker.
      made->flags =
          static_cast<uint16_t>(kNodeGeneratedFlag | (term.termClass == 22 ? kNodeForestFlag1 : 0));
      items.push_back({made, term.nesting});
    }
  };
  for (uint16_t e = 0; e + 1 < rule.elementCount; ++e) {
    const SynthesisElement& element = tables.elements[rule.firstElement + e];
    addTerms(element);
    ParseNode* item = child;
    if (item != nullptr) {
      child = item->next;
      ParseNodeDetachNext(item);
      item->back = nullptr;
    } else {
      // An element without a child still yields an item, since nesting counts go by items and
      // would otherwise take in the wrong ones.
      item = new ParseNode;
      item->symbol = kSymbolGone;
      item->flags = kNodeGeneratedFlag;
    }
    items.push_back({item, 0});
  }
  addTerms(tables.elements[rule.firstElement + rule.elementCount - 1]);
  // Children beyond the elements keep their place at the end.
  for (ParseNode* extra = child; extra != nullptr;) {
    ParseNode* following = extra->next;
    ParseNodeDetachNext(extra);
    extra->back = nullptr;
    items.push_back({extra, 0});
    extra = following;
  }
  // Each term takes the next n items as its children.
  size_t pos = 0;
  // Reads the items as a prefix notation, where nesting is the number of direct children to take.
  // Items S/2, NP/1, a/0, b/0 give S(NP(a), b): S takes NP, which takes a, and then b. Original
  // children have nesting 0 and keep their own subtrees. A count larger than what is left stops at
  // the end of the list.
  auto build = [&](auto&& self) -> ParseNode* {
    const Item item = items[pos++];
    for (uint8_t k = 0; k < item.nesting && pos < items.size(); ++k) {
      ParseNode* sub = self(self);
      if (item.node->firstChild == nullptr) {
        ParseNodeSetFirstChild(item.node, sub);
      } else {
        ParseNode* last = item.node->firstChild;
        while (last->next != nullptr) last = last->next;
        ParseNodeSetNextSibling(last, sub);
      }
    }
    return item.node;
  };
  ParseNode* last = nullptr;
  // What no term has taken in becomes a direct child of node.
  while (pos < items.size()) {
    ParseNode* placed = build(build);
    if (last == nullptr) {
      ParseNodeSetFirstChild(node, placed);
    } else {
      ParseNodeSetNextSibling(last, placed);
    }
    last = placed;
  }
}

// A generated node of symbol class 12 takes slot 0 from its first child of that class whose slot
// has flag bit 1 set. Post-order lets the slot climb through several generated levels in one walk.
void PropagateSlot0(ParseNode* root) {
  ForEachPostOrder(root, [](ParseNode* node) {
    if ((node->flags & kNodeGeneratedFlag) == 0 || !NodeSymbolInClass(12, node->symbol)) return;
    for (ParseNode* c = node->firstChild; c != nullptr; c = c->next) {
      if (NodeSymbolInClass(12, c->symbol) && (c->slots[0].flags & 1) != 0) {
        node->slots[0] = c->slots[0];
        return;
      }
    }
  });
}

// The path from root to the first node with the symbol, in pre-order; empty when there is none.
std::vector<ParseNode*> PathTo(ParseNode* root, uint32_t symbol) {
  std::vector<ParseNode*> path;
  auto walk = [&](auto&& self, ParseNode* node) -> bool {
    for (; node != nullptr; node = node->next) {
      path.push_back(node);
      if (node->symbol == symbol) return true;
      if (self(self, node->firstChild)) return true;
      path.pop_back();
    }
    return false;
  };
  walk(walk, root);
  return path;
}

// Puts filler in marker's place (filler already detached) and deletes the marker.
void ReplaceMarker(ParseNode* marker, ParseNode* filler) {
  ParseNodeInsertBefore(marker, filler);
  ParseNode* after = marker->next;
  ParseNodeDetachNext(marker);
  // filler->next is the marker at this point; the link is cut so that the marker can be deleted
  // alone, and the siblings saved in after then follow filler.
  ParseNodeDetachNext(filler);
  ParseNodeSetNextSibling(filler, after);
  marker->back = nullptr;
  DeleteParseNode(marker);
}

// Takes node out of its place, its next sibling closing the gap.
void Unlink(ParseNode* node) {
  ParseNode* next = node->next;
  ParseNodeDetachNext(node);
  ParseNode* back = node->back;
  if (ParseNodeIsFirstChild(node)) {
    back->firstChild = nullptr;
    ParseNodeSetFirstChild(back, next);
  } else {
    back->next = nullptr;
    ParseNodeSetNextSibling(back, next);
  }
  node->back = nullptr;
}

// Fills the first T4 marker in pre-order with a generated S1 that directly follows one of the
// marker's ancestors, the nearest first. Such an S1 does not contain the marker, so the move
// cannot make a cycle. False means that nothing was moved and ends the loop in FillSlots.
bool FillT4(ParseNode* root) {
  std::vector<ParseNode*> path = PathTo(root, kSymbolT4);
  if (path.empty()) return false;
  ParseNode* marker = path.back();
  for (ParseNode* a = ParseNodeParent(marker); a != nullptr; a = ParseNodeParent(a)) {
    ParseNode* s = a->next;
    if (s != nullptr && s->symbol == kSymbolS1 && (s->flags & kNodeGeneratedFlag) != 0) {
      Unlink(s);
      ReplaceMarker(marker, s);
      return true;
    }
  }
  return false;
}

// Climbs from the first E marker, b being the child of a that leads to it. The filler f must be
// a's first child with b right after it, and the three symbols must be in classes 2, 0 and 1 for
// f, a and b. Then a(f b(.. E ..)) becomes a(comp b(.. f ..)).
bool FillE(ParseNode* root) {
  std::vector<ParseNode*> path = PathTo(root, kSymbolE);
  if (path.empty()) return false;
  ParseNode* marker = path.back();
  ParseNode* b = marker;
  for (ParseNode* a = ParseNodeParent(marker); a != nullptr; b = a, a = ParseNodeParent(a)) {
    ParseNode* f = a->firstChild;
    if (!NodeSymbolInClass(0, a->symbol) || !NodeSymbolInClass(1, b->symbol) || f == nullptr ||
        f->next != b || !NodeSymbolInClass(2, f->symbol)) {
      continue;
    }
    auto* comp = new ParseNode;
    comp->flags = kNodeGeneratedFlag;
    comp->symbol = ParseNodeSymbolName(a->symbol).starts_with("Q") ? kSymbolQComp : kSymbolRComp;
    // Goes in while f still marks the place; f is unlinked only afterwards.
    ParseNodeInsertBefore(f, comp);
    Unlink(f);
    ReplaceMarker(marker, f);
    return true;
  }
  return false;
}

void FillT2T3(ParseNode* node) {
  for (; node != nullptr; node = node->next) {
    if ((node->flags & kNodeGeneratedFlag) == 0 && node->firstChild != nullptr) {
      ParseNode* t2 = nullptr;
      ParseNode* t3 = nullptr;
      ParseNode* filler2 = nullptr;
      ParseNode* filler3 = nullptr;
      auto scan = [&](auto&& self, ParseNode* c) -> void {
        for (; c != nullptr; c = c->next) {
          // The last marker found is kept, but the first filler.
          if (c->symbol == kSymbolT2) t2 = c;
          if (c->symbol == kSymbolT3) t3 = c;
          if (filler2 == nullptr && (c->flags & kNodeForestFlag1) != 0 &&
              NodeSymbolInClass(8, c->symbol))
            filler2 = c;
          if (filler3 == nullptr && c->symbol == kSymbolAux) filler3 = c;
          // Going down only through generated nodes keeps the scan within what belongs to this
          // original node; original nodes below it get a scan of their own.
          if ((c->flags & kNodeGeneratedFlag) != 0) self(self, c->firstChild);
        }
      };
      scan(scan, node->firstChild);
      if (t2 != nullptr && filler2 != nullptr) {
        Unlink(filler2);
        ReplaceMarker(t2, filler2);
      }
      if (t3 != nullptr && filler3 != nullptr) {
        Unlink(filler3);
        ReplaceMarker(t3, filler3);
      }
    }
    // Comes after the moves, so moved constituents are visited in their new places.
    FillT2T3(node->firstChild);
  }
}

}  // namespace

// The root stays even if its own symbol is anonymous.
void DissolveAnonymousNodes(ParseNode* root) {
  if (root == nullptr) return;
  DissolveBelow(root, [](const ParseNode* node) { return node->symbol >= kFirstAnonymousSymbol; });
}

void ApplySynthesis(const TransferTables& tables, ParseNode* root) {
  if (root == nullptr) return;
  // Post-order rebuilds the children before their parent. Nodes without children and codes 0,
  // 65535 or past the table are left as they are.
  ForEachPostOrder(root, [&](ParseNode* node) {
    if (node->firstChild == nullptr || node->transferCode == 0 || node->transferCode == 65535 ||
        node->transferCode >= tables.synthesisRules.size()) {
      return;
    }
    Rebuild(tables, node);
  });
  // Comes after the rebuilding, because dissolving changes the number of children that rule
  // elements are paired with, and before PropagateSlot0, which looks at direct children only.
  DissolveBelow(root, [](const ParseNode* node) {
    return ParseNodeSymbolName(node->symbol).starts_with("@");
  });
  PropagateSlot0(root);
}

// Each successful FillT4 or FillE uses up one marker, so the loops end when no more can be filled;
// the guards cap them at 10000 rounds. Markers T and De are not touched here.
void FillSlots(ParseNode* root) {
  if (root == nullptr) return;
  for (int guard = 0; guard < 10000 && FillT4(root); ++guard) {
  }
  for (int guard = 0; guard < 10000 && FillE(root); ++guard) {
  }
  FillT2T3(root);
}
