// Access to the decoded preferences and open dictionaries of a client's preferences object, for
// the length of one operation.
#pragma once

#include "core/DecorePrefs.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "server/PreferencesDictionarySet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The names under which the preferences list their dictionaries (narrow, system code page) and,
// in the same order, the numbers the dictionaries were given when they were opened. A number is
// recorded once.
struct DictionaryListRecord {
  std::vector<std::string> names;
  std::vector<uint16_t> numbers;
};

// The dictionary set of the decoded preferences.
struct LocalDictionarySet {
  DictionaryListRecord record;
};

// Decodes the preferences object's dictionaries on the first accessor call and keeps them for
// the accessor's life; a failure is thrown from that call (and again from the next one, which
// tries anew). The error object (may be null) hears warnings of the opening.
class LocalPreferences {
public:
  LocalPreferences(platform::IDispatch* preferences, platform::IUnknown* errorInterface,
                   bool allowNoSystemDictionary);

  LocalDictionarySet GetDictionary();
  // A copy whose dictionary list holds the opened dictionaries in the order the preferences name
  // them; each copy holds its own references.
  DecorePrefs CopyDecorePrefs();

  platform::IDispatch* Preferences() const { return preferences_.Get(); }

private:
  const PreferencesDictionarySet& Decoded();

  platform::ComPtr<platform::IDispatch> preferences_;
  platform::ComPtr<platform::IDispatch> errorInterface_;
  bool allowNoSystemDictionary_;
  std::unique_ptr<PreferencesDictionarySet> decoded_;
};
