// The user-dictionary file's iterator representations.
#include "userdict/UDFileIterators.h"

#include <cassert>

// The clone shares the file but has its own position, so moving one iterator leaves the other
// where it is.
template <class Index>
RandomAccessIteratorRep_<UDEntryInOSS_EX>* UDFile_EX_50_RandomAccessIteratorRep<Index>::Clone() {
  return new UDFile_EX_50_RandomAccessIteratorRep(position_, *file_);
}

template <class Index>
UDEntryInOSS_EX UDFile_EX_50_RandomAccessIteratorRep<Index>::Current() {
  assert(!AtEnd() && "Current called at the end");
  const UDEntryInOSS_EX& record = file_->RecordOf(position_->streamId);
  // Validating before the copy is made lets the copy carry the cached result. The result itself is
  // ignored, so an invalid record is delivered too.
  record.Validate(nullptr);
  return record;
}

template <class Index>
void UDFile_EX_50_RandomAccessIteratorRep<Index>::Advance() {
  if (!position_.AtEnd()) ++position_;
}

template <class Index>
void UDFile_EX_50_RandomAccessIteratorRep<Index>::Retreat() {
  if (!position_.AtBegin()) --position_;
}

template <class Index>
bool UDFile_EX_50_RandomAccessIteratorRep<Index>::Equals(const RandomAccessIteratorRep_& other) {
  // The cast fails for an iterator over the other index, which therefore compares unequal instead
  // of having unrelated positions compared.
  const auto* same = dynamic_cast<const UDFile_EX_50_RandomAccessIteratorRep*>(&other);
  return same != nullptr && same->position_ == position_;
}

template <class Index>
bool UDFile_EX_50_RandomAccessIteratorRep<Index>::AtBegin() {
  return position_.AtBegin();
}

template <class Index>
bool UDFile_EX_50_RandomAccessIteratorRep<Index>::AtEnd() {
  return position_.AtEnd();
}

template <class Index>
void UDFile_EX_50_RandomAccessIteratorRep<Index>::SetPosition(uint32_t n) {
  // Walks from the start, so the cost grows with n. An n beyond the last entry stops at the end.
  position_ = position_.Set().begin();
  for (uint32_t i = 0; i < n && !position_.AtEnd(); ++i) ++position_;
}

template <class Index>
uint32_t UDFile_EX_50_RandomAccessIteratorRep<Index>::Count() {
  return static_cast<uint32_t>(position_.Set().size());
}

template <class Index>
uint32_t UDFile_EX_50_RandomAccessIteratorRep<Index>::Position() {
  uint32_t steps = 0;
  // Counts the steps from the first key, so at the end the result equals Count().
  for (auto walk = position_.Set().begin(); walk != position_; ++walk) ++steps;
  return steps;
}

// The member bodies are visible only here, so an iterator over a further index needs its own
// instantiation here and an extern declaration in the header.
template class UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::GroupLeaderIndex>;
template class UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::InflectionIndex>;

ForwardIteratorRep_<UDEntryInOSS_EX>* UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Clone() {
  return new UDFile_EX_50_ForwardIteratorRep_InitialSubstring(position_, *file_, word_);
}

UDEntryInOSS_EX UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Current() {
  assert(!AtEnd() && "Current called at the end");
  const UDEntryInOSS_EX& record = file_->RecordOf(position_->streamId);
  record.Validate(nullptr);
  return record;
}

void UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Advance() {
  if (AtEnd()) return;
  // Keys sort by text, then stream, then inflection, so equal forms of one entry lie side by side.
  // If forms 0 and 2 of a verb both index as "CUT", this loop passes over the second key and the
  // entry is delivered once.
  const uint32_t stream = position_->streamId;
  do {
    ++position_;
  } while (!AtEnd() && position_->streamId == stream);
}

bool UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Equals(const ForwardIteratorRep_& other) {
  const auto* same = dynamic_cast<const UDFile_EX_50_ForwardIteratorRep_InitialSubstring*>(&other);
  return same != nullptr && same->position_ == position_;
}

bool UDFile_EX_50_ForwardIteratorRep_InitialSubstring::AtEnd() {
  // The index is sorted by text, so after the first key with another text no further match can
  // follow.
  return position_.AtEnd() || position_->text != word_;
}
