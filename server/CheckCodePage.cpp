// The code-page check that requests working on text start with.
#include "server/CheckCodePage.h"

#include <atomic>

#include "platform/CodePage.h"
#include "platform/Variant.h"
#include "server/ErrorSeverity.h"
#include "server/ITranslationErrorHelper.h"

using namespace platform;

namespace {

// A code page is installed when the platform can convert with it.
bool PlatformHasCodePage(uint32_t codePage) {
  return WideToMultiByte(codePage, std::u16string_view()).has_value();
}

std::atomic<CodePageProbe> probe{&PlatformHasCodePage};

constexpr int32_t kMissingCodePage = 33;

}  // namespace

CodePageProbe SetCodePageProbe(CodePageProbe replacement) {
  return probe.exchange(replacement != nullptr ? replacement : &PlatformHasCodePage);
}

bool CheckCodePage(IUnknown* errorInterface, uint32_t codePage) {
  if (probe.load()(codePage)) return true;
  if (errorInterface == nullptr) return false;
  VARIANT page;
  page.vt = VT_I4;
  page.lVal = static_cast<int32_t>(codePage);
  ITranslationErrorHelper(errorInterface)
      .ReportError(ErrorSeverity::FatalError, kMissingCodePage, &page, nullptr, nullptr, nullptr,
                   nullptr);
  return false;
}
