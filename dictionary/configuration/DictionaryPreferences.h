// The numbered preference values ("Dictionary_0", "Dictionary_1", ...) that list the
// dictionaries of a configuration.
#pragma once

#include "core/preferences/PreferencesHolder.h"

#include <string>
#include <vector>

// The values of prefix + "0", prefix + "1", ... in order, up to the first one that is missing
// or empty. Empty when the holder has no object or neither preferences interface. A failing read
// other than a missing value is thrown as an int32_t HRESULT, not taken for the end of the list.
std::vector<std::u16string> ReadNumberedPreferences(const PreferencesHolder& holder,
                                                    const std::u16string& prefix);

// ReadNumberedPreferences with the prefix "Dictionary_".
std::vector<std::u16string> ReadDictionaryPreferences(const PreferencesHolder& holder);

// The dictionary locators of a preferences object (null gives none), in the system code page,
// in preference order. Throws as ReadNumberedPreferences does.
std::vector<std::string> GetDictionaryLocators(platform::IUnknown* preferencesObject);
