// The category of a user-dictionary entry read through its automation interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dictionary/userentries/IUDEntryGroup.h"

// The entry's source form formIndex (0 to 4) in code page 1252 (the system code page only when
// that conversion is unavailable); empty when the form is not filled. Throws a failed HRESULT as an int32_t (E_FAIL for an index the entry refuses,
// E_POINTER for a null entry).
std::string GetUDSourceInflectionA(IUDEntryGroup* entry, int32_t formIndex);

// The category (row of UDCategoryTable) of the entry's source form formIndex: reads the part of
// speech, for a verb the past participle form, the form itself, the verb, preposition and
// adjective types, and chooses the row as the choice-based LookupUDCategory does. Nothing when no
// category fits (the caller reports the entry as invalid); a read that fails throws its HRESULT
// as an int32_t, with no partial result.
[[nodiscard]] std::optional<uint32_t> LookupUDCategory(IUDEntryGroup* entry, int32_t formIndex);
