// The value handle of one fine part of speech of an entry.
#pragma once

#include <cstdint>

#include "core/model/Entry_EX.h"
#include "core/handles/IndexedRepHandle.h"

// Holds the entry representation that holds the record and an index that only that
// representation interprets; it keeps the entry alive but not the record.
class FinePOS_EX : public IndexedRepHandle<EntryRep_EX> {
public:
  using IndexedRepHandle::IndexedRepHandle;

  // Wraps an entry handle; the entry's count ends one above where it was before the argument.
  FinePOS_EX(Entry_EX entry, uint32_t index) : IndexedRepHandle(entry, index) {}
};
