// The abstract representation of the dictionaries that hold entries themselves (compiled, user,
// temporary), with the user value that chooses regional renderings.
#pragma once

#include <cstdint>

#include "core/model/Entry_EX.h"
#include "dictionary/model/DictionaryRep_.h"

// Composite and rewriting dictionaries derive from DictionaryRep_<Entry_EX> only, so
// Dictionary_EX::SetUserValue on them fails with std::bad_cast.
class DictionaryRep_EX : public DictionaryRep_<Entry_EX> {
 public:
  ~DictionaryRep_EX() override;

  // The dialect code (0 common, 1 latin, 2 spain, 3 mexico, 4 peru, 5 argentina) whose renderings
  // the dialect-dependent paraphrase operations of this dictionary's entries use; 0 at first.
  virtual void SetUserValue(uint32_t value) = 0;
  virtual uint32_t GetUserValue() = 0;
};
