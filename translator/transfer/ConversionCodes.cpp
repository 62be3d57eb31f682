/*
 * Rewrites the children of parse nodes as the transfer tables dictate. ApplyConversionCodes walks
 * the tree from the leaves up, finds each node's synthesis rule by its transferCode and runs the
 * rule's pairs in order, each giving a target and a code. ApplyConversionCode looks up the
 * definition of that code, takes the children off the target and puts them back in selector order,
 * adding literal nodes where asked. Nodes made here carry kNodeGeneratedFlag, which FindTarget
 * requires of a node that a pair names by symbol.
 */
#include "translator/transfer/ConversionCodes.h"

#include <set>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "platform/CodePage.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/TreeWalk.h"
#include "translator/tree/ParseNodeCopies.h"

namespace {

// Anonymous codes handed to literals that name no grammar symbol.
constexpr uint32_t kLiteralAnonymousSymbol = kFirstAnonymousSymbol + 1;

// A literal that starts with a-z becomes the node's text. Any other, an empty one included, is
// looked up as a grammar symbol, and a negative result gives the node kLiteralAnonymousSymbol.
ParseNode* NewLiteralNode(const std::string& literal) {
  auto* node = new ParseNode;
  node->flags = kNodeGeneratedFlag;
  if (!literal.empty() && literal[0] >= 'a' && literal[0] <= 'z') {
    SetNodeString(node->text, literal.c_str());
  } else {
    const int code = FindGrammarSymbol(literal);
    node->symbol = code >= 0 ? static_cast<uint32_t>(code) : kLiteralAnonymousSymbol;
  }
  return node;
}

void AppendChild(ParseNode* parent, ParseNode* child) {
  if (parent->firstChild == nullptr) {
    ParseNodeSetFirstChild(parent, child);
    return;
  }
  ParseNode* last = parent->firstChild;
  while (last->next != nullptr) last = last->next;
  ParseNodeSetNextSibling(last, child);
}

// Searches depth first, parents before children. A node without the generated flag is passed over
// together with its whole subtree. Each hit goes into used, so a second pair with the same
// selector gets the next match.
ParseNode* FindTarget(ParseNode* node, uint16_t selector, std::set<const ParseNode*>& used) {
  ParseNode* found = nullptr;
  auto search = [&](auto&& self, ParseNode* child) -> void {
    for (; child != nullptr && found == nullptr; child = child->next) {
      if ((child->flags & kNodeGeneratedFlag) == 0) continue;
      if (child->symbol == selector && used.count(child) == 0) {
        found = child;
        return;
      }
      self(self, child->firstChild);
    }
  };
  search(search, node->firstChild);
  if (found != nullptr) used.insert(found);
  return found;
}

void ApplySourceText(ParseNode* node, const SentenceState* state) {
  if (state == nullptr) return;
  const std::u16string braced = state->BracedSourceText(node->FirstWord(), node->lastWord);
  // Text that cannot be converted leaves "{}", an empty pair of braces.
  const std::string narrow =
      platform::WideToMultiByte(platform::CP_WINDOWS_1252, braced).value_or("{}");
  SetNodeString(node->text, narrow.c_str());
  DeleteParseNode(node->firstChild);
}

}  // namespace

