// The HRESULT of each exception class.
#include "server/engine/ResultLadder.h"

#include <exception>
#include <new>

#include "core/pipeline/UserCanceledException.h"
#include "server/EngineHResults.h"

using namespace platform;

HRESULT ResultFromCurrentException(ResultLadder ladder) {
  switch (ladder) {
    case ResultLadder::Validate:
      return E_FAIL;
    case ResultLadder::CachedPreferences:
      return E_ERROR_ALREADY_REPORTED;
    case ResultLadder::Standard:
      break;
  }
  if (!std::current_exception()) return E_FAIL;
  try {
    throw;
  } catch (const UserCanceledException&) {
    return E_ABORT;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (int32_t thrown) {
    // A method that failed must not answer success, whatever value was thrown.
    if (thrown == E_ERROR_ALREADY_REPORTED || !FAILED(thrown)) return E_FAIL;
    return thrown;
  } catch (...) {
    return E_FAIL;
  }
}
