// Reports one failure or warning to a client's error sink and to the calling thread's error
// information.
#pragma once

#include "server/ITranslationError.h"
#include "server/SimpleComHelper.h"

#include "platform/Variant.h"

#include <cstdint>

class ITranslationErrorHelper : public SimpleComHelper<ITranslationError> {
public:
  // errorObject may be null, or an object without ITranslationError; reports then do nothing.
  explicit ITranslationErrorHelper(platform::IUnknown* errorObject);
  virtual ~ITranslationErrorHelper();

  // Whether ReportError composes the engine's message when the caller gives none.
  virtual bool WantsMessageText();
  // Whether ReportError also sets the calling thread's error information.
  virtual bool WantsErrorInfo();

  // One report: severity and code, up to four arguments (a null one is empty) and the summary
  // (null: the engine's message for the code, when WantsMessageText). The sink receives copies
  // of the arguments. Throws the HRESULT (as int32_t) of a failing LogError, or of a details
  // object whose properties cannot be read while the message is composed; then no error
  // information is set.
  void ReportError(int32_t severity, int32_t code, const platform::VARIANT* arg1,
                   const platform::VARIANT* arg2, const platform::VARIANT* arg3,
                   const platform::VARIANT* arg4, const char16_t* message);
};
