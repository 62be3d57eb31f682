// The composite dictionary: an ordered list of dictionaries looked up as one read-only
// dictionary, each member's entries after the previous member's.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/composite/CompositeDictionaryRep_.h"

class LookupMemo;

// A lookup yields the first member's entries in that member's order, then the second member's,
// and so on; members without results are skipped and nothing is removed as a duplicate. A member
// is looked up only when the iteration reaches it. A composite has no number and no entries of
// its own: GetDictionaryNumber, the setters and the entry operations throw
// NotSupportedOnDictionary<Dictionary_EX>; LookupByPrefix finds nothing. It is not a
// DictionaryRep_EX, so Dictionary_EX::SetUserValue on it throws std::bad_cast.
//
// No locks: a composite and its iterators are used by one thread at a time.
class CompositeDictionaryRep_EX : public CompositeDictionaryRep_<Dictionary_EX> {
 public:
  explicit CompositeDictionaryRep_EX(std::vector<Dictionary_EX> members);
  ~CompositeDictionaryRep_EX() override;

  // A lookup of a text that the memo has as finding nothing is answered from it; any other that
  // finds nothing is added to it. Null for none.
  void SetLookupMemo(std::shared_ptr<LookupMemo> memo) { memo_ = std::move(memo); }

  // Every entry a lookup of the text finds, in the order of Lookup's iterator, read to its end;
  // the callback is told whether Lookup's iterator told it that a longer text may exist. A text
  // that the memo has is answered from it, and the lookup of any other is added to it when the
  // memo takes it.
  std::vector<Entry_EX> LookupEveryEntry(const char* text, uint32_t length,
                                         MaybeAnyLongerCallback* callback);

  CompositeDictionaryRep_EX(const CompositeDictionaryRep_EX&) = delete;
  CompositeDictionaryRep_EX& operator=(const CompositeDictionaryRep_EX&) = delete;

  uint16_t GetDictionaryNumber() override;
  void SetDictionaryNumber(uint16_t number) override;
  // The members' masks ORed together; all clear without members.
  CategoryMask GetCategoryMask() override;
  void SetCategoryMask(const CategoryMask& mask) override;
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override;
  // Always an empty iterator.
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  // The seven special-word names: null when no member answers; the member's own object when
  // exactly one does (not kept, so the members are asked again next time); as soon as a second
  // member answers, the composite's own lookup object, made once and kept, which judges a word
  // by every member. "AlmightyIdiomInterface_": the first member's answer that is not null. Any
  // other name, "DictionaryLearningInterface" among them: null.
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsEditable() override;
  BidirectionalIterator<Entry_EX> BeginEntries() override;
  BidirectionalIterator<Entry_EX> EndEntries() override;
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void RemoveEntry(Entry_EX entry) override;

 private:
  Dictionary_EX Self() { return Dictionary_EX(this); }

  // The composite's own lookup objects, by special-word name; they point back at this object and
  // are destroyed before the members are released.
  std::array<std::unique_ptr<DictionaryInterface_>, 7> lookups_;
  std::shared_ptr<LookupMemo> memo_;
};

// A composite over copies of the member handles, in the given order.
Dictionary_EX MakeCompositeDictionary(std::vector<Dictionary_EX> members);
