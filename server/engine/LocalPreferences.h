// Access to the decoded preferences and open dictionaries of a client's preferences object, for
// the length of one operation.
#pragma once

#include "core/records/DecorePrefs.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "server/preferences/DecorePrefsCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TranslationPreferences;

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

// A preferences object of this process is used in place, so every accessor over it shares the
// object's cache (decoded and opened once per change of the object); any other object is first
// copied into a new local one. Each accessor starts by fetching the cache: a failure to build it
// is reported once to the error object (may be null) and thrown as E_ERROR_ALREADY_REPORTED.
// Every result is a copy or holds its own reference, so a change of the object never takes away
// what a caller holds.
class LocalPreferences {
public:
  // Throws a failing HRESULT (int32_t) of copying a foreign object's pairs, E_NOINTERFACE when
  // the object has no preferences interface.
  LocalPreferences(platform::IDispatch* preferences, platform::IUnknown* errorInterface,
                   bool allowNoSystemDictionary);
  ~LocalPreferences();
  LocalPreferences(const LocalPreferences&) = delete;
  LocalPreferences& operator=(const LocalPreferences&) = delete;

  std::shared_ptr<const DecorePrefsCache> GetCachedDecorePrefs();

  LocalDictionarySet GetDictionary();
  // A copy whose dictionary list holds the opened dictionaries in the order the preferences name
  // them; each copy holds its own references.
  DecorePrefs CopyDecorePrefs();
  bool IsHTML();
  bool IsSGML();
  // "HTMLBaseURL" of an HTML job, else empty.
  std::u16string HTMLBaseURL();
  // "HTMLCharset" of an HTML job, else empty.
  std::u16string HTMLCharset();
  // "file:///" and the scheme file that the SGML catalog gives for the job's document type, or
  // empty when the catalog has no entry for it.
  std::string SGMLSchemeURL();
  // False for HTML and SGML jobs; otherwise "HandleInputEMailPrefixes", true when absent or empty.
  bool HandleInputEMailPrefixes();

  // The object the accessor works on: the caller's own, or the local copy of a foreign one.
  platform::IDispatch* Preferences() const;

private:
  platform::ComPtr<TranslationPreferences> preferences_;
  platform::ComPtr<platform::IDispatch> errorInterface_;
  bool allowNoSystemDictionary_;
};
