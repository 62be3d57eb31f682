// The iterator representations of a user dictionary: each drives one iterator object of the file
// and hands out one entry view per source form.
#pragma once

#include <cstdint>
#include <string>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "platform/ComPtr.h"
#include "userdict/model/UDFileInterfaces.h"

// The forms of valid entries whose headword is the word, from a file iterator over the entries
// indexed under it. The word is upper-cased (a-z). Built only over an iterator that is not at
// its end.
class MatchingInflectionIteratorRep_Entry_EX_50UserDict : public ForwardIteratorRep_<Entry_EX> {
public:
  MatchingInflectionIteratorRep_Entry_EX_50UserDict(const Dictionary_EX& owner,
                                                    const UDFileInterfaces& file,
                                                    IUDEntryIterator* iterator,
                                                    const std::string& word);
  ForwardIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override { return atEnd_; }

private:
  MatchingInflectionIteratorRep_Entry_EX_50UserDict(const MatchingInflectionIteratorRep_Entry_EX_50UserDict&) = default;
  void Search();
  void TakeCurrentEntry();

  Dictionary_EX owner_;
  UDFileInterfaces file_;
  platform::ComPtr<IUDEntryIterator> iterator_;
  std::string word_;
  int32_t form_ = 0;
  platform::ComPtr<IUDEntryGroup> group_;
  int32_t formCount_ = 0;
  bool atEnd_ = false;
};

// The forms of valid entries that begin with the prefix (upper-cased), from a file iterator over
// the indexed forms, until an entry has none.
class LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict : public ForwardIteratorRep_<Entry_EX> {
public:
  LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(const Dictionary_EX& owner,
                                                        const UDFileInterfaces& file,
                                                        IUDEntryIterator* iterator,
                                                        const std::string& prefix);
  ForwardIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override { return atEnd_; }

private:
  LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(const LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict&) = default;
  void SkipInvalid();
  void Search();

  Dictionary_EX owner_;
  UDFileInterfaces file_;
  platform::ComPtr<IUDEntryIterator> iterator_;
  std::string prefix_;
  int32_t form_ = 0;
  bool atEnd_ = false;
  bool entryMatched_ = false;
};

// Every non-empty form of every entry in group order, each entry from its headword form; position
// 5 is the end.
class EntryIteratorRep_Entry_EX_50UserDict : public BidirectionalIteratorRep_<Entry_EX> {
public:
  EntryIteratorRep_Entry_EX_50UserDict(const Dictionary_EX& owner, const UDFileInterfaces& file,
                                       IUDEntryBidirectionalIterator* iterator);
  BidirectionalIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  void Retreat() override;
  bool Equals(const BidirectionalIteratorRep_& other) override;
  bool AtBegin() override;
  bool AtEnd() override;

private:
  EntryIteratorRep_Entry_EX_50UserDict(const EntryIteratorRep_Entry_EX_50UserDict&) = default;

  Dictionary_EX owner_;
  UDFileInterfaces file_;
  platform::ComPtr<IUDEntryBidirectionalIterator> iterator_;
  int32_t form_ = 5;
};

// One view per entry, at its headword form, in group order.
class GroupLeaderIteratorRep_Entry_EX_50UserDict : public BidirectionalIteratorRep_<Entry_EX> {
public:
  // Without an iterator it takes a new walk of all entries from the first.
  GroupLeaderIteratorRep_Entry_EX_50UserDict(const Dictionary_EX& owner,
                                             const UDFileInterfaces& file,
                                             IUDEntryBidirectionalIterator* iterator);
  BidirectionalIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  void Retreat() override;
  bool Equals(const BidirectionalIteratorRep_& other) override;
  bool AtBegin() override;
  bool AtEnd() override;

  IUDEntryBidirectionalIterator* FileIterator() const { return iterator_.Get(); }

private:
  GroupLeaderIteratorRep_Entry_EX_50UserDict(const GroupLeaderIteratorRep_Entry_EX_50UserDict&) = default;

  Dictionary_EX owner_;
  UDFileInterfaces file_;
  platform::ComPtr<IUDEntryBidirectionalIterator> iterator_;
};

// Whether a file iterator stands on an entry (a damaged one included).
bool UDIteratorHasEntry(IUDEntryIterator* iterator);
// The file iterator's current entry group; a failure is thrown as its HRESULT.
platform::ComPtr<IUDEntryGroup> UDCurrentEntryGroup(IUDEntryIterator* iterator);
// Validation answered S_OK and the form's entry fits a category.
bool UDEntryIsUsable(IUDEntryGroup* group);
// Upper-cases a-z only.
std::string UpperAsciiNarrow(std::string text);
