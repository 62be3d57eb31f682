// Filling an editable entry from a user-dictionary record: the record's codes turned into the
// browsing vocabulary of parts of speech, inflection names and sub-parts of speech.
#pragma once

#include "dictionary/userentries/IUDEntryGroup.h"
#include "platform/Com.h"
#include "server/IDictionaryLookupResultEntry.h"

#include <string>

// Writes the destination's properties from the record through the destination's setters. Throws
// (int32_t) E_INVALIDARG for a destination without IDictionaryLookupResultEntry_UDEntry, a null
// record or a part-of-speech code outside 1 to 7 (nothing written then), and the HRESULT of any
// failing read or write (the writes made so far stay).
void CopyUDRecordToEntry(platform::IUnknown* destination, IUDEntryGroup* record);

// The entry's SourcePartOfSpeech. Throws E_NOINTERFACE (int32_t) for a null entry and the
// HRESULT of a failing read.
std::u16string ReadEntrySourcePOS(IDictionaryLookupResultEntry_UDEntry* entry);
