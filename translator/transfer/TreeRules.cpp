#include "translator/transfer/TreeRules.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "translator/matching/Wildcard.h"
#include "translator/scoring/SemanticClasses.h"
#include "translator/transfer/Agreement.h"
#include "translator/transfer/BeginsAncestor.h"
#include "translator/transfer/LaterTermSearch.h"
#include "translator/transfer/LexiconVerbForms.h"
#include "translator/transfer/NodeAloneTests.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TransferTrace.h"
#include "translator/transfer/TreeRuleAgenda.h"
#include "translator/transfer/TreeRuleCandidates.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeWalk.h"
#include "translator/tree/ParseNodeCopies.h"

namespace {

struct OwnedSubtree {
  void operator()(ParseNode* node) const { DeleteParseNode(node); }
};
using Capture = std::unique_ptr<ParseNode, OwnedSubtree>;

std::string RewriteFeatures(std::string_view text, const std::string& old) {
  std::string result;
  size_t offset = 0;
  if (!text.empty() && text[0] == '*') {
    text.remove_prefix(1);
    offset = old.size() > text.size() ? old.size() - text.size() : 0;
    result = old.substr(0, offset);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '*' && i + 1 == text.size()) {
      if (offset + i < old.size()) result += old.substr(offset + i);
      return result;
    }
    result += text[i] == '?' ? (offset + i < old.size() ? old[offset + i] : '?') : text[i];
  }
  return result;
}

ParseNode* PreviousSibling(ParseNode* node) {
  return ParseNodeIsFirstChild(node) || node->back == nullptr ? nullptr : node->back;
}

// Ancestors are compared only when their flag 0x0001 agrees with a trailing "'" on the text.
bool HasNonGoneLeaf(const ParseNode* node) {
  if (node->firstChild == nullptr) return node->symbol != kSymbolGone;
  for (const ParseNode* c = node->firstChild; c != nullptr; c = c->next) {
    if (HasNonGoneLeaf(c)) return true;
  }
  return false;
}

// Matches and applies one rule at a time; its buffers serve every rule of a run over a tree.
class RuleRun {
 public:
  RuleRun(const TransferTables& tables, const TreeRuleTable& table, PresenceBitmap& bitmap,
          bool symbolsOnly, const TreeRuleSettings& settings, NodeHeadwords& headwords,
          const TreeRuleIndex* index)
      : tables_(tables),
        table_(table),
        bitmap_(bitmap),
        symbolsOnly_(symbolsOnly),
        settings_(settings),
        headwords_(headwords),
        index_(index) {}

  // Turns to rule, with nothing carried over from the rule before.
  void Start(const TreeRule& rule) {
    rule_ = &rule;
    skip_ = true;
    ancestors_.clear();
    ancestorText_.clear();
    symbolOpening_ = -1;
    if (index_ != nullptr) {
      const size_t r = static_cast<size_t>(&rule - table_.rules.data());
      nextGates_ = index_->NextSearchGates(r);
      nextSkip_ = !index_->FirstTermSeesSkipped(r);
      nextSymbols_ = index_->NextGateSymbols(r);
      const int32_t first = index_->FirstOpeningOf(r);
      if (first >= 0 && index_->IsSymbolOpening(static_cast<size_t>(first))) symbolOpening_ = first;
    }
  }

  // Whether term 0 holds at node and the rest of the rule matches from it. The caller may have
  // found that the first leadingTestsHold conditions of term 0 hold there. Inline down to the
  // signature test, which turns most nodes away; the rest is out of line.
  bool Match(ParseNode* node, uint32_t leadingTestsHold = 0) {
    // A node deleted by a rule is passed over.
    if (node->symbol == kSymbolGone) return false;
    if (!nextGates_.empty() && !NextMayBeFound(node)) return false;
    return MatchHere(node, leadingTestsHold);
  }

  // Match at a node not known to pass the rule's opening. The first test of the opening, when
  // it is a symbol-name test, is settled by the index's verdict on the node's symbol; the tests
  // of the node alone have no effects, so a node that fails one is passed over.
  bool MatchAnywhere(ParseNode* node) {
    if (symbolOpening_ >= 0 &&
        !index_->SymbolPasses(static_cast<size_t>(symbolOpening_), node->symbol))
      return false;
    return Match(node);
  }

  // Applies the actions; returns the node the traversal goes on from: node itself, or the node
  // whose "GONE" action deleted it.
  ParseNode* Apply(ParseNode* node);

  // The node fields (NodeField bits) that the last Apply may have changed, and the nodes whose
  // fields it changed (all of them unless it changed the tree's shape).
  uint8_t Changed() const { return changed_; }
  std::span<ParseNode* const> Touched() const { return touched_; }

