// The iterator representations of the temporary dictionary.
#include "dictionary/temporary/TemporaryDictionaryIterators.h"

#include <utility>

#include "core/handles/IteratorAtEnd.h"

// --- Entries of the dictionary ---

EntryIteratorRep_Entry_EX_Temporary::EntryIteratorRep_Entry_EX_Temporary(
    Dictionary_EX dictionary, DictionaryRep_EX_Temporary::EntrySet::const_iterator position)
    : dictionary_(std::move(dictionary)), position_(position) {}

// The cast is unchecked, so dictionary_ must refer to a DictionaryRep_EX_Temporary. The set is
// fetched anew on each call, so the bounds tests in the other methods see entries added or removed
// since the iterator was made.
const DictionaryRep_EX_Temporary::EntrySet& EntryIteratorRep_Entry_EX_Temporary::Entries() const {
  return static_cast<DictionaryRep_EX_Temporary*>(dictionary_.GetRep())->Entries();
}

BidirectionalIteratorRep_<Entry_EX>* EntryIteratorRep_Entry_EX_Temporary::Clone() {
  // The copy shares the dictionary but has its own position, so moving one iterator leaves the
  // other where it is. The caller owns the new object.
  return new EntryIteratorRep_Entry_EX_Temporary(dictionary_, position_);
}

Entry_EX EntryIteratorRep_Entry_EX_Temporary::Current() {
  if (position_ == Entries().end()) throw IteratorAtEnd();
  return *position_;
}

void EntryIteratorRep_Entry_EX_Temporary::Advance() {
  if (position_ != Entries().end()) ++position_;
}

void EntryIteratorRep_Entry_EX_Temporary::Retreat() {
  // Stepping back from the first position of a set is undefined. From the end this reaches the
  // last entry; in an empty set the beginning is also the end, so nothing moves.
  if (position_ != Entries().begin()) --position_;
}

bool EntryIteratorRep_Entry_EX_Temporary::Equals(const BidirectionalIteratorRep_& other) {
  auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_Temporary*>(&other);
  // The dictionaries are compared before the positions, because comparing iterators of two
  // different sets is undefined; the && stops before that happens.
  return same != nullptr && same->dictionary_.GetSharedRep() == dictionary_.GetSharedRep() &&
         same->position_ == position_;
}

bool EntryIteratorRep_Entry_EX_Temporary::AtBegin() { return position_ == Entries().begin(); }

bool EntryIteratorRep_Entry_EX_Temporary::AtEnd() { return position_ == Entries().end(); }

// --- Fine parts of speech of an entry ---

FinePOSesInEntryIteratorRep_EX_Temporary::FinePOSesInEntryIteratorRep_EX_Temporary(
    Entry_EX entry, const RecordList& records)
    : entry_(std::move(entry)), position_(records.begin()), end_(records.end()) {}

// Null stands for the end. Equals compares these pointers instead of list iterators, which may not
// be compared across the lists of two entries.
const EntryRep_EX_Temporary::FinePOSRecord* FinePOSesInEntryIteratorRep_EX_Temporary::Record()
    const {
  return position_ == end_ ? nullptr : position_->get();
}

ForwardIteratorRep_<FinePOS_EX>* FinePOSesInEntryIteratorRep_EX_Temporary::Clone() {
  // The implicit copy takes over the entry handle as well as both list positions, so the clone
  // keeps the entry alive by itself.
  return new FinePOSesInEntryIteratorRep_EX_Temporary(*this);
}

FinePOS_EX FinePOSesInEntryIteratorRep_EX_Temporary::Current() {
  if (position_ == end_) throw IteratorAtEnd();
  // The handle is built from the index stored in the record, not from the record's place in the
  // list.
  return FinePOS_EX(entry_, (*position_)->index);
}

void FinePOSesInEntryIteratorRep_EX_Temporary::Advance() {
  if (position_ != end_) ++position_;
}

bool FinePOSesInEntryIteratorRep_EX_Temporary::Equals(const ForwardIteratorRep_& other) {
  auto* same = dynamic_cast<const FinePOSesInEntryIteratorRep_EX_Temporary*>(&other);
  // Two iterators at their ends are equal even when they walk different entries, since both
  // records are null.
  return same != nullptr && same->Record() == Record();
}

bool FinePOSesInEntryIteratorRep_EX_Temporary::AtEnd() { return position_ == end_; }

// --- Members of a CF group ---

CFIteratorRep_EX_Temporary::CFIteratorRep_EX_Temporary(Entry_EX keepAlive,
                                                       EntryRep_EX_Temporary::FinePOSRecord* base)
    : keepAlive_(std::move(keepAlive)), record_(base) {}

ForwardIteratorRep_<FinePOS_EX>* CFIteratorRep_EX_Temporary::Clone() {
  return new CFIteratorRep_EX_Temporary(keepAlive_, record_);
}

FinePOS_EX CFIteratorRep_EX_Temporary::Current() {
  if (record_ == nullptr) throw IteratorAtEnd();
  // The entry is taken from the record and not from keepAlive_, because members of one group can
  // lie in different entries.
  return FinePOS_EX(record_->entry, record_->index);
}

void CFIteratorRep_EX_Temporary::Advance() {
  // The link is read from the current record, so that record must still exist when this runs. A
  // null link ends the walk.
  if (record_ != nullptr) record_ = record_->nextCF;
}

bool CFIteratorRep_EX_Temporary::Equals(const ForwardIteratorRep_& other) {
  auto* same = dynamic_cast<const CFIteratorRep_EX_Temporary*>(&other);
  // Only the record counts; keepAlive_ is left out, so iterators that reach the same member from
  // different handles are equal.
  return same != nullptr && same->record_ == record_;
}

bool CFIteratorRep_EX_Temporary::AtEnd() { return record_ == nullptr; }

// --- Paraphrases of a CF base ---

ParaphrasesInFinePOSIteratorRep_EX_Temporary::ParaphrasesInFinePOSIteratorRep_EX_Temporary(
    Entry_EX baseEntry, const RecordList& records)
    : baseEntry_(std::move(baseEntry)), position_(records.begin()), end_(records.end()) {}

const EntryRep_EX_Temporary::ParaphraseRecord*
ParaphrasesInFinePOSIteratorRep_EX_Temporary::Record() const {
  // Null again marks the end, which lets Equals work across the lists of different bases.
  return position_ == end_ ? nullptr : position_->get();
}

ForwardIteratorRep_<Paraphrase_EX>* ParaphrasesInFinePOSIteratorRep_EX_Temporary::Clone() {
  return new ParaphrasesInFinePOSIteratorRep_EX_Temporary(*this);
}

Paraphrase_EX ParaphrasesInFinePOSIteratorRep_EX_Temporary::Current() {
  if (position_ == end_) throw IteratorAtEnd();
  return Paraphrase_EX(baseEntry_, (*position_)->index);
}

void ParaphrasesInFinePOSIteratorRep_EX_Temporary::Advance() {
  if (position_ != end_) ++position_;
}

bool ParaphrasesInFinePOSIteratorRep_EX_Temporary::Equals(const ForwardIteratorRep_& other) {
  auto* same = dynamic_cast<const ParaphrasesInFinePOSIteratorRep_EX_Temporary*>(&other);
  return same != nullptr && same->Record() == Record();
}

bool ParaphrasesInFinePOSIteratorRep_EX_Temporary::AtEnd() { return position_ == end_; }
