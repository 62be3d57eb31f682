// The temporary dictionary: an editable dictionary that lives only in memory and supports every
// operation of the model.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/DictionaryBackPointer.h"
#include "dictionary/model/DictionaryRep_EX.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"
#include "dictionary/temporary/TempDict_EX_DictionaryLearningInterface.h"

// The number a new temporary dictionary has; its owner may give it another.
inline constexpr uint16_t kTemporaryDictionaryNumber = 30001;

// A new, empty temporary dictionary; the returned handle is the only one.
Dictionary_EX MakeTemporaryDictionary();

// Entries are ordered by headword, bytes compared as unsigned after folding only A-Z to a-z (a
// proper prefix first); entries with equal headwords stay in the order they were added. Lookup
// and LookupByPrefix answer in that order and ignore the case of A-Z; Lookup calls the callback
// every time, since it does not look further. The only capability is "DictionaryLearningInterface"
// (weights in memory only, always available).
//
// No locks: a temporary dictionary, its entries and its learning interface are used by one thread
// at a time; each owner makes its own.
class DictionaryRep_EX_Temporary : public DictionaryRep_EX {
 public:
  struct EntryOrder {
    using is_transparent = void;
    bool operator()(const Entry_EX& a, const Entry_EX& b) const;
    bool operator()(const Entry_EX& a, std::string_view b) const;
    bool operator()(std::string_view a, const Entry_EX& b) const;
  };
  using EntrySet = std::multiset<Entry_EX, EntryOrder>;

  DictionaryRep_EX_Temporary();
  ~DictionaryRep_EX_Temporary() override;

  DictionaryRep_EX_Temporary(const DictionaryRep_EX_Temporary&) = delete;
  DictionaryRep_EX_Temporary& operator=(const DictionaryRep_EX_Temporary&) = delete;

  uint16_t GetDictionaryNumber() override;
  void SetDictionaryNumber(uint16_t number) override;
  CategoryMask GetCategoryMask() override;
  void SetCategoryMask(const CategoryMask& mask) override;
  // Looks up at most the first 1023 characters of text.
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsEditable() override;
  // The entry iterators keep the dictionary alive; removing the entry an iterator stands on
  // invalidates that iterator.
  BidirectionalIterator<Entry_EX> BeginEntries() override;
  BidirectionalIterator<Entry_EX> EndEntries() override;
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void RemoveEntry(Entry_EX entry) override;
  void SetUserValue(uint32_t value) override;
  uint32_t GetUserValue() override;

  // The learning interface when it has been asked for, else null; entries use it to drop the
  // weights of records they remove.
  TempDict_EX_DictionaryLearningInterface* LearningInterfaceIfMade() { return learning_.get(); }

  // The live entries, for the entry iterators.
  const EntrySet& Entries() const { return entries_; }

 private:
  DictionaryLifeline<DictionaryRep_EX_Temporary> lifeline_;
  uint16_t number_ = kTemporaryDictionaryNumber;
  CategoryMask categoryMask_;
  EntrySet entries_;
  // Where the last Lookup started: AddEntry of the word just looked up inserts there without a
  // second search.
  EntrySet::iterator lookupPosition_;
  uint32_t userValue_ = 0;
  std::unique_ptr<TempDict_EX_DictionaryLearningInterface> learning_;
};