 private:
  // Match once the searches after term 0 may find their nodes.
  [[gnu::noinline]] bool MatchHere(ParseNode* node, uint32_t leadingTestsHold) {
    if (!TestTerm(0, node, leadingTestsHold)) return false;
    // A match sets the node of every term before it reports success: nothing to clear.
    if (nodes_.size() < rule_->termCount) nodes_.resize(rule_->termCount);
    nodes_[0] = node;
    return MatchFrom(1, node);
  }

  const TreeRuleTerm& Term(size_t k) const { return table_.terms[rule_->firstTerm + k]; }

  bool Transparent(const ParseNode* node) const { return SearchPassesOver(node, skip_); }

  // Whether the term's conditions hold at node, but for the first `holding` of them. Kept out
  // of line: inlined into the searches, which mostly turn nodes away by the gate alone, it
  // costs them registers on every call.
  [[gnu::noinline]] bool TestTerm(size_t k, ParseNode* node, uint32_t holding = 0) {
    skip_ = true;
    if (index_ != nullptr) {
      // The index lists the conditions alone: no actions to step over.
      const std::span<const uint32_t> conditions = index_->ConditionsOf(rule_->firstTerm + k);
      for (size_t c = holding; c < conditions.size(); ++c) {
        const TreeRuleItem& item = table_.items[conditions[c]];
        // Most terms open with a symbol-name test, whose verdict the index keeps by symbol: it
        // turns most nodes away without a call.
        if (item.kind == 1) {
          bool known = false;
          const bool holds = index_->SymbolNameHolds(conditions[c], node->symbol, &known);
          if (known) {
            if (!holds) return false;
            continue;
          }
        }
        if (!Condition(item, node)) return false;
      }
      return true;
    }
    const TreeRuleTerm& term = Term(k);
    for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount; ++i) {
      const TreeRuleItem& item = table_.items[i];
      if (item.IsAction()) continue;
      if (holding > 0) {
        --holding;
        continue;
      }
      if (!Condition(item, node)) return false;
    }
    return true;
  }

  // The term's first condition when it is a symbol-name test: a search asks for it once and then
  // settles most nodes by the index's verdict on their symbol, or by comparing codes when the
  // name is one symbol's, without calling TestTerm.
  using SymbolGate = TreeRuleIndex::SymbolGate;
  SymbolGate GateOf(size_t k) const {
    if (index_ == nullptr) return {};
    const std::span<const uint32_t> conditions = index_->ConditionsOf(rule_->firstTerm + k);
    if (conditions.empty() || table_.items[conditions[0]].kind != 1) return {};
    return {conditions[0], index_->ExactSymbolOf(conditions[0])};
  }

  // The gate's verdict on a symbol: 0 refused, 1 passed, 2 not known (TestTerm decides).
  int GateVerdict(const SymbolGate& gate, uint32_t symbol) const {
    if (gate.item == SymbolGate::kNone) return 2;
    bool holds = false;
    if (gate.exact >= 0) {
      holds = symbol == static_cast<uint32_t>(gate.exact);
    } else if (gate.exact == -2) {
      bool known = false;
      holds = index_->SymbolNameHolds(gate.item, symbol, &known);
      if (!known) return 2;
    }
    return holds ? 1 : 0;
  }
  // The same on a node; a refusal leaves the run as TestTerm would.
  int GateVerdict(const SymbolGate& gate, const ParseNode* node) {
    const int verdict = GateVerdict(gate, node->symbol);
    if (verdict == 0) skip_ = true;
    return verdict;
  }

  // Whether the searches after term 0 may find a node after previous: whether a node they walk
  // to while every node fails passes one of the index's gates (NextSearchGates). Match asks
  // first: the answer is mostly no, and cheap beside term 0's tests.
  bool NextMayBeFound(const ParseNode* previous) {
    if (!nextSkip_) return WalkFindsGate(previous);
    const FollowingNodes::Met met = following_.After(previous);
    return (met.symbols & nextSymbols_) != 0 && AnyPassesGate(met);
  }
  // A node that fails a test of the node alone fails its term before any condition with an
  // effect: the search goes on from it as from a refused one.
  bool PassesGate(const SymbolGate& gate, const ParseNode* node) {
    if (GateVerdict(gate, node->symbol) == 0) return false;
    const std::span<const uint32_t> conditions = index_->ConditionsOf(gate.term);
    uint32_t c = 1;
    while (c < gate.tests && NodeAloneCondition(table_.items[conditions[c]], node)) ++c;
    return c == gate.tests;
  }
  bool PassesGate(const ParseNode* node) {
    for (const SymbolGate& gate : nextGates_) {
      if (PassesGate(gate, node)) return true;
    }
    return false;
  }
  // The tests have no effects: gate by gate, each passing over walks without its symbol.
  [[gnu::noinline]] bool AnyPassesGate(const FollowingNodes::Met& met) {
    for (const SymbolGate& gate : nextGates_) {
      if (gate.exact >= 0 &&
          (met.symbols & SymbolSignatureBit(static_cast<uint32_t>(gate.exact))) == 0)
        continue;
      for (const ParseNode* node : met.nodes) {
        if (PassesGate(gate, node)) return true;
      }
    }
    return false;
  }
  [[gnu::noinline]] bool WalkFindsGate(const ParseNode* previous) {
    return WalkFailingSearch(previous, false, [&](const ParseNode* node) { return PassesGate(node); });
  }

  bool MatchFrom(size_t k, ParseNode* previous) {
    if (k == rule_->termCount) return true;
    const TreeRuleTerm& term = Term(k);
    const bool repeatable = term.LinkMode() == 2;
    if (Term(k - 1).OverlapMode() == 2 || term.OverlapMode() == 1) {
      if (TestTerm(k, previous) && MatchFrom(k + 1, previous)) {
        nodes_[k] = repeatable ? nullptr : previous;
        return true;
      }
      if (term.LinkMode() != 1 && !Transparent(previous)) return false;
    }
    if (repeatable) {
      nodes_[k] = nullptr;
      return Repeat(k, previous);
    }
    ParseNode* found = Search(k, previous, term.LinkMode());
    if (found == nullptr) return false;
    nodes_[k] = found;
    return MatchFrom(k + 1, found);
  }

  bool Repeat(size_t k, ParseNode* previous) {
    for (int guard = 0; guard < 10000 && previous != nullptr; ++guard) {
      if (MatchFrom(k + 1, previous)) return true;
      previous = Search(k, previous, 0);
    }
    return false;
  }

  ParseNode* Search(size_t k, ParseNode* previous, unsigned linkMode) {
    ParseNode* start = NodeAfter(previous);
    if (start == nullptr) return nullptr;
    const SymbolGate gate = GateOf(k);
    while (start != nullptr) {
      ParseNode* last = start;
      // Only transparent nodes so far, the last of which ends its siblings: they are not there
      // for the search, which goes on with the node that follows them (a closing quote or a
      // deleted node at the end of a phrase hides nothing after the phrase).
      bool onlyTransparent = true;
      bool passedOver = false;
      for (ParseNode* node = start; node != nullptr;) {
        if (Transparent(node)) {
          // A gap goes on past a transparent node that ends its siblings.
          last = node;
          passedOver = onlyTransparent && node->next == nullptr;
          node = node->next;
          continue;
        }
        onlyTransparent = false;
        // A gate that holds is the term's first condition: TestTerm goes on after it.
        if (const int verdict = GateVerdict(gate, node);
            verdict != 0 && TestTerm(k, node, verdict == 1 ? 1 : 0))
          return node;
        last = node;
        node = node->firstChild;
      }
      if ((linkMode != 1 && !passedOver) || last == nullptr) return nullptr;
      start = NodeAfter(last);
    }
    return nullptr;
  }

  bool Condition(const TreeRuleItem& item, ParseNode* node);
  // A condition of a kind that tests the node alone (TestsTheNodeAlone).
  bool NodeAloneCondition(const TreeRuleItem& item, const ParseNode* node) {
    if (item.kind == 1 && index_ != nullptr) {
      // The index knows each symbol's verdict: no names are compared.
      bool known = false;
      const bool holds = index_->SymbolNameHolds(
          static_cast<size_t>(&item - table_.items.data()), node->symbol, &known);
      if (known) return holds;
    }
    return NodeAloneHolds(item, node, headwords_);
  }
  // Whether the ancestor has the name the item asks for (the name kept by kind 25 when keep).
  bool AncestorHolds(const TreeRuleItem& item, bool keep, const ParseNode* ancestor) {
    if (keep) return AncestorNamed(ancestorText_, ancestor);
    return AncestorNamed(item.text, ancestor, index_, static_cast<size_t>(&item - table_.items.data()));
  }
  bool AncestorsUp(const TreeRuleItem& item, ParseNode* node, bool firstChild, bool keep);
  void Action(const TreeRuleItem& item, ParseNode* node);
  void NoteDeletedBelow(ParseNode* gone) {
    auto note = [&](auto&& self, const ParseNode* n) -> void {
      for (; n != nullptr; n = n->next) {
        deleted_[n] = gone;
        self(self, n->firstChild);
      }
    };
    note(note, gone->firstChild);
  }
  void Feed(ClassifierKind kind, std::string_view text) {
    if (!symbolsOnly_ || kind == ClassifierKind::Symbol) FeedClassifier(tables_, kind, text, bitmap_);
  }

  const TransferTables& tables_;
  const TreeRuleTable& table_;
  const TreeRule* rule_ = nullptr;
  PresenceBitmap& bitmap_;
  bool symbolsOnly_;  // the bitmap is fed symbols alone (BuildPresenceBitmap)
  const TreeRuleSettings& settings_;
  NodeHeadwords& headwords_;
  const TreeRuleIndex* index_;  // the table's index, or null
  std::vector<ParseNode*> nodes_;
  bool skip_ = true;
  // The index's plan for the searches after term 0 (TreeRuleIndex::NextSearchGates), and what
  // term 0 leaves in skip_ when it holds.
  std::span<const SymbolGate> nextGates_;
  bool nextSkip_ = true;
  uint64_t nextSymbols_ = 0;  // TreeRuleIndex::NextGateSymbols
  int32_t symbolOpening_ = -1;  // the rule's first opening when it tests the symbol name
  FollowingNodes following_;  // forgotten at every application
  std::vector<const ParseNode*> ancestors_;
  std::string ancestorText_;
  // The lexicon's verb form last worked out, with all it was worked out from (a node's text and
  // features, and the description): a rule that asks whether a node has a form mostly gives it
  // that form next. The conjugations are the run's.
  struct VerbFormMemo {
    bool known = false;
    std::string description;
    std::string text;
    std::string features;
    std::string form;
  };
  VerbFormMemo verbForm_;
  const std::string& VerbForm(const ParseNode& node, std::string_view description) {
    VerbFormMemo& memo = verbForm_;
    if (!memo.known || memo.description != description || memo.text != node.TextView() ||
        memo.features != node.features) {
      memo.known = true;
      memo.description.assign(description);
      memo.text.assign(node.TextView());
      memo.features = node.features;
      memo.form = LexiconVerbForm(node, description, settings_.conjugations);
    }
    return memo.form;
  }
  std::array<Capture, 5> captures_;
  // Nodes that a "GONE" action deleted during this application, and the node that deleted each,
  // so that no later action or the traversal touches them.
  std::unordered_map<const ParseNode*, ParseNode*> deleted_;
  uint8_t changed_ = 0;
  std::vector<ParseNode*> touched_;
};

