// Turning an editable entry object into a user-dictionary record, with the few checks the
// conversion makes itself (part of speech, verb and adjective subtype, noun gender).
#pragma once

#include "platform/Com.h"
#include "userdict/UDEntryInOSS_EX.h"

// The record of the entry; an object that is not an editable entry gives the empty record. A
// failure is thrown as its HRESULT (int32_t): E_INVALIDARG for an unknown part of speech, a noun
// without translation gender, an unknown verb or adjective subtype (the last three reported to
// errorSink first, when it answers ITranslationError); E_NOINTERFACE for a verb or adjective
// without the Spanish extension; the failure of any property read.
UDEntryInOSS_EX RecordFromUDEntry(platform::IDispatch* entry, platform::IDispatch* errorSink);
