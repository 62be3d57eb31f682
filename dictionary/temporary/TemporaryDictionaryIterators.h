// The iterator representations of the temporary dictionary: over its entries, an entry's fine
// parts of speech, a CF group and a CF base's paraphrases.
#pragma once

#include <list>
#include <memory>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"

// All of them walk live lists: the lists must not change while an iterator is in use, except
// that entries other than the current one may be added to or removed from the dictionary. Each
// holds a handle that keeps the list's owner alive, so an iterator kept longer than every other
// handle still reads valid memory. Current at the end throws IteratorAtEnd; Advance at the end
// and Retreat at the beginning stay where they are.

class EntryIteratorRep_Entry_EX_Temporary : public BidirectionalIteratorRep_<Entry_EX> {
 public:
  EntryIteratorRep_Entry_EX_Temporary(
      Dictionary_EX dictionary, DictionaryRep_EX_Temporary::EntrySet::const_iterator position);

  BidirectionalIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  void Retreat() override;
  bool Equals(const BidirectionalIteratorRep_& other) override;
  bool AtBegin() override;
  bool AtEnd() override;

 private:
  const DictionaryRep_EX_Temporary::EntrySet& Entries() const;

  Dictionary_EX dictionary_;
  DictionaryRep_EX_Temporary::EntrySet::const_iterator position_;
};

class FinePOSesInEntryIteratorRep_EX_Temporary : public ForwardIteratorRep_<FinePOS_EX> {
 public:
  using RecordList = std::list<std::unique_ptr<EntryRep_EX_Temporary::FinePOSRecord>>;

  FinePOSesInEntryIteratorRep_EX_Temporary(Entry_EX entry, const RecordList& records);

  ForwardIteratorRep_* Clone() override;
  FinePOS_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

 private:
  const EntryRep_EX_Temporary::FinePOSRecord* Record() const;

  Entry_EX entry_;
  RecordList::const_iterator position_;
  RecordList::const_iterator end_;
};

// Starts at a CF base and follows the next-member links; each element carries the entry that
// holds its record.
class CFIteratorRep_EX_Temporary : public ForwardIteratorRep_<FinePOS_EX> {
 public:
  CFIteratorRep_EX_Temporary(Entry_EX keepAlive, EntryRep_EX_Temporary::FinePOSRecord* base);

  ForwardIteratorRep_* Clone() override;
  FinePOS_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

 private:
  Entry_EX keepAlive_;
  EntryRep_EX_Temporary::FinePOSRecord* record_;
};

// Over a CF base's paraphrases; each element carries the entry that holds the base.
class ParaphrasesInFinePOSIteratorRep_EX_Temporary : public ForwardIteratorRep_<Paraphrase_EX> {
 public:
  using RecordList = std::list<std::unique_ptr<EntryRep_EX_Temporary::ParaphraseRecord>>;

  ParaphrasesInFinePOSIteratorRep_EX_Temporary(Entry_EX baseEntry, const RecordList& records);

  ForwardIteratorRep_* Clone() override;
  Paraphrase_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

 private:
  const EntryRep_EX_Temporary::ParaphraseRecord* Record() const;

  Entry_EX baseEntry_;
  RecordList::const_iterator position_;
  RecordList::const_iterator end_;
};
