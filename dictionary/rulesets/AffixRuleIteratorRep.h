// The candidates of the affix rule sets: the text unchanged, then rewritten texts group by group,
// with the acceptors that tell the iterator what was accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "dictionary/morphology/AffixRule.h"
#include "dictionary/rulesets/EntryAcceptor.h"
#include "dictionary/model/PooledAllocator.h"
#include "dictionary/rulesets/RuleApplicationResult.h"

// Yields the word unchanged first. Once an entry was accepted for it, the iterator ends at the
// next Advance. Otherwise it goes on group by group in table order: in each group it offers the
// text of the first rule that applies (rules of derivation-only templates are passed over), and
// when no entry was accepted for that text, the text of the group's next rule that applies and
// has not been offered in the group yet, and so on; an accepted text ends its group.
class AffixRuleIteratorRep : public ForwardIteratorRep_<RuleApplicationResult<Entry_EX>> {
 public:
  AffixRuleIteratorRep(std::string word, std::span<const AffixRule> rules);

  ForwardIteratorRep_* Clone() override;
  // cursor 0: the word with a NotifyingEntryAcceptorRep; otherwise the current result with an
  // AffixEntryAcceptorRep for the rule that made it. Both acceptors point at this iterator.
  RuleApplicationResult<Entry_EX> Current() override;
  void Advance() override;
  // Another affix iterator at the same cursor.
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

  // The entry of the text as written in the temporary dictionary (FindOrAddEntry), found at the
  // first call and kept: entries are only ever added there, and one with the same headword
  // added later sorts after it. The entry stays held here until the next call.
  const Entry_EX& EntryOfWordIn(const Dictionary_EX& temporaryDictionary);

  // The text Current would offer, without making its acceptor; only valid when not at the end.
  const std::string& CurrentText() const { return cursor_ == 0 ? TextAsWritten() : result_; }
  // The acceptor Current would give the current text; only valid when not at the end.
  EntryAcceptor<Entry_EX> CurrentAcceptor();
  // The template of the rule that made the current text; null for the word itself.
  const AffixTemplate* CurrentTemplate() const {
    return cursor_ == 0 ? nullptr : rules_[cursor_ - 1].affixTemplate;
  }
  // True when EntryOfWordIn would answer from what it holds.
  bool HoldsEntryOfWordIn(const Dictionary_EX& temporaryDictionary) const;

  // Told by the acceptors of the current element that an entry was accepted for it.
  void NoteWordAccepted() { found_ = true; }
  void NoteResultAccepted() { resultAccepted_ = true; }

 protected:
  AffixRuleIteratorRep(const AffixRuleIteratorRep&) = default;

  // The steps shared with the first-word iterator, on the text in word_.
  void AdvanceOverRules();
  // The text the acceptors compare the entry's word with.
  virtual const std::string& TextAsWritten() const { return word_; }

  std::string word_;
  std::string result_;
  // SuffixRuleMasks of word_, found at the first step (word_ is the same at every step).
  enum class Masks : uint8_t { kUnknown, kKnown, kNone };
  Masks masks_ = Masks::kUnknown;
  uint64_t ruleMask_ = 0;
  uint64_t groupStartMask_ = 0;
  std::span<const AffixRule> rules_;
  // 0 before any rule; k: rule k - 1 made the current result; rules_.size() + 1: the end.
  uint32_t cursor_ = 0;
  bool found_ = false;

 private:
  uint32_t End() const { return static_cast<uint32_t>(rules_.size()) + 1; }

  // ApplyAffixRule of the rule at `index` to word_, the answer kept for the rules with the same
  // affixes: the groups of the family-name templates repeat one list of rules.
  bool ApplyRule(uint32_t index);

  bool resultAccepted_ = false;
  // What the rules tried so far made of word_, by the place of their first equal (sameAs); an
  // empty text for a rule that does not apply.
  std::vector<std::pair<uint8_t, std::string>, PooledAllocator<std::pair<uint8_t, std::string>>>
      applied_;
  const void* entryOfWordDictionary_ = nullptr;  // the representation entryOfWord_ was found in
  std::optional<Entry_EX> entryOfWord_;
  // The texts offered in the current group; a text found wanting is not offered again.
  std::vector<std::string, PooledAllocator<std::string>> offeredInGroup_;
};

// For a text of several words, rewrites only the first word and keeps the rest as written
// ("toys store" gives "toy store"); a single word gets only the unchanged element.
class FirstWordAffixRuleIteratorRep : public AffixRuleIteratorRep {
 public:
  FirstWordAffixRuleIteratorRep(const std::string& text, std::span<const AffixRule> rules);

  ForwardIteratorRep_* Clone() override;
  void Advance() override;

 protected:
  const std::string& TextAsWritten() const override { return wholeText_; }

 private:
  FirstWordAffixRuleIteratorRep(const FirstWordAffixRuleIteratorRep&) = default;

  std::string firstWord_;
  std::string wholeText_;
  bool multiWord_ = false;
  // Behind the first word, beginning with the white space that follows it.
  std::string rest_;
};

// The acceptor of the unchanged word: accepts everything and tells its iterator when an entry
// was accepted, so that the rules are tried only for words not found as written.
class NotifyingEntryAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  // iterator is not owned; the lookup uses this acceptor only while it holds the iterator.
  explicit NotifyingEntryAcceptorRep(AffixRuleIteratorRep* iterator) : iterator_(iterator) {}

  bool Accept(Entry_EX&, const Dictionary_EX&) override { return true; }
  EntryAcceptorRep_* Clone() override { return new NotifyingEntryAcceptorRep(iterator_); }
  bool KeepsNoCallState() const override { return true; }
  void NotifyAccepted() override { iterator_->NoteWordAccepted(); }

 private:
  AffixRuleIteratorRep* iterator_;
};
