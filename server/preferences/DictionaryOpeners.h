// How decoding and validation open the dictionaries that preferences name. The dictionary-set
// code installs its openers here, so the preferences object does not depend on it and tests can
// put fakes in its place.
#pragma once

#include "platform/Com.h"

#include <functional>
#include <string>

class DecorePrefsCache;

struct DictionaryOpeners {
  // Opens every dictionary that the preferences object names into the cache's dictionary set,
  // reporting warnings to the error object (possibly null). Throws on failure.
  std::function<void(DecorePrefsCache& cache, platform::IUnknown* preferences,
                     platform::IDispatch* errorInterface)>
      openSet;
  // Opens the one dictionary at path (a system-code-page path) and lets it go again. Throws on
  // failure.
  std::function<void(const std::string& path, platform::IDispatch* errorInterface)> openOne;
};

// Installs the openers and returns the ones they replace. Either may be empty.
DictionaryOpeners InstallDictionaryOpeners(DictionaryOpeners openers);

// Sets the openers used where none is installed: the real dictionary opening sets them, so an
// installed opener (a test's) always takes precedence and removing it brings the real one back.
void SetDefaultDictionaryOpeners(DictionaryOpeners openers);

// Call the installed opener, else the default one; without either they throw E_NOTIMPL.
void OpenDictionarySet(DecorePrefsCache& cache, platform::IUnknown* preferences,
                       platform::IDispatch* errorInterface);
void OpenOneDictionary(const std::string& path, platform::IDispatch* errorInterface);
