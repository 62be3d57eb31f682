// The report ladder: what a public operation tells its client's error object about the exception
// that ends it, before the exception goes on.
#pragma once

#include <utility>

#include "platform/Com.h"

// Call only inside a catch handler. Reports the exception being handled to errorObject (which
// may be null, or lack ITranslationError: then nothing is reported):
//   UserCanceledException                          severity 2, code 7
//   HRESULT thrown as int32_t                      severity 3, code 13, arg1 VT_ERROR
//     (E_ERROR_ALREADY_REPORTED: no report)
//   CorruptDictionary                              severity 3, code 6, arg1 the file name
//   MultiStreamFile::FileNotFoundException         severity 3, code 1, arg1 the file name
//   any other FileException                        severity 3, code 2, arg1 the file name
//   NoSystemDictionarySpecified                    severity 3, code 11
//   TooManySystemDictionariesSpecified             severity 3, code 12
//   MoreThanOneTDWithSameIDSpecified               severity 3, code 18
//   UseLearningButNoLearningDirectorySpecified     severity 3, code 17
//   LearningDirectoryNotFullPath                   severity 3, code 26, arg1 the directory
//   std::bad_alloc                                 severity 3, code 15
//   anything else                                  severity 3, code 9999
// The message is the engine's text for the code. Anything thrown while reporting (a failing
// LogError among it) is swallowed, so the caller's rethrow carries the original exception.
void ReportCurrentException(platform::IUnknown* errorObject);

// Runs body; an exception that leaves it is reported, then rethrown unchanged.
template <class Body>
decltype(auto) RunReported(platform::IUnknown* errorObject, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportCurrentException(errorObject);
    throw;
  }
}
