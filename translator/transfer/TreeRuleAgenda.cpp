#include "translator/transfer/TreeRuleAgenda.h"

#include <bit>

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
      openingPassed_(index.OpeningCount(), 0),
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

size_t TreeRuleAgenda::Next(size_t rule) const {
  for (size_t word = rule / 64; word < open_.size(); ++word) {
    uint64_t bits = open_[word];
    if (word == rule / 64) bits &= ~uint64_t{0} << (rule % 64);
    if (bits != 0) {
      const size_t next = word * 64 + static_cast<size_t>(std::countr_zero(bits));
      return next < ruleCount_ ? next : ruleCount_;
    }
  }
  return ruleCount_;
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
  for (const uint32_t opening : index_.FirstOpeningsAdmitting(symbol)) {
    if (openingPassed_[opening] != 0) continue;
    openingPassed_[opening] = 1;
    for (const uint32_t r : index_.RulesFirstOpenedBy(opening)) Set(symbols_, r);
  }
}
