// The iterator representations of the compiled dictionary.
#include "dictionary/compiled/CompiledDictionaryIterators.h"

#include <utility>

#include "core/handles/IteratorAtEnd.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"

// --- The entry order ---

EntryIteratorRep_Entry_EX_50Compiled::EntryIteratorRep_Entry_EX_50Compiled(Dictionary_EX dictionary,
                                                                           uint32_t position)
    : dictionary_(std::move(dictionary)), position_(position) {}

// The cast is unchecked, so the iterator may only be built on a dictionary whose representation is
// a DictionaryRep_EX_50Compiled. The reference stays good because dictionary_ holds its counted
// handle.
DictionaryRep_EX_50Compiled& EntryIteratorRep_Entry_EX_50Compiled::Owner() const {
  return *static_cast<DictionaryRep_EX_50Compiled*>(dictionary_.GetRep());
}

BidirectionalIteratorRep_<Entry_EX>* EntryIteratorRep_Entry_EX_50Compiled::Clone() {
  return new EntryIteratorRep_Entry_EX_50Compiled(dictionary_, position_);
}

// The position leads to an entry record's offset in the entry-order array, and the dictionary
// representation makes the entry from that offset.
Entry_EX EntryIteratorRep_Entry_EX_50Compiled::Current() {
  if (AtEnd()) throw IteratorAtEnd();
  return Owner().MakeEntry(Owner().Image().EntryOrderAt(position_));
}

void EntryIteratorRep_Entry_EX_50Compiled::Advance() {
  // Moves by position up to the closing word, so that a walk towards EndEntries always arrives.
  if (position_ < Owner().Image().EntryCount()) ++position_;
}

void EntryIteratorRep_Entry_EX_50Compiled::Retreat() {
  // From the end this lands on the last entry: with 3 entries the end is position 3, and one step
  // back gives 2.
  if (position_ > 0) --position_;
}

bool EntryIteratorRep_Entry_EX_50Compiled::Equals(const BidirectionalIteratorRep_& other) {
  auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_50Compiled*>(&other);
  // The same position in another dictionary is a different place, so the shared representations
  // are compared as well as the positions.
  return same != nullptr && same->dictionary_.GetSharedRep() == dictionary_.GetSharedRep() &&
         same->position_ == position_;
}

bool EntryIteratorRep_Entry_EX_50Compiled::AtBegin() { return position_ == 0; }

bool EntryIteratorRep_Entry_EX_50Compiled::AtEnd() {
  const CompiledDictionaryImage& image = Owner().Image();
  // The count is tested first, so the array is read here only at positions below it. With 3
  // entries, position 3 is the end without a read.
  return position_ >= image.EntryCount() || image.EntryOrderAt(position_) == 0;
}

// --- Keys that begin with a prefix ---

LookupByPrefixOnDemandIteratorRep_EX_50Compiled::LookupByPrefixOnDemandIteratorRep_EX_50Compiled(
    Dictionary_EX dictionary, std::string prefix, uint32_t position)
    : dictionary_(std::move(dictionary)), prefix_(std::move(prefix)), position_(position) {
  // The end is the key count, not the end of the matching run, which isn't known yet. The run's
  // end is found key by key, and position_ then jumps to end_.
  end_ = Owner().Image().KeyCount();
  if (position_ < end_ && !Owner().Image().KeyBeginsWith(position_, prefix_)) position_ = end_;
}

DictionaryRep_EX_50Compiled& LookupByPrefixOnDemandIteratorRep_EX_50Compiled::Owner() const {
  return *static_cast<DictionaryRep_EX_50Compiled*>(dictionary_.GetRep());
}

ForwardIteratorRep_<Entry_EX>* LookupByPrefixOnDemandIteratorRep_EX_50Compiled::Clone() {
  return new LookupByPrefixOnDemandIteratorRep_EX_50Compiled(*this);
}

Entry_EX LookupByPrefixOnDemandIteratorRep_EX_50Compiled::Current() {
  if (position_ >= end_) throw IteratorAtEnd();
  return Owner().MakeEntry(Owner().Image().KeyEntryAt(position_));
}

// Stops for good at the first key without the prefix, so it relies on matching keys standing next
// to each other. With 10 keys and matches at 4 to 6, the step from 6 reaches 7, finds no match and
// sets the position to 10.
void LookupByPrefixOnDemandIteratorRep_EX_50Compiled::Advance() {
  if (position_ >= end_) return;
  ++position_;
  if (position_ < end_ && !Owner().Image().KeyBeginsWith(position_, prefix_)) position_ = end_;
}

