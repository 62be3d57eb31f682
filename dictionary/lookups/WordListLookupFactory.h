// Makes the special-word lookup object of a capability name, for the dictionaries that answer
// those capabilities through their own lookup.
#pragma once

#include <memory>
#include <string>

#include "core/model/DictionaryInterface_.h"
#include "core/model/Entry_EX.h"
#include "dictionary/model/DictionaryRep_.h"

// A new lookup object of the capability named name over owner, or null when name is not one of
// the seven special-word names ("GrammaticalFormWordsInterface_", "LowerCaseWordsInterface_",
// "CannotBeginSentInterface_", "CannotEndSentInterface_", "CannotBeginAndEndSentInterface_",
// "CanUseUpPeriodInterface_", "SingleWordsWithPeriodsInterface_"). The caller owns it and keeps
// owner alive as long as it.
std::unique_ptr<DictionaryInterface_> MakeSpecialWordLookup(const std::string& name,
                                                            DictionaryRep_<Entry_EX>* owner);
