// The description of the calling thread's error information, as a client reads it after a call.
#pragma once

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"

#include <string>

// "<none>" when the thread has no error information. Reading it clears it.
inline std::u16string ThreadErrorDescription() {
  platform::ComPtr<platform::IErrorInfo> info;
  if (platform::GetErrorInfo(0, info.Receive()) != platform::S_OK) return u"<none>";
  platform::ScopedBstr text;
  info->GetDescription(text.Receive());
  return platform::BstrToString(text.Get());
}
