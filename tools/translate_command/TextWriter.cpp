// UTF-16 to UTF-8 for the translate command's output.
#include "tools/translate_command/TextWriter.h"

#include <string>

#include "tools/translate_command/ByteStreams.h"

namespace {

// Turns UTF-16 units into UTF-8 one at a time, keeping a high surrogate that ends one Write in
// pendingHigh_ until the next unit settles it. Finish must follow the last Write, or a surrogate
// still waiting there is lost. The byte-order mark goes out at most once, from whichever of the
// two runs first.
constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects no surrogates: Write replaces or joins them first. U+00E9 becomes C3 A9.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void TextWriter::Write(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 2 + 4);
  if (!started_) {
    started_ = true;
    if (byteOrderMark_) bytes += "\xEF\xBB\xBF";
  }
  for (const char16_t unit : text) {
    if (pendingHigh_ != 0) {
      const char16_t high = pendingHigh_;
      pendingHigh_ = 0;
      if (IsLow(unit)) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00),
                   bytes);
        continue;
      }
      // The waiting surrogate had no partner; the current unit is still handled below.
      AppendUtf8(kReplacement, bytes);
    }
    if (IsHigh(unit)) {
      pendingHigh_ = unit;
    } else if (IsLow(unit)) {
      AppendUtf8(kReplacement, bytes);
    } else if (unit == u'\n' && crLf_) {
      bytes += "\r\n";
    } else {
      AppendUtf8(unit, bytes);
    }
  }
  output_.Write(bytes);
  if (output_.Interactive()) output_.Flush();
}

void TextWriter::Finish() {
  std::string bytes;
  // started_ is still false here only if Write was never called.
  if (!started_ && byteOrderMark_) bytes += "\xEF\xBB\xBF";
  started_ = true;
  if (pendingHigh_ != 0) {
    pendingHigh_ = 0;
    AppendUtf8(kReplacement, bytes);
  }
  output_.Write(bytes);
  output_.Flush();
}
