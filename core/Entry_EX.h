// The value handle of a dictionary entry.
#pragma once

#include <string>

#include "core/DictionaryModelFwd.h"
#include "core/SharedRepHandle.h"

// Every entry representation derives from EntryRep_EX. The operations below forward to the
// representation; they are defined with the representation classes, in the dictionary library,
// and only code that includes those may call them.
class Entry_EX : public SharedRepHandle<EntryRep_EX> {
public:
  using SharedRepHandle::SharedRepHandle;

  // The dictionary that holds the entry (a new handle).
  Dictionary_EX GetDictionary() const;

  // The headword; at most 255 characters when the representation keeps no text it can point to.
  std::string GetHeadword() const;
};
