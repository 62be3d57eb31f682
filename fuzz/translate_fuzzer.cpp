// Fuzz target: any bytes through the whole translate command (the input feed, the engine's job
// with the core lexicon, the output writer), as plain text or, when the first byte is odd, as an
// HTML document. Nothing crashes; a run that succeeds on input with text gives output; and every
// character outside code page 1252 in the input comes out again (in HTML literally or as a
// numeric character reference).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"
#include "tools/translate_command/Utf8StreamDecoder.h"

namespace {

// Inputs beyond this are cut: the whole engine runs for each one.
constexpr std::size_t kMaxInput = 4096;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "translate_fuzzer: %s\n", what.c_str());
  std::abort();
}

bool OutsideCodePage1252(char32_t character) {
  if (character > 0xFFFF) return true;
  const std::u16string unit(1, static_cast<char16_t>(character));
  const std::optional<std::string> narrow = platform::WideToMultiByte(1252, unit);
  return !narrow || (*narrow == "?" && character != U'?');
}

std::string Utf8Of(char32_t character) {
  std::u16string units;
  if (character > 0xFFFF) {
    units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
  } else {
    units += static_cast<char16_t>(character);
  }
  return platform::Utf16ToUtf8(units);
}

bool HasReference(const std::string& output, char32_t character) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "&#x%X;", static_cast<unsigned>(character));
  char lowerHex[16];
  std::snprintf(lowerHex, sizeof lowerHex, "&#x%x;", static_cast<unsigned>(character));
  const std::string decimal = "&#" + std::to_string(static_cast<unsigned>(character)) + ";";
  return output.find(hex) != std::string::npos || output.find(lowerHex) != std::string::npos ||
         output.find(decimal) != std::string::npos;
}

// The characters of the input as the command reads them, up to a NUL byte.
std::u16string Decoded(const std::string& input) {
  std::u16string text;
  Utf8StreamDecoder decoder([](const InputFault&) { return true; });
  decoder.Decode(input, text);
  decoder.Finish(text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool html = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, std::min(size - 1, kMaxInput));

  TranslateOptions options;
  options.systemDictionary = ENGINE_CORE_DICTIONARY;
  options.document = html ? DocumentKind::HTML : DocumentKind::PlainText;
  MemoryInput in(input, /*pieceSize=*/97);
  MemoryOutput out;
  RecordedDiagnostics diagnostics;
  const int status = TranslateStream(options, in, out, diagnostics);
  if (status != kExitSuccess) {
    // Only refused input or a failed output may fail a run, and it says why.
    if (diagnostics.Messages().empty()) Fail("a failed run without a message");
    return 0;
  }
  const std::u16string text = Decoded(input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input);
  if (!text.empty() && out.Bytes().empty()) Fail("no output for an input with text");

  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (character >= 0xD800 && character <= 0xDBFF && i + 1 < text.size()) {
      character = 0x10000 + ((character - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (!OutsideCodePage1252(character)) continue;
    if (out.Bytes().find(Utf8Of(character)) != std::string::npos) continue;
    if (html && HasReference(out.Bytes(), character)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    Fail(std::string("a character outside code page 1252 was lost: ") + name);
  }
  return 0;
}