bool RuleRun::AncestorsUp(const TreeRuleItem& item, ParseNode* node, bool firstChild, bool keep) {
  bool any = false;
  for (ParseNode* n = node; n != nullptr;) {
    ParseNode* parent;
    if (firstChild) {
      parent = ParentBegunBy(n);
    } else if (n->next != nullptr) {
      return any;
    } else {
      parent = ParseNodeParent(n);
    }
    if (parent == nullptr) return any;
    if (AncestorHolds(item, keep, parent)) {
      if (item.kind == 25) {
        if (!any) ancestors_.clear();
        ancestors_.push_back(parent);
        any = true;
      } else if (item.kind == 26) {
        for (const ParseNode* a : ancestors_) {
          if (a == parent) return true;
        }
      } else {
        return true;
      }
    }
    n = parent;
  }
  return any;
}

bool RuleRun::Condition(const TreeRuleItem& item, ParseNode* node) {
  const std::string_view text = item.text;
  switch (item.kind) {
    case 1:
    case 2:
    case 11:
    case 13:
    case 14:
    case 15:
    case 27:
      return NodeAloneCondition(item, node);
    case 12:
    case 18: {
      const ParseNode* below = node;
      size_t pos = 0;
      while (pos < text.size()) {
        const size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view name = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        const ParseNode* parent = ParseNodeParent(below);
        while (parent != nullptr && !MatchNamePattern(name, ParseNodeSymbolName(parent->symbol)) &&
               parent->symbol == below->symbol && (parent->flags & kNodeForestFlag1) != 0) {
          below = parent;
          parent = ParseNodeParent(below);
        }
        if (parent == nullptr || !MatchNamePattern(name, ParseNodeSymbolName(parent->symbol)))
          return false;
        below = parent;
      }
      return true;
    }
    case 16: {
      const ArgumentFrame frame = ParseArgumentFrame(text.data());
      const uint16_t code = frame.slots[0].codes[0];
      return code != 0 && settings_.classes != nullptr &&
             SlotsHaveClass(*settings_.classes, *node, code);
    }
    case 17:
      return BeginsAncestorNamed(text, node, index_, static_cast<size_t>(&item - table_.items.data()));
    case 24:
      return AncestorsUp(item, node, false, false);
    case 25:
      ancestors_.clear();
      ancestorText_ = text;
      return AncestorsUp(item, node, true, false);
    case 26:
      return !ancestors_.empty() && AncestorsUp(item, node, false, true);
    case 20:
    case 21:
    case 53:
      return true;
    case 23:
      skip_ = false;
      return true;
    case 22: {
      size_t digits = 0;
      unsigned wanted = 0;
      while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 6) {
        wanted = wanted * 10 + static_cast<unsigned>(text[digits++] - '0');
      }
      unsigned count = 0;
      for (const ParseNode* c = node->firstChild; c != nullptr; c = c->next)
        count += HasNonGoneLeaf(c) ? 1 : 0;
      const char sign = digits < text.size() ? text[digits] : 0;
      return sign == '+' ? count >= wanted : sign == '-' ? count <= wanted : count == wanted;
    }
    case 50:
    case 51:
    case 52:
      return settings_.classes != nullptr &&
             FrameClassesPresent(*settings_.classes, node->slots[item.kind - 50u], text.data());
    case 55:
      return !VerbForm(*node, text).empty();
    default:
      return false;
  }
}

