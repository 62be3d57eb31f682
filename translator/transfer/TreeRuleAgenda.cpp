/*
 * Keeps one bit per rule, 64 to a word, in several parallel sets, and a rule is open when its bit
 * passes all of them and is not held back. Restart seeds the sets with the rules that lack each
 * condition, then walks the tree and adds what its nodes satisfy. Touched later adds what changed
 * nodes bring. Between restarts those sets only gain bits, so only HoldBack closes a rule, and
 * Release undoes that.
 */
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
                               NodeHeadwords& headwords, size_t ruleCount) {
  Restart(root, index, headwords, ruleCount);
}

void TreeRuleAgenda::Restart(ParseNode* root, const TreeRuleIndex& index,
                             NodeHeadwords& headwords, size_t ruleCount) {
  index_ = &index;
  ruleCount_ = ruleCount;
  headwords_ = index.RulesWithoutHeadword();
  texts_ = index.RulesWithoutText();
  symbols_ = index.RulesWithoutFirstSymbol();
  firstMet_.assign(headwords_.size(), 0);
  secondMet_.assign(headwords_.size(), 0);
  needsMet_.assign(headwords_.size(), 0);
  heldBack_.assign(headwords_.size(), 0);
  heldWords_.clear();
  // Empty while the tree's nodes are noted (Set and the rest leave it to the end).
  open_.clear();
  // The extra column is the one SymbolColumn gives to all symbols past the named ones.
  symbolSeen_.assign(static_cast<size_t>(kGrammarSymbolCount) + 1, 0);
  met_.assign(index.NeedCount(), 0);
  // Set before the walk, which looks up headwords and features through it. It is taken again on
  // each restart because adding an entry to known_ can move the others.
  strings_ = &KnownFor(index);
  for (ParseNode* node = root; node != nullptr; node = NextInPreOrder(node, root)) {
    if (node->sense) NoteHeadword(headwords.Of(*node));
    NoteFeatures(node->features);
    NoteText(*node);
    NoteSymbol(node->symbol);
  }
  open_.resize(headwords_.size());
  for (size_t word = 0; word < open_.size(); ++word) {
    WorkOutNeedsMet(word);
    open_[word] = Open(word);
  }
}

// Reached once per need and restart, as Meet checks met_ first. Rule 70, for example, is bit 6 of
// word 1; if it has two needs, the first sets its bit in firstMet_ but the rule stays closed until
// secondMet_ has it too.
void TreeRuleAgenda::MeetNew(size_t need) {
  met_[need] = 1;
  const auto meet = [&](std::span<const TreeRuleIndex::RuleBits> rules, std::vector<uint64_t>& met) {
    for (const TreeRuleIndex::RuleBits& part : rules) {
      met[part.word] |= part.bits;
      // The constructor works open_ out once at its end.
      if (!open_.empty()) {
        // Must come before Open, which reads needsMet_.
        WorkOutNeedsMet(part.word);
        open_[part.word] = Open(part.word);
      }
    }
  };
  meet(index_->RulesKeepingFirst(need), firstMet_);
  meet(index_->RulesKeepingSecond(need), secondMet_);
}

// Finds the strings learnt for this index by its serial, or gives it an entry. Entries are reused
// in turn: with four kept, a fifth index takes over the first one's, whose strings are cleared
// because their rule and need numbers belong to the old index.
TreeRuleAgenda::KnownStrings& TreeRuleAgenda::KnownFor(const TreeRuleIndex& index) {
  for (KnownStrings& known : known_) {
    if (known.serial == index.Serial()) return known;
  }
  // A thread meets the two indexes of a grammar, or a few more in tests.
  constexpr size_t kIndexesKept = 4;
  if (known_.size() < kIndexesKept) {
    known_.emplace_back();
    nextKnown_ = known_.size() - 1;
  }
  KnownStrings& known = known_[nextKnown_];
  nextKnown_ = (nextKnown_ + 1) % kIndexesKept;
  known.headwords.clear();
  known.features.clear();
  known.serial = index.Serial();
  return known;
}

