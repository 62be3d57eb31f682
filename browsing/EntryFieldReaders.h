// Reading and writing an editable entry's properties through its COM interface: typed accessors
// that turn BSTRs and string-array VARIANTs into engine strings and raise failing HRESULTs, and
// the two readers that collect an entry's inflections and semantic slots by the schema's names.
#pragma once

#include "platform/Com.h"
#include "server/IDictionaryLookupResultEntry.h"

#include <map>
#include <string>
#include <vector>

using UDEntryTextGetter = platform::HRESULT (IDictionaryLookupResultEntry_UDEntry::*)(
    platform::BSTR*);
using UDEntryNamedTextGetter = platform::HRESULT (IDictionaryLookupResultEntry_UDEntry::*)(
    platform::BSTR, platform::BSTR*);
using UDEntryTextSetter = platform::HRESULT (IDictionaryLookupResultEntry_UDEntry::*)(
    platform::BSTR);
using UDEntryNamedTextSetter = platform::HRESULT (IDictionaryLookupResultEntry_UDEntry::*)(
    platform::BSTR, platform::BSTR);

// Each throws the failing HRESULT of the property (int32_t), and E_NOINTERFACE for a null entry.
// A null BSTR reads as the empty string.
std::u16string GetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryTextGetter get);
std::u16string GetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry,
                              UDEntryNamedTextGetter get, const std::u16string& name);
void SetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryTextSetter set,
                    const std::u16string& value);
void SetUDEntryText(IDictionaryLookupResultEntry_UDEntry* entry, UDEntryNamedTextSetter set,
                    const std::u16string& name, const std::u16string& value);
std::vector<std::u16string> GetUDEntrySemanticSlot(IDictionaryLookupResultEntry_UDEntry* entry,
                                                   const std::u16string& slotName);
void SetUDEntrySemanticSlot(IDictionaryLookupResultEntry_UDEntry* entry,
                            const std::u16string& slotName,
                            const std::vector<std::u16string>& atoms);
bool GetUDEntryPreferredPOS(IDictionaryLookupResultEntry_UDEntry* entry);
void SetUDEntryPreferredPOS(IDictionaryLookupResultEntry_UDEntry* entry, bool preferred);

enum class InflectionSide { Source, Translation };

// Name to text for every inflection name of the side's part of speech, in the table's names only;
// a text that cannot be read is empty. Throws E_NOINTERFACE (int32_t) for an entry that is not
// editable, and what reading its part of speech throws.
std::map<std::u16string, std::u16string> ReadInflectionMap(InflectionSide side,
                                                           platform::IDispatch* entry);

// Slot name to atoms for every slot of the entry's source part of speech; a slot that cannot be
// read is empty. Throws as ReadInflectionMap does.
std::map<std::u16string, std::vector<std::u16string>> ReadSemanticSlotMap(
    platform::IDispatch* entry);