void ClearNodeContent(ParseNode* node) {
  DeleteParseNode(node->firstChild);  // the caller noted the subtree as deleted
  ParseNode fresh;
  node->symbol = 0;
  std::fill(&node->codes[0][0], &node->codes[0][0] + sizeof node->codes, '\0');
  node->flags = 0;
  node->ruleMarks = 0;
  node->transferCode = 0;
  node->lengthMinusOne = 0;
  node->lastWord = 0;
  node->chartItem = nullptr;
  node->targetStart = node->targetEnd = node->sourceStart = node->sourceEnd = kNoNodePosition;
  node->text.reset();
  node->ruleText.reset();
  node->posClass = node->posClass2 = 0;
  node->sense.reset();
  node->slots = fresh.slots;
}

ParseNode* Navigate(ParseNode* node, uint8_t navigation) {
  const unsigned mode = navigation & 3u;
  int count = navigation >> 2;
  if (count >= 32) count -= 64;
  if (mode == 0) {
    for (int i = 0; i < count; ++i) {
      ParseNode* parent = ParseNodeParent(node);
      if (parent == nullptr) break;
      node = parent;
    }
    return node;
  }
  if (mode == 1) {
    for (int i = 0; i < count && node->next != nullptr; ++i) node = node->next;
    for (int i = 0; i < -count; ++i) {
      ParseNode* previous = PreviousSibling(node);
      if (previous == nullptr) break;
      node = previous;
    }
    return node;
  }
  while (ParseNode* previous = PreviousSibling(node)) node = previous;
  if (mode == 3 && count > 0) {
    while (node->next != nullptr) node = node->next;
    return node;
  }
  const int steps = mode == 2 ? count : -count;
  for (int i = 0; i < steps && node->next != nullptr; ++i) node = node->next;
  return node;
}

