// The affix rule iterators.
#include "dictionary/rulesets/AffixRuleIteratorRep.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/handles/IteratorAtEnd.h"
#include "core/text/StringUtilities.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/model/FindOrAddEntry.h"

// Walks one word through a rule table as a cursor: position 0 offers the word itself, position k
// the text that rule k - 1 made of it. Current pairs the text with an acceptor that points back
// here, and an accepted entry sets a flag through that pointer. The next Advance reads the flag to
// choose between ending, leaving the group and trying the next rule, so a notice has to arrive
// before that Advance. The first-word variant runs the same steps on a part of its text and puts
// the remainder back afterwards.
AffixRuleIteratorRep::AffixRuleIteratorRep(std::string word, std::span<const AffixRule> rules)
    : word_(std::move(word)), rules_(rules) {
  // Room for what one word usually makes, taken at once instead of grown step by step.
  applied_.reserve(8);
  offeredInGroup_.reserve(4);
}

// The copy takes over cursor, notices and kept results. Acceptors handed out earlier still report
// to the iterator that made them, not to the copy.
ForwardIteratorRep_<RuleApplicationResult<Entry_EX>>* AffixRuleIteratorRep::Clone() {
  return new AffixRuleIteratorRep(*this);
}

RuleApplicationResult<Entry_EX> AffixRuleIteratorRep::Current() {
  if (AtEnd()) throw IteratorAtEnd();
  return RuleApplicationResult<Entry_EX>(CurrentText(), CurrentAcceptor());
}

EntryAcceptor<Entry_EX> AffixRuleIteratorRep::CurrentAcceptor() {
  if (cursor_ == 0) return EntryAcceptor<Entry_EX>(new NotifyingEntryAcceptorRep(this));
  return EntryAcceptor<Entry_EX>(
      new AffixEntryAcceptorRep(TextAsWritten(), *rules_[cursor_ - 1].affixTemplate, this));
}

// An entry accepted for the unchanged word makes the rules needless, so the cursor jumps straight
// to the end.
void AffixRuleIteratorRep::Advance() {
  if (found_) {
    cursor_ = End();
    return;
  }
  AdvanceOverRules();
}

void AffixRuleIteratorRep::AdvanceOverRules() {
  if (cursor_ >= End()) return;
  const uint32_t count = static_cast<uint32_t>(rules_.size());
  if (cursor_ == 0) {
    cursor_ = 1;
  } else if (resultAccepted_) {
    // An accepted text ends its group.
    do {
      // With groups starting at rules 0 and 3, a text accepted at cursor 2 moves the cursor to 3
      // (rule 2, same group) and then to 4 (rule 3, a group start), where the loop stops.
      ++cursor_;
    } while (cursor_ <= count && rules_[cursor_ - 1].groupStart == 0);
  } else {
    // The group's later rules are tried for a text found wanting.
    ++cursor_;
  }
  // The notice belonged to the text just left; kept set, it would make the next step skip the rest
  // of a group whose text nobody accepted.
  resultAccepted_ = false;
  if (masks_ == Masks::kUnknown) {
    masks_ = SuffixRuleMasks(rules_, word_, ruleMask_, groupStartMask_) ? Masks::kKnown
                                                                         : Masks::kNone;
  }
  uint64_t candidates = ruleMask_;
  const uint64_t groupStarts = groupStartMask_;
  if (cursor_ <= count && masks_ == Masks::kKnown) {
    // Only the rules the word's ending allows are looked at; a group begun among the rules
    // passed over forgets the texts offered before it.
    uint32_t from = cursor_ - 1;
    // Bits below from are rules already behind the cursor. After bit 63 from becomes 64, but then
    // no candidate is left, so it is never used as a shift count.
    for (candidates &= ~uint64_t{0} << from; candidates != 0; candidates &= candidates - 1) {
      const uint32_t at = static_cast<uint32_t>(std::countr_zero(candidates));
      // The bits from..at, both included: from 2 and at 5 give 0x3F & ~0x3 = 0x3C. Bit 63 has its
      // own case because a shift by 64 is undefined.
      const uint64_t passed = (at == 63 ? ~uint64_t{0} : (uint64_t{1} << (at + 1)) - 1) &
                              (~uint64_t{0} << from);
      // Has to come before the comparison below: a candidate that itself starts a group must not
      // be measured against the texts of the group before it.
      if ((groupStarts & passed) != 0) offeredInGroup_.clear();
      from = at + 1;
      if (AffixRuleMayApply(rules_[at], word_) && ApplyRule(at) &&
          std::find(offeredInGroup_.begin(), offeredInGroup_.end(), result_) ==
              offeredInGroup_.end()) {
        // The cursor moves only once a text is settled on; until then result_ may hold a text that
        // was turned down as a repeat.
        cursor_ = at + 1;
        offeredInGroup_.push_back(result_);
        return;
      }
    }
    cursor_ = count + 1;
    result_.clear();
    return;
  }
  while (cursor_ <= count) {
    const AffixRule& rule = rules_[cursor_ - 1];
    if (rule.groupStart == 1) offeredInGroup_.clear();
    if (!rule.affixTemplate->IsDerivationOnly() && AffixRuleMayApply(rule, word_) &&
        ApplyRule(cursor_ - 1) &&
        std::find(offeredInGroup_.begin(), offeredInGroup_.end(), result_) ==
            offeredInGroup_.end()) {
      offeredInGroup_.push_back(result_);
      return;
    }
    ++cursor_;
  }
  result_.clear();
}

