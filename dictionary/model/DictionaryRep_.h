// The abstract dictionary representation: the operations every dictionary of the engine answers
// behind the Dictionary_EX handle.
#pragma once

#include <cstdint>
#include <string>

#include "core/handles/BidirectionalIterator.h"
#include "core/handles/DESharedRep.h"
#include "core/model/DictionaryInterface_.h"
#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/model/FeatureMask.h"

// E is the entry handle (Entry_EX). The operations are declared in their fixed slot order, which
// every representation keeps. None reports failure by a return value: a lookup that finds nothing
// gives an empty iterator, an unknown capability gives null, and an operation a representation
// does not offer throws NotSupportedOnDictionary (NotSupportedOnReadOnlyDictionary for a write to
// a read-only dictionary).
template <class E>
class DictionaryRep_ : public DESharedRep {
 public:
  ~DictionaryRep_() override = default;

  // The dictionary number: system, technical, user or temporary range.
  virtual uint16_t GetDictionaryNumber() = 0;
  virtual void SetDictionaryNumber(uint16_t number) = 0;

  // The features the dictionary's subject area stands for.
  virtual CategoryMask GetCategoryMask() = 0;
  virtual void SetCategoryMask(const CategoryMask& mask) = 0;

  // Every entry whose headword equals the first length characters of text (letters A-Z compared
  // without case in the compiled and temporary dictionaries), in the dictionary's order, none
  // twice. The result is a snapshot. The callback may be null; the dictionary calls it when a
  // longer headword beginning with the text may exist (it may call it more often). Callers go
  // through Dictionary_EX, which never passes more than 255 characters.
  virtual ForwardIterator<E> Lookup(const char* text, uint32_t length,
                                    MaybeAnyLongerCallback* callback) = 0;

  // Every entry whose headword begins with prefix; a snapshot.
  virtual ForwardIterator<E> LookupByPrefix(const std::string& prefix) = 0;

  // The capability of that exact name, owned by the dictionary, or null.
  virtual DictionaryInterface_* GetInterface(const std::string& name) = 0;

  // True when AddEntry, RemoveEntry and the entry setters are accepted.
  virtual bool IsEditable() = 0;

  // Iterators over the live order of all entries.
  virtual BidirectionalIterator<E> BeginEntries() = 0;
  virtual BidirectionalIterator<E> EndEntries() = 0;

  // At the first entry, in the dictionary's order, for which entry's Equals is true; EndEntries
  // when none is.
  virtual BidirectionalIterator<E> FindEntry(E entry) = 0;

  // A new entry with that headword and no fine parts of speech.
  virtual E AddEntry(const std::string& headword) = 0;

  // Removes the first entry for which entry's Equals is true; nothing when none is.
  virtual void RemoveEntry(E entry) = 0;
};

extern template class DictionaryRep_<Entry_EX>;
