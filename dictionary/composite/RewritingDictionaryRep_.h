// The rewriting dictionary: looks a word up in the dictionary it wraps after running it through
// morphology rule sets, handing out only the entries that every rewriting step accepts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/composite/EntryOriginMap.h"
#include "dictionary/rulesets/RuleSet.h"

// D is the dictionary handle (Dictionary_EX). Read-only: every change, LookupByPrefix and entry
// iteration throw NotSupportedOnDictionary<Dictionary_EX>. It is not a DictionaryRep_EX, so
// Dictionary_EX::SetUserValue on it throws std::bad_cast.
//
// A lookup explores the candidates of the rule sets depth first and lazily: building the
// iterator finds the first accepted entry, each Advance the next. Entries come out grouped by
// candidate, with no duplicate removal: an entry reached through two candidates comes out twice.
// Acceptors may hand out rebuilt entries, which they place in the dictionary's own temporary
// dictionary; the wrapped dictionary is never changed. A lookup's iterator holds the rewriting
// dictionary itself (and through it the wrapped and temporary ones), so it stays usable after its
// caller has let the dictionary go, and many threads' lookups never count on a wrapped
// dictionary they share.
//
// No locks: a rewriting dictionary and its iterators are used by one thread at a time. The
// wrapped dictionary may be shared when it guards itself.
template <class D>
class RewritingDictionaryRep_ : public DictionaryRep_<Entry_EX> {
 public:
  class EntryResultIteratorRep;

  // Makes the temporary dictionary and gives it the wrapped dictionary's number (so a dictionary
  // without a number, a composite, cannot be wrapped: its refusal propagates).
  RewritingDictionaryRep_(D wrapped, std::vector<RuleSet<Entry_EX>> ruleSets);
  ~RewritingDictionaryRep_() override;

  RewritingDictionaryRep_(const RewritingDictionaryRep_&) = delete;
  RewritingDictionaryRep_& operator=(const RewritingDictionaryRep_&) = delete;

  // The wrapped dictionary's number and category mask.
  uint16_t GetDictionaryNumber() override;
  void SetDictionaryNumber(uint16_t number) override;
  CategoryMask GetCategoryMask() override;
  void SetCategoryMask(const CategoryMask& mask) override;
  // A word of 256 characters or more finds nothing, and so does a candidate that a rule set
  // makes that long.
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  // The template alone answers every name with null.
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsEditable() override;
  BidirectionalIterator<Entry_EX> BeginEntries() override;
  BidirectionalIterator<Entry_EX> EndEntries() override;
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void RemoveEntry(Entry_EX entry) override;

  // True when the entry belongs to the wrapped or the temporary dictionary.
  bool IsOwnEntry(const Entry_EX& entry);

  // The entry itself when it belongs to the wrapped dictionary; otherwise the wrapped
  // dictionary's entry recorded for it while origin tracking was on. An entry with no record
  // (found while tracking was off) answers itself.
  Entry_EX OriginalEntry(const Entry_EX& entry);

  // Origin tracking: Start gives the dictionary an empty origin map unless it has one (which it
  // keeps, with its records); Stop drops the map and its records. Lookups made while a map exists
  // record into it; an iterator keeps recording only while the map it saw exists, so switching
  // tracking off or destroying the dictionary never leaves an iterator writing into freed memory.
  void StartOriginTracking();
  void StopOriginTracking();
  // Null while tracking is off.
  const EntryOriginMap* GetOriginMap() const { return originMap_.get(); }

  const D& GetWrappedDictionary() const { return wrapped_; }
  const D& GetTemporaryDictionary() const { return temporary_; }
  const std::vector<RuleSet<Entry_EX>>& GetRuleSets() const { return ruleSets_; }

 private:
  D Self();

  D wrapped_;
  D temporary_;
  std::vector<RuleSet<Entry_EX>> ruleSets_;
  std::shared_ptr<EntryOriginMap> originMap_;
  // What the rule sets say of themselves, asked once: by rule set, kStateless when it keeps no
  // call state, kKeepsText when it keeps text too, and kTextKeptFromHere / kJudgedOnlyFromHere
  // when that (and, for the latter, acceptors that only judge) holds for it and every later one.
  enum RuleSetTrait : uint8_t {
    kStateless = 1,
    kKeepsText = 2,
    kTextKeptFromHere = 4,
    kJudgedOnlyFromHere = 8,
  };
  std::vector<uint8_t> ruleSetTraits_;
  // The acceptor of every lookup's word as written, shared by the lookups (it keeps no state,
  // and the dictionary and its iterators are used by one thread at a time).
  EntryAcceptor<Entry_EX> wordAcceptor_;
};

extern template class RewritingDictionaryRep_<Dictionary_EX>;
