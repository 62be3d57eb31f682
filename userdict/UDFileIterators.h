// Iterator representations over the indexes of a user-dictionary file. Their positions are live
// iterators of the index, so they follow their keys while entries are added and removed.
#pragma once

#include <string>

#include "core/handles/ForwardIterator.h"
#include "userdict/RandomAccessIterator.h"
#include "userdict/UDFile_EX_50.h"

// Walks one index to its end (the caller stops). Current delivers a copy of the entry's record,
// valid or not; callers test validity.
template <class Index>
class UDFile_EX_50_RandomAccessIteratorRep : public RandomAccessIteratorRep_<UDEntryInOSS_EX> {
public:
  UDFile_EX_50_RandomAccessIteratorRep(const typename Index::SmartIterator& position,
                                       UDFile_EX_50& file)
      : position_(position), file_(&file) {}

  RandomAccessIteratorRep_* Clone() override;
  UDEntryInOSS_EX Current() override;
  void Advance() override;
  void Retreat() override;
  bool Equals(const RandomAccessIteratorRep_& other) override;
  bool AtBegin() override;
  bool AtEnd() override;
  void SetPosition(uint32_t n) override;
  uint32_t Count() override;
  uint32_t Position() override;

  const typename Index::SmartIterator& Where() const { return position_; }

private:
  typename Index::SmartIterator position_;
  UDFile_EX_50* file_;
};

extern template class UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::GroupLeaderIndex>;
extern template class UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::InflectionIndex>;

// The entries whose indexed text equals the word: the run of equal inflection keys, an entry
// delivered once per run of adjacent keys of its stream.
class UDFile_EX_50_ForwardIteratorRep_InitialSubstring : public ForwardIteratorRep_<UDEntryInOSS_EX> {
public:
  // upperWord is upper-cased already.
  UDFile_EX_50_ForwardIteratorRep_InitialSubstring(
      const UDFile_EX_50::InflectionIndex::SmartIterator& position, UDFile_EX_50& file,
      std::u16string upperWord)
      : position_(position), file_(&file), word_(std::move(upperWord)) {}

  ForwardIteratorRep_* Clone() override;
  UDEntryInOSS_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

private:
  UDFile_EX_50::InflectionIndex::SmartIterator position_;
  UDFile_EX_50* file_;
  std::u16string word_;
};
