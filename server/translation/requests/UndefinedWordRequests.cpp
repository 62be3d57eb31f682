/*
 * Searches the client's text for the first unknown word under the core lock, and copies offset and
 * length out only on success.
 */
#include "server/translation/requests/UndefinedWordRequests.h"

#include <memory>

#include "core/records/DecorePrefs.h"
#include "platform/CriticalSection.h"
#include "platform/HResult.h"
#include "server/TranslationCoreLock.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/requests/MyStreamSrc.h"
#include "server/translation/requests/RequestPreferences.h"
#include "translator/sidechains/UndefinedWordDetector.h"

using namespace platform;

namespace UndefinedWordRequests {

HRESULT GetNextUndefinedWord(EngineRequestContext& engine, IUnknown* translationSrc,
                             uint32_t* wordOffset, uint32_t* wordLen, IUnknown* errorInterface) {
  if (translationSrc == nullptr || wordOffset == nullptr || wordLen == nullptr) {
    return E_INVALIDARG;
  }
  uint32_t offset = 0;
  uint32_t length = 0;
  const HRESULT result = RunForResult([&] {
    // The opened preferences are released at the end of this statement; the search works on the
    // copy.
    DecorePrefs prefs = OpenRequestPreferences(engine, errorInterface)->CopyDecorePrefs();
    // Offsets count the client's characters, so line ends are read as they come.
    MyStreamSrc source(QueryTranslationSource(translationSrc).Get());
    // Declared after source, so the lock is released before the stream's reference to the client's
    // object.
    const CriticalSectionHolder hold(TranslationCoreLock());
    if (!FindNextUndefinedWord(&source, prefs, &offset, &length)) {
      // Whatever the search left in them, no word found means 0 and 0, and the request still
      // succeeds.
      offset = 0;
      length = 0;
    }
  });
  if (SUCCEEDED(result)) {
    *wordOffset = offset;
    *wordLen = length;
  }
  return result;
}

// The arguments are not looked at, so null ones also give S_OK.
HRESULT GuessPossibleMisspellings(EngineRequestContext&, BSTR, VARIANT*) { return S_OK; }

}  // namespace UndefinedWordRequests
