// The result ladder: the HRESULT a COM method of the engine returns for the exception that ends
// it.
#pragma once

#include <type_traits>

#include "platform/HResult.h"

enum class ResultLadder {
  // UserCanceledException: E_ABORT; std::bad_alloc: E_OUTOFMEMORY; an HRESULT thrown as int32_t:
  // itself, except that E_ERROR_ALREADY_REPORTED (and a thrown value that is not a failure)
  // becomes E_FAIL; anything else: E_FAIL.
  Standard,
  // Every exception: E_FAIL (preferences validation).
  Validate,
  // Every exception: E_ERROR_ALREADY_REPORTED (the cached-preferences accessor, whose own
  // report ladder has reported it).
  CachedPreferences,
};

// Call only inside a catch handler.
platform::HRESULT ResultFromCurrentException(ResultLadder ladder = ResultLadder::Standard);

// Runs body (returning an HRESULT, or nothing for S_OK); an exception that leaves it becomes the
// ladder's HRESULT.
template <class Body>
platform::HRESULT RunForResult(Body&& body, ResultLadder ladder = ResultLadder::Standard) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
      body();
      return platform::S_OK;
    } else {
      return body();
    }
  } catch (...) {
    return ResultFromCurrentException(ladder);
  }
}
