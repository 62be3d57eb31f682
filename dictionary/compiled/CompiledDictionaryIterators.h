// The iterator representations of the compiled dictionary: over its entry order, over the keys
// that begin with a prefix, and over an entry's fine parts of speech, a CF group and a CF base's
// paraphrases.
#pragma once

#include <cstdint>
#include <string>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"

class DictionaryRep_EX_50Compiled;

// Each holds a counted handle of the dictionary or of an entry, so the mapped file stays readable
// as long as the iterator lives. Current at the end throws IteratorAtEnd; Advance at the end and
// Retreat at the beginning stay where they are. Equals compares positions with an iterator of the
// same class and is false for any other class.

// Over the entry-order array: positions 0 to the entry count, the last standing on the array's
// closing 0 word. AtEnd is also true on a 0 word that a damaged file has inside the array.
class EntryIteratorRep_Entry_EX_50Compiled : public BidirectionalIteratorRep_<Entry_EX> {
 public:
  EntryIteratorRep_Entry_EX_50Compiled(Dictionary_EX dictionary, uint32_t position);

  BidirectionalIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  void Retreat() override;
  bool Equals(const BidirectionalIteratorRep_& other) override;
  bool AtBegin() override;
  bool AtEnd() override;

 private:
  DictionaryRep_EX_50Compiled& Owner() const;

  Dictionary_EX dictionary_;
  uint32_t position_;
};

// Over the keys from a position on while they begin with the prefix; entries are made one at a
// time as the caller advances.
class LookupByPrefixOnDemandIteratorRep_EX_50Compiled : public ForwardIteratorRep_<Entry_EX> {
 public:
  // Goes straight to the end when the key at position does not begin with the prefix.
  LookupByPrefixOnDemandIteratorRep_EX_50Compiled(Dictionary_EX dictionary, std::string prefix,
                                                  uint32_t position);

  ForwardIteratorRep_* Clone() override;
  Entry_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

 private:
  LookupByPrefixOnDemandIteratorRep_EX_50Compiled(
      const LookupByPrefixOnDemandIteratorRep_EX_50Compiled&) = default;
  DictionaryRep_EX_50Compiled& Owner() const;

  Dictionary_EX dictionary_;
  std::string prefix_;
  uint32_t position_;
  uint32_t end_;
};

// Over an array of record offsets in the file: the position is an index below a count.
template <class T>
class CompiledDictArrayBasedForwardIterator : public ForwardIteratorRep_<T> {
 public:
  void Advance() override {
    if (index_ < count_) ++index_;
  }
  // Another iterator over the same array at the same index.
  bool Equals(const ForwardIteratorRep_<T>& other) override {
    auto* same = dynamic_cast<const CompiledDictArrayBasedForwardIterator*>(&other);
    return same != nullptr && same->array_ == array_ && same->index_ == index_;
  }
  bool AtEnd() override { return index_ == count_; }

 protected:
  CompiledDictArrayBasedForwardIterator(const CompiledDictionaryImage& image, uint32_t array,
                                        uint32_t count)
      : image_(&image), array_(array), count_(count) {}

  const CompiledDictionaryImage* image_;
  uint32_t array_;
  uint32_t index_ = 0;
  uint32_t count_;
};

// An entry's fine parts of speech, each carrying the entry.
class FinePOSesInEntryIteratorRep_EX_50Compiled
    : public CompiledDictArrayBasedForwardIterator<FinePOS_EX> {
 public:
  FinePOSesInEntryIteratorRep_EX_50Compiled(Entry_EX entry, const CompiledDictionaryImage& image,
                                            const CompiledEntryRecord& record);

  ForwardIteratorRep_* Clone() override;
  FinePOS_EX Current() override;

 private:
  Entry_EX entry_;
  CompiledEntryRecord record_;
};

// A CF base's paraphrases, each carrying the entry through which they were asked for.
class ParaphrasesInFinePOSIteratorRep_EX_50Compiled
    : public CompiledDictArrayBasedForwardIterator<Paraphrase_EX> {
 public:
  ParaphrasesInFinePOSIteratorRep_EX_50Compiled(Entry_EX entry,
                                                const CompiledDictionaryImage& image,
                                                const CompiledFinePOSRecord& base);

  ForwardIteratorRep_* Clone() override;
  Paraphrase_EX Current() override;

 private:
  Entry_EX entry_;
  CompiledFinePOSRecord base_;
};

// A CF group from its base through the next-member links; each element carries a new entry for
// the entry record that holds it. A chain that loops throws CorruptDictionary.
class CFIteratorRep_EX_50Compiled : public ForwardIteratorRep_<FinePOS_EX> {
 public:
  // Starts at the CF base of member.
  CFIteratorRep_EX_50Compiled(Dictionary_EX dictionary, const CompiledFinePOSRecord& member);

  ForwardIteratorRep_* Clone() override;
  FinePOS_EX Current() override;
  void Advance() override;
  bool Equals(const ForwardIteratorRep_& other) override;
  bool AtEnd() override;

 private:
  CFIteratorRep_EX_50Compiled(const CFIteratorRep_EX_50Compiled&) = default;
  DictionaryRep_EX_50Compiled& Owner() const;

  Dictionary_EX dictionary_;
  CompiledCFChainCursor chain_;
};