// Compares the dictionary's representation by identity and neither searches nor adds, so asking
// leaves the dictionary as it was.
bool AffixRuleIteratorRep::HoldsEntryOfWordIn(const Dictionary_EX& temporaryDictionary) const {
  return entryOfWord_.has_value() && entryOfWordDictionary_ == temporaryDictionary.GetSharedRep();
}

// Another dictionary representation replaces the held entry, which also changes what a reference
// returned earlier refers to.
const Entry_EX& AffixRuleIteratorRep::EntryOfWordIn(const Dictionary_EX& temporaryDictionary) {
  if (!entryOfWord_ || entryOfWordDictionary_ != temporaryDictionary.GetSharedRep()) {
    entryOfWord_.emplace(FindOrAddEntry(temporaryDictionary, TextAsWritten()));
    entryOfWordDictionary_ = temporaryDictionary.GetSharedRep();
  }
  return *entryOfWord_;
}

// Leaves the text in result_ as well as answering whether the rule applies. The kept answers hold
// for one word_ only, so word_ must be the same at every step that gets here.
bool AffixRuleIteratorRep::ApplyRule(uint32_t index) {
  const AffixRule& rule = rules_[index];
  // Rules made elsewhere have no sameAs; each is tried on its own.
  if (!rule.shaped) return ApplyAffixRule(rule, result_, word_.c_str());
  for (const auto& [first, text] : applied_) {
    if (first == rule.sameAs) {
      result_ = text;
      return !text.empty();
    }
  }
  const bool applies = ApplyAffixRule(rule, result_, word_.c_str());
  // Failures are kept too. A later hit reads an empty text as "does not apply", so result_ must be
  // empty after a failed rule.
  applied_.emplace_back(rule.sameAs, result_);
  return applies;
}

// Compares neither the words nor the tables, so it is meaningful only between iterators over the
// same input.
bool AffixRuleIteratorRep::Equals(const ForwardIteratorRep_& other) {
  const auto* affix = dynamic_cast<const AffixRuleIteratorRep*>(&other);
  return affix != nullptr && affix->cursor_ == cursor_;
}

// With 3 rules, cursors 0 to 3 are elements and 4 is the end.
bool AffixRuleIteratorRep::AtEnd() { return cursor_ > rules_.size(); }

FirstWordAffixRuleIteratorRep::FirstWordAffixRuleIteratorRep(const std::string& text,
                                                             std::span<const AffixRule> rules)
    : AffixRuleIteratorRep(text, rules), wholeText_(text) {
  const char* cursor = text.c_str();
  // NextWord moves cursor behind the word it returns, so rest_ has to be taken right after this
  // call. The probe for a second word uses its own pointer.
  firstWord_ = NextWord(cursor);
  rest_ = cursor;
  const char* next = cursor;
  multiWord_ = !NextWord(next).empty();
}

ForwardIteratorRep_<RuleApplicationResult<Entry_EX>>* FirstWordAffixRuleIteratorRep::Clone() {
  return new FirstWordAffixRuleIteratorRep(*this);
}

void FirstWordAffixRuleIteratorRep::Advance() {
  if (!multiWord_ || found_) {
    found_ = true;
    cursor_ = static_cast<uint32_t>(rules_.size()) + 1;
    return;
  }
  // The shared steps read word_, so it holds the first word just for their duration and the whole
  // text again afterwards.
  word_ = firstWord_;
  AdvanceOverRules();
  word_ = wholeText_;
  // Added after the step, so that the kept results and the texts offered in the group stay bare
  // first words: "toys store" compares "toy" and then offers "toy store". At the end result_ stays
  // empty.
  if (!AtEnd()) result_ += rest_;
}
