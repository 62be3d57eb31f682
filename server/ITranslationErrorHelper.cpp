// The one path by which the engine tells a client of a failure.
#include "server/ITranslationErrorHelper.h"

#include "server/EngineErrorMessage.h"

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"

#include <array>
#include <string>

using namespace platform;

namespace {

// A copy of an argument; a copy that fails stands as VT_ERROR holding the failure.
void CopyArgument(const VARIANT* argument, VARIANT* local) {
  // The local variant is left as it was made, so a null argument reaches the sink as an empty one.
  if (argument == nullptr) return;
  const HRESULT copied = VariantCopy(local, argument);
  if (FAILED(copied)) {
    local->vt = VT_ERROR;
    local->scode = copied;
  }
}

// Works as best effort: if a step before the last fails, it returns quietly and the thread's
// earlier error information stays in place. The description is written through ICreateErrorInfo,
// but SetErrorInfo takes an IErrorInfo, hence the query between them.
void SetThreadErrorDescription(BSTR description) {
  ComPtr<ICreateErrorInfo> creator;
  if (FAILED(CreateErrorInfo(creator.Receive()))) return;
  ComPtr<IErrorInfo> info;
  if (FAILED(QueryInterfaceInto(creator.Get(), IID_IErrorInfo, info))) return;
  creator->SetDescription(description);
  SetErrorInfo(0, info.Get());
}

}  // namespace

ITranslationErrorHelper::ITranslationErrorHelper(IUnknown* errorObject)
    : SimpleComHelper<ITranslationError>(errorObject) {}

ITranslationErrorHelper::~ITranslationErrorHelper() = default;

bool ITranslationErrorHelper::WantsMessageText() { return true; }

bool ITranslationErrorHelper::WantsErrorInfo() { return true; }

void ITranslationErrorHelper::ReportError(int32_t severity, int32_t code, const VARIANT* arg1,
                                          const VARIANT* arg2, const VARIANT* arg3,
                                          const VARIANT* arg4, const char16_t* message) {
  ITranslationError* sink = Get();
  // Without a sink nothing at all happens, so the thread's error information is not touched
  // either.
  if (sink == nullptr) return;

  std::array<ScopedVariant, 4> arguments;
  CopyArgument(arg1, arguments[0].Get());
  CopyArgument(arg2, arguments[1].Get());
  CopyArgument(arg3, arguments[2].Get());
  CopyArgument(arg4, arguments[3].Get());

  ScopedBstr summary;
  // Only a null message leads to a composed one; an empty string counts as the caller's own
  // summary and is passed on as it is.
  if (message != nullptr) {
    summary = ScopedBstr(std::u16string_view(message));
  } else if (WantsMessageText()) {
    const ScopedBstr extra(u"");
    const std::string text =
        EngineErrorMessage(severity, code, *arguments[0].Get(), *arguments[1].Get(),
                           *arguments[2].Get(), *arguments[3].Get(), extra.Get());
    // The text is converted from the ANSI code page; if that fails the summary is empty and the
    // report still goes out.
    summary = ScopedBstr(MultiByteToWide(CP_ACP, text).value_or(std::u16string()));
  }

  const HRESULT logged = sink->LogError(severity, code, *arguments[0].Get(), *arguments[1].Get(),
                                        *arguments[2].Get(), *arguments[3].Get(), summary.Get());
  // Thrown as int32_t, the type a handler must name: E_FAIL, 0x80004005, arrives as -2147467259.
  // Success codes such as S_FALSE, 1, pass.
  if (FAILED(logged)) throw static_cast<int32_t>(logged);

  if (WantsErrorInfo()) SetThreadErrorDescription(summary.Get());
}
