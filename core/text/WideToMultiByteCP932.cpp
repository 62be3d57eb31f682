// Code page 932 narrowing beside the code page 1252 conversions of WideNarrow.
#include "core/text/WideToMultiByteCP932.h"

#include <string_view>

#include "platform/CodePage.h"

// Tries code page 932 and, only when that gives no result, the system code page. An empty result
// can mean null input, empty text or two failed conversions.
std::string WideToMultiByteCP932(const char16_t* text) {
  if (text == nullptr) return {};
  const std::u16string_view view(text);
  auto narrow = platform::WideToMultiByte(platform::CP_SHIFT_JIS, view);
  if (!narrow) narrow = platform::WideToMultiByte(platform::CP_ACP, view);
  if (!narrow) return {};
  if (const auto zero = narrow->find('\0'); zero != std::string::npos) narrow->resize(zero);
  return std::move(*narrow);
}
