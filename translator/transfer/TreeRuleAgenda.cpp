#include "translator/transfer/TreeRuleAgenda.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeWalk.h"

namespace {

// Every symbol past the named ones has the empty name: they count as one.
size_t SymbolColumn(uint32_t symbol) {
  return symbol < static_cast<uint32_t>(kGrammarSymbolCount) ? symbol
                                                             : static_cast<size_t>(kGrammarSymbolCount);
}

}  // namespace

TreeRuleAgenda::TreeRuleAgenda(ParseNode* root, const TreeRuleIndex& index,
                               NodeHeadwords& headwords, size_t ruleCount)
    : index_(index),
      ruleCount_(ruleCount),
      headwords_(index.RulesWithoutHeadword()),
      texts_(index.RulesWithoutText()),
      symbols_(index.RulesWithoutFirstSymbol()),
      symbolSeen_(static_cast<size_t>(kGrammarSymbolCount) + 1, 0) {
  for (ParseNode* node = root; node != nullptr; node = NextInPreOrder(node, root)) {
    if (node->sense) {
      if (const std::vector<uint32_t>* rules = index_.RulesWithHeadword(headwords.Of(*node))) {
        for (const uint32_t r : *rules) Set(headwords_, r);
      }
    }
    NoteText(*node);
    NoteSymbol(node->symbol);
  }
  open_.resize(headwords_.size());
  for (size_t word = 0; word < open_.size(); ++word)
    open_[word] = headwords_[word] & texts_[word] & symbols_[word];
}

void TreeRuleAgenda::Touched(std::span<ParseNode* const> nodes) {
  for (const ParseNode* node : nodes) {
    NoteText(*node);
    NoteSymbol(node->symbol);
  }
}

void TreeRuleAgenda::NoteText(const ParseNode& node) {
  if (!node.text) return;
  if (const std::vector<uint32_t>* rules = index_.RulesWithText(node.TextView())) {
    for (const uint32_t r : *rules) Set(texts_, r);
  }
}

void TreeRuleAgenda::NoteSymbol(uint32_t symbol) {
  uint8_t& seen = symbolSeen_[SymbolColumn(symbol)];
  if (seen != 0) return;
  seen = 1;
  const std::vector<uint64_t>& rules = index_.RulesFirstOpenedBySymbol(symbol);
  for (size_t word = 0; word < rules.size(); ++word) {
    if (rules[word] == 0) continue;
    symbols_[word] |= rules[word];
    // The constructor works open_ out once at its end.
    if (!open_.empty()) open_[word] = headwords_[word] & texts_[word] & symbols_[word];
  }
}
