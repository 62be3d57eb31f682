// What a preferences object keeps for the jobs that run from it: its dictionary set, opened
// once, and its decoded settings, both as they were when the cache was built.
#pragma once

#include "core/records/DecorePrefs.h"
#include "server/PreferencesDictionarySet.h"

#include <string>

// A value: copying it copies the dictionary handles (each copy holds its dictionaries open),
// destroying it releases them.
class DecorePrefsCache {
public:
  PreferencesDictionarySet dictionarySet;
  bool html = false;
  bool sgml = false;
  std::u16string htmlBaseURL;  // "HTMLBaseURL" when html is set, else empty
  std::u16string htmlCharset;  // "HTMLCharset" when html is set, else empty
  DecorePrefs decorePrefs;
  std::u16string sgmlDocType;  // "SGMLPublicDocTypeID"
};
