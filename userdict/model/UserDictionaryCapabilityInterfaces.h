// The capabilities that only user dictionaries hand out: walking the entries in their order by
// position, and reaching the file object and the entry records behind views.
#pragma once

#include <cstdint>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/Dictionary.h"
#include "core/model/DictionaryInterface_.h"
#include "core/model/Paraphrase_EX.h"
#include "platform/ComPtr.h"

// "InOrderDictionaryIteratorInterface": one element per entry, in the dictionary's order.
template <class E>
class Dictionary<E>::InOrderDictionaryIteratorInterface_ : public DictionaryInterface_ {
public:
  virtual BidirectionalIterator<E> Begin() = 0;
  virtual BidirectionalIterator<E> End() = 0;
  // At the entry that equals entry, or End.
  virtual BidirectionalIterator<E> Find(E entry) = 0;
  virtual uint32_t EntryCount() = 0;
  // At the index-th entry; index EntryCount is End, a larger one is refused.
  virtual BidirectionalIterator<E> At(uint32_t index) = 0;
  // The place of an iterator that this capability handed out.
  virtual uint32_t IndexOf(BidirectionalIterator<E> iterator) = 0;
};

// "UDBrowsingAndEditingInterface".
class UDBrowsingAndEditingInterface_ : public virtual DictionaryInterface_ {
public:
  // The entry record behind a paraphrase of one of the dictionary's views, as an automation
  // object answering IUDEntryGroup.
  virtual platform::ComPtr<platform::IDispatch> EntryGroupOf(Paraphrase_EX paraphrase) = 0;
  // The file object; null when it has no automation side.
  virtual platform::ComPtr<platform::IDispatch> GetFile() = 0;
};