unsigned DecimalOf(std::string_view text) {
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > 65535) return 0;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// The node fields that an action may change.
uint8_t FieldsChangedBy(const TreeRuleItem& action) {
  switch (action.kind) {
    case 1:
      return action.text == "GONE" ? kTreeShape : kNodeSymbol;
    case 2:
      return kNodeCodes;
    case 11:
      return kNodeFeatures;
    case 12:
    case 13:
    case 19:
    case 27:
    case 54:
    case 55:
      return kNodeText;
    default:
      return 0;  // marks, or nothing
  }
}

ParseNode* RuleRun::Apply(ParseNode* start) {
  following_.TreeChanged();
  changed_ = 0;
  touched_.clear();
  deleted_.clear();
  for (Capture& capture : captures_) capture.reset();
  for (size_t t = 0; t < rule_->termCount; ++t) {
    const TreeRuleTerm& term = Term(t);
    for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount; ++i) {
      const TreeRuleItem& item = table_.items[i];
      const unsigned n = DecimalOf(item.text);
      if (item.kind != 20 || nodes_[t] == nullptr || n < 1 || n > 5) continue;
      ParseNode* node = nodes_[t];
      ParseNode* next = node->next;
      node->next = nullptr;
      captures_[n - 1].reset(CloneParseSubtree(node));
      node->next = next;
    }
  }
  for (size_t t = 0; t < rule_->termCount; ++t) {
    const TreeRuleTerm& term = Term(t);
    for (uint32_t i = term.firstItem; i < term.firstItem + term.itemCount; ++i) {
      const TreeRuleItem& item = table_.items[i];
      if (!item.IsAction() || nodes_[t] == nullptr || deleted_.count(nodes_[t]) != 0) continue;
      ParseNode* target = nodes_[t];
      if ((item.flags & (TreeRuleItem::kInsertAfter | TreeRuleItem::kInsertBefore)) != 0) {
        ParseNode* inserted = nullptr;
        if (item.kind == 21) {
          const unsigned n = DecimalOf(item.text);
          if (n >= 1 && n <= 5) inserted = captures_[n - 1].release();
          if (inserted == nullptr) continue;
        } else {
          inserted = new ParseNode;
          deleted_.erase(inserted);  // may reuse a deleted node's memory
        }
        inserted->flags |= kNodeGeneratedFlag;
        changed_ |= kTreeShape;
        touched_.push_back(inserted);
        if ((item.flags & TreeRuleItem::kInsertAfter) != 0) {
          ParseNodeSetNextSibling(inserted, target->next);
          ParseNodeSetNextSibling(target, inserted);
        } else if (target->back != nullptr) {
          ParseNodeInsertBefore(target, inserted);
        } else {
          DeleteParseNode(inserted);  // the root has no place before it
          continue;
        }
        nodes_[t] = target = inserted;
      }
      ParseNode* const actedOn = Navigate(target, item.navigation);
      if (deleted_.count(actedOn) == 0) {
        const uint8_t fields = FieldsChangedBy(item);
        changed_ |= fields;
        if (fields != 0) touched_.push_back(actedOn);
        Action(item, actedOn);
      }
    }
  }
  // Touched nodes that a later "GONE" deleted are gone.
  std::erase_if(touched_, [&](const ParseNode* node) { return deleted_.count(node) != 0; });
  // A node deleted by a later "GONE" higher up leads to that one in turn.
  for (auto it = deleted_.find(start); it != deleted_.end(); it = deleted_.find(start))
    start = it->second;
  return start;
}

