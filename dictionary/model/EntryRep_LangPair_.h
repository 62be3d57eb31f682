// The abstract entry representation: what every entry of every dictionary answers about itself.
#pragma once

#include <cstdint>

#include "core/handles/DESharedRep.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"

// E is the entry handle (Entry_EX). Operations in their fixed slot order.
template <class E>
class EntryRep_LangPair_ : public DESharedRep {
 public:
  ~EntryRep_LangPair_() override = default;

  // A new handle to the dictionary that holds the entry. An entry can outlive its dictionary when
  // someone keeps a handle to it; asking it then throws DictionaryDestroyed.
  virtual Dictionary_EX GetDictionary() = 0;

  virtual uint32_t GetHeadwordLength() = 0;

  // Copies at most size characters and fills the rest of size with 0; the copy is not terminated
  // when the headword has size characters or more.
  virtual void CopyHeadword(char* buffer, uint32_t size) = 0;

  // The headword, terminated by 0 and valid as long as the entry; null when the representation
  // keeps no such text (then callers use CopyHeadword).
  virtual const char* GetHeadword() = 0;

  // True when other is this same entry of the same dictionary; false for another class.
  virtual bool Equals(const EntryRep_LangPair_* other) = 0;
};

extern template class EntryRep_LangPair_<Entry_EX>;
