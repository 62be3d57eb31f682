// Decoding a preferences object's tags into the record that translation jobs run from.
#pragma once

#include "core/records/DecorePrefs.h"
#include "platform/Com.h"
#include "server/preferences/DecorePrefsCache.h"

// Fills out from the preferences object, starting from the record's defaults, and returns it.
// When the cache's dictionaries are not opened yet, opens them first (OpenDictionarySet) with
// the error object and marks them opened; a failure there leaves the mark clear and is thrown on.
// Every tag is read so that a tag that cannot be read counts as absent: keyword fields keep their
// value, flags become false.
DecorePrefs& DecodeOptions(DecorePrefsCache& cache, DecorePrefs& out,
                           platform::IUnknown* preferences, platform::IDispatch* errorInterface);