void RuleRun::Action(const TreeRuleItem& item, ParseNode* node) {
  const std::string_view text = item.text;
  switch (item.kind) {
    case 1: {
      if (text == "GONE") {
        NoteDeletedBelow(node);
        ClearNodeContent(node);
      } else {
        Feed(ClassifierKind::Symbol, text);
      }
      const int code = FindGrammarSymbol(text);
      node->symbol = code >= 0 ? static_cast<uint32_t>(code) : item.parameter;
      return;
    }
    case 2: {
      if (item.parameter >= 3) return;
      char* code = node->codes[item.parameter];
      for (size_t i = 0; i < text.size() && i < kNodeCodeSize - 1 && code[i] != '\0'; ++i) {
        if (std::string_view("&*@XYZ").find(text[i]) == std::string_view::npos) code[i] = text[i];
      }
      return;
    }
    case 11:
      node->features = RewriteFeatures(text, node->features);
      Feed(ClassifierKind::Features, node->features);
      return;
    case 12: {
      std::string value(node->TextView());
      value.resize(value.size() > text.size() ? value.size() - text.size() : 0);
      value += item.SecondText();
      SetNodeString(node->text, value.c_str());
      Feed(ClassifierKind::Text, value);
      return;
    }
    case 13:
      if (text == "||" && settings_.showGLOMs != 1) return;
      SetNodeString(node->text, text.data());
      Feed(ClassifierKind::Text, text);
      return;
    case 14:
    case 15:
    case 17:
    case 18:
    case 24:
    case 25:
    case 26:
    case 53: {
      const unsigned marks = DecimalOf(text);
      if (marks >= 1 && marks <= 65535) node->ruleMarks |= static_cast<uint16_t>(marks);
      return;
    }
    case 19: {
      const std::string_view old = node->TextView();
      if (!node->text || !old.starts_with(text)) return;
      const std::string value = std::string(item.SecondText()).append(old.substr(text.size()));
      SetNodeString(node->text, value.c_str());
      Feed(ClassifierKind::Text, value);
      return;
    }
    case 27: {
      if (!node->text) return;
      const std::string value = RewriteByPattern(text, item.SecondText(), node->TextView());
      SetNodeString(node->text, value.c_str());
      Feed(ClassifierKind::Text, value);
      return;
    }
    case 54:
      ApplyAgreementForm(*node, text);
      return;
    case 55: {
      const std::string form = VerbForm(*node, text);
      if (form.empty()) return;
      SetNodeString(node->text, form.c_str());
      Feed(ClassifierKind::Text, form);
      return;
    }
    default:
      return;
  }
}

bool NameContains(ParseNode* root, std::string_view part) {
  bool found = false;
  ForEachPreOrder(root, [&](ParseNode* node) {
    found = found || ParseNodeSymbolName(node->symbol).find(part) != std::string_view::npos;
  });
  return found;
}