bool LookupByPrefixOnDemandIteratorRep_EX_50Compiled::Equals(const ForwardIteratorRep_& other) {
  auto* same = dynamic_cast<const LookupByPrefixOnDemandIteratorRep_EX_50Compiled*>(&other);
  // The prefix is not compared. Because a finished walk is moved to end_, two finished iterators
  // of one dictionary are equal wherever their runs stopped.
  return same != nullptr && same->dictionary_.GetSharedRep() == dictionary_.GetSharedRep() &&
         same->position_ == position_;
}

bool LookupByPrefixOnDemandIteratorRep_EX_50Compiled::AtEnd() { return position_ >= end_; }

// --- An entry's fine parts of speech ---

FinePOSesInEntryIteratorRep_EX_50Compiled::FinePOSesInEntryIteratorRep_EX_50Compiled(
    Entry_EX entry, const CompiledDictionaryImage& image, const CompiledEntryRecord& record)
    : CompiledDictArrayBasedForwardIterator(image, record.finePOSArray, record.finePOSCount),
      entry_(std::move(entry)),
      record_(record) {}

// The copy takes over the index too, so it goes on from the same element and then moves
// independently.
ForwardIteratorRep_<FinePOS_EX>* FinePOSesInEntryIteratorRep_EX_50Compiled::Clone() {
  return new FinePOSesInEntryIteratorRep_EX_50Compiled(*this);
}

FinePOS_EX FinePOSesInEntryIteratorRep_EX_50Compiled::Current() {
  if (AtEnd()) throw IteratorAtEnd();
  // The array element is the offset of a fine POS record. image_ is a bare pointer, and it is the
  // handle in entry_ that keeps the image behind it alive.
  return FinePOS_EX(entry_, image_->FinePOSOffsetAt(record_, index_));
}

// --- A CF base's paraphrases ---

ParaphrasesInFinePOSIteratorRep_EX_50Compiled::ParaphrasesInFinePOSIteratorRep_EX_50Compiled(
    Entry_EX entry, const CompiledDictionaryImage& image, const CompiledFinePOSRecord& base)
    : CompiledDictArrayBasedForwardIterator(image, base.paraphraseArray, base.paraphraseCount),
      entry_(std::move(entry)),
      base_(base) {}

ForwardIteratorRep_<Paraphrase_EX>* ParaphrasesInFinePOSIteratorRep_EX_50Compiled::Clone() {
  return new ParaphrasesInFinePOSIteratorRep_EX_50Compiled(*this);
}

Paraphrase_EX ParaphrasesInFinePOSIteratorRep_EX_50Compiled::Current() {
  if (AtEnd()) throw IteratorAtEnd();
  // base_ is the iterator's own copy of the record from which the array and count given to the
  // base class were taken, so index_ stays within the count that belongs to it.
  return Paraphrase_EX(entry_, image_->ParaphraseOffsetAt(base_, index_));
}

// --- A CF group ---

CFIteratorRep_EX_50Compiled::CFIteratorRep_EX_50Compiled(Dictionary_EX dictionary,
                                                         const CompiledFinePOSRecord& member)
    : dictionary_(std::move(dictionary)),
      chain_(static_cast<DictionaryRep_EX_50Compiled*>(dictionary_.GetRep())->Image(), member) {}

DictionaryRep_EX_50Compiled& CFIteratorRep_EX_50Compiled::Owner() const {
  return *static_cast<DictionaryRep_EX_50Compiled*>(dictionary_.GetRep());
}

ForwardIteratorRep_<FinePOS_EX>* CFIteratorRep_EX_50Compiled::Clone() {
  return new CFIteratorRep_EX_50Compiled(*this);
}

FinePOS_EX CFIteratorRep_EX_50Compiled::Current() {
  if (chain_.AtEnd()) throw IteratorAtEnd();
  const uint32_t record = chain_.Current();
  // Members of a group can belong to different entries, so the entry is found anew from the entry
  // offset in the record the chain stands on, not carried along from the start.
  return FinePOS_EX(Owner().MakeEntry(Owner().Image().ReadFinePOS(record).entry), record);
}

void CFIteratorRep_EX_50Compiled::Advance() {
  // The cursor is moved only while it stands on a member, which makes a step at the end do
  // nothing.
  if (!chain_.AtEnd()) chain_.Advance();
}

bool CFIteratorRep_EX_50Compiled::Equals(const ForwardIteratorRep_& other) {
  auto* same = dynamic_cast<const CFIteratorRep_EX_50Compiled*>(&other);
  return same != nullptr && same->chain_.Current() == chain_.Current();
}

bool CFIteratorRep_EX_50Compiled::AtEnd() { return chain_.AtEnd(); }
