// The key under which a lookup remembers the hits it has delivered, so an entry reached twice
// (through two of its forms, say) is delivered once.
#pragma once

#include "platform/Com.h"
#include "platform/ComPtr.h"

#include <cstdint>
#include <string>

// Hits of compiled dictionaries are told apart by the paraphrase's identifier, hits of user
// dictionaries (numbers 10000 to 30000) by the content of a stand-alone copy of their record.
struct LookupResultKey {
  int32_t entryIdentifier = 0;
  platform::ComPtr<platform::IDispatch> userEntry;  // null outside user dictionaries
  uint16_t dictionaryNumber = 0;
};

bool IsUserDictionaryNumber(uint16_t number);

// The set's strict weak order: dictionary number, then content (user dictionaries) or identifier.
// Throws what UDEntryLess throws.
bool LookupResultKeyLess(const LookupResultKey& a, const LookupResultKey& b);

struct LookupResultKeyOrder {
  bool operator()(const LookupResultKey& a, const LookupResultKey& b) const {
    return LookupResultKeyLess(a, b);
  }
};

// Whether entry a orders before entry b, both answering IDictionaryLookupResultEntry_UDEntry,
// property by property. Failed inflection reads count as empty texts; any other failed read is
// thrown (int32_t), E_NOINTERFACE for an entry that is not editable.
bool UDEntryLess(platform::IDispatch* a, platform::IDispatch* b);

// False when x equals y; otherwise sets less to (x orders before y) and answers true. Strings
// order by unsigned 16-bit code units, a proper prefix first.
bool DecideByText(const std::u16string& x, const std::u16string& y, bool& less);