void TreeRuleAgenda::NoteHeadword(const std::string& headword) {
  // A bound on what a long text leaves behind.
  constexpr size_t kStringsKept = size_t{1} << 16;
  auto found = strings_->headwords.find(headword);
  if (found == strings_->headwords.end()) {
    // At 65536 strings the whole map is dropped and learnt again. No iterator is lost, since found
    // is at the end here.
    if (strings_->headwords.size() >= kStringsKept) strings_->headwords.clear();
    HeadwordNeeds learnt{index_->RulesWithHeadword(headword), {}};
    index_->NeedsMetByHeadword(headword, learnt.needs);
    found = strings_->headwords.emplace(headword, std::move(learnt)).first;
  }
  if (const std::vector<uint32_t>* rules = found->second.rules) {
    for (const uint32_t r : *rules) Set(headwords_, r);
  }
  for (const uint32_t need : found->second.needs) Meet(static_cast<int32_t>(need));
}

void TreeRuleAgenda::NoteFeatures(const std::string& features) {
  // The empty string meets no need.
  if (features.empty()) return;
  constexpr size_t kStringsKept = size_t{1} << 16;
  auto found = strings_->features.find(features);
  if (found == strings_->features.end()) {
    if (strings_->features.size() >= kStringsKept) strings_->features.clear();
    std::vector<uint32_t> needs;
    index_->NeedsMetByFeatures(features, needs);
    found = strings_->features.emplace(features, std::move(needs)).first;
  }
  for (const uint32_t need : found->second) Meet(static_cast<int32_t>(need));
}

// What a node no longer has is not withdrawn, so an open rule may still fail to match, but one
// that could match is not closed by a change.
void TreeRuleAgenda::Touched(std::span<ParseNode* const> nodes) {
  for (const ParseNode* node : nodes) {
    NoteFeatures(node->features);
    NoteText(*node);
    NoteSymbol(node->symbol);
  }
}

void TreeRuleAgenda::HoldBack(std::span<const TreeRuleIndex::RuleBits> rules) {
  for (const TreeRuleIndex::RuleBits& part : rules) {
    uint64_t& held = heldBack_[part.word];
    // Listed when its first bit is held, so that Release visits just these words.
    if (held == 0) heldWords_.push_back(part.word);
    held |= part.bits;
    // No need to work the word out again: the other sets have not changed. Later calls to Open
    // mask the held bits, so a need met meanwhile does not reopen the rule.
    open_[part.word] &= ~part.bits;
  }
}

void TreeRuleAgenda::Release() {
  for (const uint32_t word : heldWords_) {
    // Cleared first, because Open masks by it. Conditions met during the hold show up now.
    heldBack_[word] = 0;
    open_[word] = Open(word);
  }
  heldWords_.clear();
}

void TreeRuleAgenda::NoteText(const ParseNode& node) {
  if (!node.text) return;
  const std::string_view text = node.TextView();
  if (const std::vector<uint32_t>* rules = index_->RulesWithText(text)) {
    for (const uint32_t r : *rules) Set(texts_, r);
  }
  Meet(index_->NeedOfText(text));
}

void TreeRuleAgenda::NoteSymbol(uint32_t symbol) {
  uint8_t& seen = symbolSeen_[SymbolColumn(symbol)];
  // A symbol's effect depends on its column alone, so later nodes with the same one add nothing.
  if (seen != 0) return;
  seen = 1;
  Meet(index_->NeedOfSymbol(symbol));
  for (const TreeRuleIndex::RuleBits& part : index_->RulesFirstOpenedBySymbol(symbol)) {
    symbols_[part.word] |= part.bits;
    // The constructor works open_ out once at its end.
    if (!open_.empty()) open_[part.word] = Open(part.word);
  }
}
