// Reading any entry group back into a user-dictionary record, as the file stores it.
#pragma once

#include "dictionary/userentries/IUDEntryGroup.h"
#include "userdict/UDEntryInOSS_EX.h"

// Every field read through the entry's getters. Learning words are stored as fixed-point weights
// (flags 0xB): a use count of 1 becomes 5, one of 100 or more 453. The status fields are clear.
// A failing getter is thrown as its HRESULT (int32_t).
UDEntryInOSS_EX RecordFromEntryGroup(IUDEntryGroup* entry);
