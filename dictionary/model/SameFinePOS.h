// Whether two fine-part-of-speech handles name the same record.
#pragma once

#include "core/model/FinePOS_EX.h"
#include "dictionary/model/EntryRep_EX.h"

// True when a's entry Equals b's entry and the two indexes are equal. Only meaningful for
// handles a representation made: indexes are compared, never interpreted.
inline bool SameFinePOS(const FinePOS_EX& a, const FinePOS_EX& b) {
  return a.GetRep()->Equals(b.GetRep()) && a.GetIndex() == b.GetIndex();
}
