// The value handle of a dictionary entry.
#pragma once

#include <string>

#include "core/model/DictionaryModelFwd.h"
#include "core/handles/SharedRepHandle.h"

// Every entry representation derives from EntryRep_EX. The operations below forward to the
// representation; they are defined with the representation classes, in the dictionary library,
// and only code that includes those may call them.
//
// An entry does not keep its dictionary alive (a compiled dictionary's entries borrow it, so that
// a lookup hit counts nothing shared): whoever keeps entries, or FinePOS_EX and Paraphrase_EX
// handles of them, beyond the Dictionary_EX handle it looked them up through keeps a
// Dictionary_EX of their dictionary (GetDictionary) for as long as it keeps them.
class Entry_EX : public SharedRepHandle<EntryRep_EX> {
public:
  using SharedRepHandle::SharedRepHandle;

  // The dictionary that holds the entry (a new handle).
  Dictionary_EX GetDictionary() const;

  // The headword; at most 255 characters when the representation keeps no text it can point to.
  std::string GetHeadword() const;
};
