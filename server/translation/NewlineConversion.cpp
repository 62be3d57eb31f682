/*
 * Converts line ends in one pass each way, building a new text and reporting each change in length
 * to the adjuster. Positions count units of the output so far, so they already include earlier
 * changes.
 */
#include "server/translation/NewlineConversion.h"

#include "core/pipeline/TextOffsetAdjuster.h"

namespace {
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
}  // namespace

std::u16string NativeToNL(std::u16string_view text, TextOffsetAdjuster& adjuster) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kCR) {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == kLF) {
      // 0xFFFFFFFF is -1 in unsigned form. For "a\r\nb" the position is 2, just after the LF about
      // to be written.
      adjuster.AdjustOffsets(static_cast<uint32_t>(out.size() + 1), 0xFFFFFFFFu, false);
      ++i;
    }
    out.push_back(kLF);
  }
  return out;
}

std::u16string NLToNative(std::u16string_view text, TextOffsetAdjuster& adjuster) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (char16_t c : text) {
    if (c == kLF) {
      adjuster.AdjustOffsets(static_cast<uint32_t>(out.size()), 1, true);
      out.push_back(kCR);
    }
    out.push_back(c);
  }
  return out;
}

void NLToNativeInPlace(std::u16string* text, TextOffsetAdjuster& adjuster) {
  if (text != nullptr) *text = NLToNative(*text, adjuster);
}
