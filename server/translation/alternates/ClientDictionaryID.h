// The dictionary ID a client knows a dictionary by: the position of its locator among the
// numbered dictionary preferences.
#pragma once

#include <cstdint>

#include "platform/Com.h"

// The ID given when a dictionary number cannot be traced to a locator.
inline constexpr uint32_t kUnknownDictionaryID = 99999;

// The number is looked up among the dictionaries the preferences opened (their decoding is
// built on first use, and its failures are thrown); the name registered beside it is then
// looked up among the canonical names of the preferences' locators. kUnknownDictionaryID when
// either search fails.
uint32_t ClientDictionaryID(platform::IDispatch* preferences, uint16_t dictionaryNumber);