// The tests of a rule that read the run's settings and the presence bitmap, not the tree. The
// settings are worked into masks once: a run asks this of every rule it walks to.
class RuleSettingsGate {
 public:
  RuleSettingsGate(const TreeRuleSettings& settings, bool skipPrefilter)
      : skipPrefilter_(skipPrefilter), maxTerms_(settings.singleTermMode ? 1u : 255u) {
    // Bits 0-5 of maskA name the politeness settings the rule is limited to; bits 0 and 1 of
    // maskB limit it to singular and to plural imperatives.
    const unsigned ownSetting = settings.politeness < 6 ? 1u << settings.politeness : 0u;
    refusedA_ = static_cast<uint8_t>(0x3Fu & ~ownSetting);
    refusedB_ = static_cast<uint8_t>((settings.imperativePlurality != 0 ? 1u : 0u) |
                                     (settings.imperativePlurality != 1 ? 2u : 0u));
  }

  bool Passes(const TreeRule& rule, const PresenceBitmap& bitmap) const {
    // A rule without terms wraps round past every bound.
    if (static_cast<unsigned>(rule.termCount) - 1u >= maxTerms_) return false;
    if ((rule.maskA & refusedA_) != 0 || (rule.maskB & refusedB_) != 0) return false;
    if (skipPrefilter_) return true;
    for (const uint16_t bit : rule.requiredBits) {
      if (bit == 0) break;
      if (bit >= kPresenceBitmapBits || !bitmap[bit]) return false;
    }
    return true;
  }

 private:
  bool skipPrefilter_;
  unsigned maxTerms_;
  uint8_t refusedA_ = 0;
  uint8_t refusedB_ = 0;
};

// What a run keeps of its work for the next run on the thread: the room of its lists.
struct KeptRunParts {
  std::unique_ptr<TreeRuleCandidates> candidates;
  std::unique_ptr<TreeRuleAgenda> agenda;
};

ParseNode* LeftmostLeaf(ParseNode* node) {
  while (node->firstChild != nullptr) node = node->firstChild;
  return node;
}

}  // namespace

bool MatchNamePattern(std::string_view pattern, std::string_view name) {
  return NamePattern(pattern).Matches(name);
}