void ApplyConversionCode(const TransferTables& tables, ParseNode* node, uint16_t code,
                         const SentenceState* state) {
  const ConversionDefinition* definition = nullptr;
  for (const ConversionDefinition& d : tables.definitions) {
    if (d.code == code) {
      definition = &d;
      break;
    }
  }
  if (definition == nullptr) return;
  // kSourceTextTermCount is a marker, so it has to be caught before dataTerms is compared with the
  // number of children.
  if (definition->dataTerms == kSourceTextTermCount) {
    ApplySourceText(node, state);
    return;
  }
  size_t childCount = 0;
  for (const ParseNode* c = node->firstChild; c != nullptr; c = c->next) ++childCount;
  const size_t n = definition->dataTerms;
  // A child count that does not fit leaves the children alone rather than losing source words.
  if (childCount < n || (childCount > n && definition->extraAllowed == 0)) return;

  // Selectors count children from 1, so slot 0 stays null.
  std::vector<ParseNode*> terms(n + 1, nullptr);
  ParseNode* rest = ParseNodeDetachFirstChild(node);
  for (size_t i = 1; i <= n; ++i) {
    terms[i] = rest;
    rest = rest->next;
    ParseNodeDetachNext(terms[i]);
  }
  ParseNode* extras = rest;
  if (extras != nullptr) extras->back = nullptr;

  size_t selector = 0;
  // Handing out a term empties its slot, so a child is placed at most once and a repeated selector
  // yields null, which place ignores. With three terms, no embedding and selectors 3, 1, the node
  // ends up with child 3, then child 1.
  auto take = [&]() -> ParseNode* {
    const uint16_t s = definition->selectors[selector++];
    if (s == kConversionNewNode) return NewLiteralNode(definition->literal);
    ParseNode* term = s <= n ? terms[s] : nullptr;
    if (s <= n) terms[s] = nullptr;
    return term;
  };
  ParseNode* lastPlaced = nullptr;
  auto place = [&](ParseNode* item) {
    if (item == nullptr) return;
    if (lastPlaced == nullptr) {
      ParseNodeSetFirstChild(node, item);
    } else {
      ParseNodeSetNextSibling(lastPlaced, item);
    }
    lastPlaced = item;
  };
  const size_t total = definition->selectors.size();
  if (definition->embedding == 0) {
    while (selector < total) place(take());
  } else {
    const size_t top = std::min<size_t>(size_t{definition->topLevelMinusOne} + 1, total);
    while (selector < top) place(take());
    ParseNode* l = lastPlaced;
    if (l != nullptr) {
      if (definition->pushDown != 0) PushDownIntoChild(l, nullptr, false);
      // The sign picks the side, the size the number of selectors. With topLevelMinusOne 0,
      // embedding -1 and selectors 2, 1, child 2 stays on top and child 1 goes in ahead of its
      // children; embedding 1 would put it after them.
      const int e = definition->embedding;
      const size_t count = static_cast<size_t>(e > 0 ? e : -e);
      std::vector<ParseNode*> embedded;
      for (size_t i = 0; i < count && selector < total; ++i) {
        if (ParseNode* item = take()) embedded.push_back(item);
      }
      if (e > 0) {
        for (ParseNode* item : embedded) AppendChild(l, item);
      } else {
        ParseNode* previous = ParseNodeDetachFirstChild(l);
        for (ParseNode* item : embedded) AppendChild(l, item);
        // previous still heads the chain of old children, so one append brings them all back.
        if (previous != nullptr) AppendChild(l, previous);
      }
    }
    while (selector < total) place(take());
  }
  if (extras != nullptr) {
    if (lastPlaced == nullptr) {
      ParseNodeSetFirstChild(node, extras);
    } else {
      ParseNodeSetNextSibling(lastPlaced, extras);
    }
  }
  // Slots of placed terms are null by now, so this drops just the children that no selector took.
  for (ParseNode* term : terms) DeleteParseNode(term);
}

void ApplyConversionCodes(const TransferTables& tables, ParseNode* root, unsigned mode,
                          const SentenceState* state) {
  ForEachPostOrder(root, [&](ParseNode* node) {
    if (node->transferCode == 0 || node->transferCode == 65535 ||
        node->transferCode >= tables.synthesisRules.size())
      return;
    const SynthesisRule& rule = tables.synthesisRules[node->transferCode];
    std::set<const ParseNode*> used;
    bool applying = mode == 0;
    for (uint16_t p = 0; p < rule.pairCount; ++p) {
      const ConversionPair& pair = tables.pairs[rule.firstPair + p];
      // A rule without a separator runs entirely in mode 0 and not at all in mode 1.
      if (pair.code == kConversionSeparator) {
        if (mode == 0) return;
        applying = true;
        continue;
      }
      if (!applying) continue;
      ParseNode* target = pair.selector == 0 ? node : FindTarget(node, pair.selector, used);
      // Pairs already applied stay in effect; the rest of this node's rule is skipped.
      if (target == nullptr) return;
      ApplyConversionCode(tables, target, pair.code, state);
    }
  });
}
