// Wide and narrow text conversions shared by every subsystem.
#include "core/text/WideNarrow.h"

#include "platform/CodePage.h"

#include <string_view>

namespace {

// Converts zero-terminated text in both directions by the same path: code page 1252 first, the
// system code page only if that gives no result, then a cut at the first zero.
template <typename Text>
Text UpToFirstZero(Text text) {
  const auto zero = text.find(typename Text::value_type{0});
  if (zero != Text::npos) text.resize(zero);
  return text;
}

}  // namespace

std::string WideToNarrowString(const char16_t* text) {
  if (text == nullptr) return {};
  const std::u16string_view view(text);
  auto narrow = platform::WideToMultiByte(platform::CP_WINDOWS_1252, view);
  if (!narrow) narrow = platform::WideToMultiByte(platform::CP_ACP, view);
  // When both attempts fail, the caller gets the same empty string as for null or empty input.
  return narrow ? UpToFirstZero(std::move(*narrow)) : std::string();
}

std::u16string NarrowToWideString(const char* text) {
  if (text == nullptr) return {};
  const std::string_view view(text);
  auto wide = platform::MultiByteToWide(platform::CP_WINDOWS_1252, view);
  if (!wide) wide = platform::MultiByteToWide(platform::CP_ACP, view);
  return wide ? UpToFirstZero(std::move(*wide)) : std::u16string();
}