void ApplyTreeRules(const TransferTables& tables, const TreeRuleTable& table, ParseNode* root,
                    int32_t limit, const TreeRuleSettings& settings, bool skipPrefilter) {
  if (root == nullptr) return;
  if (limit < kNoTreeRuleLimit && NameContains(root, "NUMBER")) limit = kNoTreeRuleLimit;
  const TreeRuleIndex* index =
      settings.index != nullptr && settings.index->Covers(table) ? settings.index : nullptr;
  // Fed only what a rule's required bits can read.
  const bool symbolsOnly = index != nullptr && index->RequiresSymbolBitsOnly();
  std::optional<NodeHeadwords> ownHeadwords;
  NodeHeadwords& headwords =
      settings.headwords != nullptr ? *settings.headwords : ownHeadwords.emplace();
  PresenceBitmap bitmap;
  BuildPresenceBitmap(tables, settings.classes, root, bitmap, &headwords, index);
  // The candidates and the agenda of the thread's last run are started afresh, keeping their
  // room; a run started while another is under way makes its own.
  thread_local KeptRunParts kept;
  KeptRunParts parts;
  std::swap(parts, kept);
  const struct GiveBack {
    KeptRunParts& from;
    KeptRunParts& to;
    ~GiveBack() { std::swap(from, to); }
  } giveBack{parts, kept};
  TreeRuleCandidates* candidates = nullptr;
  TreeRuleAgenda* agenda = nullptr;
  if (index != nullptr) {
    if (parts.candidates) {
      parts.candidates->Restart(root, *index, headwords);
    } else {
      parts.candidates = std::make_unique<TreeRuleCandidates>(root, *index, headwords);
    }
    if (parts.agenda) {
      parts.agenda->Restart(root, *index, headwords, table.rules.size());
    } else {
      parts.agenda = std::make_unique<TreeRuleAgenda>(root, *index, headwords, table.rules.size());
    }
    candidates = parts.candidates.get();
    agenda = parts.agenda.get();
  }
  // With the index, the rules that cannot match are stepped over without looking at them.
  std::optional<TreeRuleAgenda::Walk> walk;
  if (agenda) walk.emplace(*agenda);
  // The rule to try after those before from: the next open one with the index.
  const auto next = [&](size_t from) { return walk ? walk->Next() : from; };
  RuleRun run(tables, table, bitmap, symbolsOnly, settings, headwords, index);
  const RuleSettingsGate gate(settings, skipPrefilter);
  const bool firstTable = &table == &tables.firstRules;
  for (size_t r = next(0); r < table.rules.size() && static_cast<int64_t>(r) < limit;
       r = next(r + 1)) {
    const TreeRule& rule = table.rules[r];
    if (!gate.Passes(rule, bitmap)) continue;
    const auto matches = [&](ParseNode* node) { return run.MatchAnywhere(node); };
    const auto apply = [&](ParseNode* node) {
      if (settings.trace != nullptr) settings.trace->TreeRuleApplies(firstTable, r, *node);
      return run.Apply(node);
    };
    const auto changed = [&] {
      if (candidates) candidates->TreeChanged(run.Changed(), run.Touched());
      if (agenda) {
        // The rules held back for want of a node may have one now.
        if (run.Changed() != 0) agenda->Release();
        agenda->Touched(run.Touched());
        walk->Reload(r + 1);
      }
    };
    uint32_t applied = 0;
    if ((rule.maskA & TreeRule::kBottomUp) != 0) {
      run.Start(rule);
      for (ParseNode* node = LeftmostLeaf(root);
           node != nullptr && applied < kMaxApplicationsPerRule;) {
        if (matches(node)) {
          node = apply(node);
          ++applied;
          changed();
        }
        if (node == root) break;
        node = node->next != nullptr ? LeftmostLeaf(node->next) : ParseNodeParent(node);
      }
      continue;
    }
    // Until the rule first applies the tree stands still, so only the nodes that can pass its
    // first term's leading tests are tried, in the walk's order; the walk goes on from there.
    // An exact headword or text picks them out best; the opening's list holds nodes that are
    // known to pass all the leading tests.
    std::span<ParseNode* const> starts;
    bool listed = false;
    uint32_t holding = 0;
    int32_t opening = -1;
    if (index != nullptr) {
      listed = true;
      if (const std::string_view* headword = index->ExactHeadwordOf(r)) {
        starts = candidates->WithHeadword(*headword);
      } else if (const std::string_view* text = index->ExactTextOf(r)) {
        starts = candidates->WithText(*text);
      } else if (opening = index->OpeningOf(r); opening >= 0) {
        starts = candidates->Passing(static_cast<size_t>(opening));
        holding = index->LeadingTestsOf(r);
      } else {
        listed = false;
      }
    }
    // Most rules that get this far have no node to start at: they are done without a look.
    if (listed && starts.empty()) {
      if (opening >= 0) {
        // Nor has any rule whose chain goes through the first opening of this one's that no
        // node passes, until a change: rule families share openings, and are left out at once.
        size_t empty = static_cast<size_t>(opening);
        for (int32_t parent = index->ParentOf(empty);
             parent >= 0 && candidates->Passing(static_cast<size_t>(parent)).empty();
             parent = index->ParentOf(empty))
          empty = static_cast<size_t>(parent);
        agenda->HoldBack(index->RulesThrough(empty));
        walk->Reload(r + 1);
      }
      continue;
    }
    run.Start(rule);
    ParseNode* node = root;
    if (listed) {
      node = nullptr;
      for (ParseNode* candidate : starts) {
        if (!run.Match(candidate, holding)) continue;
        node = NextInPreOrder(apply(candidate), root);
        ++applied;
        changed();
        break;
      }
    }
    for (; node != nullptr && applied < kMaxApplicationsPerRule;) {
      if (matches(node)) {
        node = apply(node);
        ++applied;
        changed();
      }
      node = NextInPreOrder(node, root);
    }
  }
}

void ApplyMainTreeRules(const TransferTables& tables, ParseNode* root, uint32_t politeness,
                        uint32_t imperativePlurality, uint8_t showGLOMs, bool singleTermMode,
                        const SemanticClasses* classes, const TreeRuleIndex* index,
                        const Conjugations* conjugations, TransferTrace* trace,
                        NodeHeadwords* headwords) {
  ApplyTreeRules(tables, tables.mainRules, root, kNoTreeRuleLimit,
                 {politeness, imperativePlurality, showGLOMs, singleTermMode, classes, index,
                  conjugations, trace, headwords});
}

bool ApplyFirstTreeRules(const TransferTables& tables, ParseNode* root, uint32_t politeness,
                         uint32_t imperativePlurality, const SemanticClasses* classes,
                         const TreeRuleIndex* index, TransferTrace* trace,
                         NodeHeadwords* headwords) {
  ApplyTreeRules(tables, tables.firstRules, root,
                 static_cast<int32_t>(tables.firstRules.rules.size()),
                 {politeness, imperativePlurality, 1, false, classes, index,
                  /*conjugations=*/nullptr, trace, headwords});
  return true;
}
