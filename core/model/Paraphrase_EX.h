// The value handle of one paraphrase (one Spanish translation of a fine part of speech).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/IndexedRepHandle.h"

// Holds the entry representation that holds the record and an index that only that
// representation interprets. The operations forward to the entry representation with the index;
// they are defined with the representation classes, in the dictionary library.
class Paraphrase_EX : public IndexedRepHandle<EntryRep_EX> {
public:
  using IndexedRepHandle::IndexedRepHandle;

  Paraphrase_EX(Entry_EX entry, uint32_t index) : IndexedRepHandle(entry, index) {}

  // The fine part of speech (a CF base) that holds the paraphrase.
  FinePOS_EX GetFinePOS() const;

  // The dialect-dependent texts, chosen by the dictionary's user value.
  std::string GetTranslationInflection(uint32_t key) const;
  std::string GetTransferPattern() const;
  std::string GetTranslationCode() const;

  // The dialect codes of all the paraphrase's renderings, in their order.
  std::vector<uint32_t> GetTranslationDialects() const;
};
