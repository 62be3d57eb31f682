// General information about a compiled dictionary: its number of entries and its file size.
#pragma once

#include <cstdint>

#include "core/model/Dictionary.h"
#include "core/model/Entry_EX.h"

// Holds the two numbers as the dictionary found them when it was opened; a compiled dictionary
// can never be changed.
class Dictionary_EX_50CompiledMiscDictInfoIface
    : public Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_ {
 public:
  Dictionary_EX_50CompiledMiscDictInfoIface(uint32_t numberOfEntries, uint32_t fileSize);
  ~Dictionary_EX_50CompiledMiscDictInfoIface() override;

  uint32_t NumberOfEntries() override;
  uint32_t FileSize() override;
  bool Modifiable() override;

 private:
  uint32_t numberOfEntries_;
  uint32_t fileSize_;
};
