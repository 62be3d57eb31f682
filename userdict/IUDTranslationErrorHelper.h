// The error helper of user-dictionary validation: each report carries a new details object
// (Details, such as MySimpleUDValidationErrorDetails) as its first argument.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/HResult.h"
#include "platform/Variant.h"
#include "server/ITranslationErrorHelper.h"
#include "server/IUDValidationErrorDetails.h"

template <class Details>
class IUDTranslationErrorHelper : public ITranslationErrorHelper {
public:
  using ITranslationErrorHelper::ITranslationErrorHelper;

  // One report through ReportError: the details object holds fieldCode, miscData and entry;
  // a null message gets the engine's text for the code. Does nothing without a sink. Throws the
  // HRESULT (as int32_t) of a failing property call or LogError.
  void ReportUDValidationError(int32_t severity, int32_t code, int32_t fieldCode,
                               const std::u16string& miscData, platform::IDispatch* entry,
                               const char16_t* message) {
    if (Empty()) return;
    const platform::ComPtr<Details> details = platform::MakeComObject<Details>();
    Check(details->put_FieldCode(fieldCode));
    {
      const platform::ScopedBstr text(miscData);
      Check(details->put_MiscData(text.Get()));
    }
    Check(details->put_WhichEntry(entry));
    platform::ScopedVariant argument;
    argument->vt = platform::VT_DISPATCH;
    argument->pdispVal = static_cast<IUDValidationErrorDetails*>(details.Get());
    argument->pdispVal->AddRef();
    ReportError(severity, code, argument.Get(), nullptr, nullptr, nullptr, message);
  }

private:
  static void Check(platform::HRESULT result) {
    if (platform::FAILED(result)) throw result;
  }
};
