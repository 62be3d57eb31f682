// The capability interfaces that belong to a dictionary kind as a whole: general information,
// in-order iteration and locking.
#pragma once

#include <cstdint>

#include "core/DictionaryInterface_.h"

// E is the entry handle of the dictionary kind (Entry_EX). InOrderDictionaryIteratorInterface_ is
// only declared here; the user dictionaries define it, outside this class, as
//   template <class E> class Dictionary<E>::InOrderDictionaryIteratorInterface_ ...
template <class E>
class Dictionary {
public:
  class MiscelaneousDictionaryInfoInterface_;
  class InOrderDictionaryIteratorInterface_;
  class LockingInterface_;
};

template <class E>
class Dictionary<E>::MiscelaneousDictionaryInfoInterface_ : public DictionaryInterface_ {
public:
  virtual uint32_t NumberOfEntries() = 0;
  // The file's length in bytes.
  virtual uint32_t FileSize() = 0;
  virtual bool Modifiable() = 0;
};

// No dictionary hands this capability out, so a translation run never locks a dictionary; the
// class exists so that asking for it is typed like every other request.
template <class E>
class Dictionary<E>::LockingInterface_ : public DictionaryInterface_ {};
