// Checks that the markup input stages give every HTML page under the given folders back unit for
// unit, and lists the pages they do not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "core/pipeline/TokenKind.h"
#include "platform/CodePage.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int extra = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - at <= static_cast<std::size_t>(extra)) return false;
    for (int i = 1; i <= extra; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
      if ((next & 0xC0) != 0x80) return false;
      value = value << 6 | (next & 0x3F);
    }
    if ((extra == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
        (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
      return false;
    at += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The page as UTF-16: UTF-8 where it is, code page 1252 otherwise.
std::u16string Decode(const std::string& bytes) {
  if (IsUtf8(bytes)) return platform::Utf8ToUtf16(bytes);
  return platform::MultiByteToWide(platform::CP_WINDOWS_1252, bytes).value_or(std::u16string());
}

// The first unit at which the two differ.
std::size_t FirstDifference(const std::u16string& a, const std::u16string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: markup-round-trip FOLDER...\n"
                 "checks every .html file under the folders\n");
    return 2;
  }
  std::size_t checked = 0;
  std::size_t failed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        argv[i], std::filesystem::directory_options::skip_permission_denied, error);
    if (error) {
      std::fprintf(stderr, "cannot read folder \"%s\": %s\n", argv[i], error.message().c_str());
      ++failed;
      continue;
    }
    for (; walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
      if (error) break;
      const std::filesystem::path& path = walk->path();
      if (path.extension() != ".html" || !std::filesystem::is_regular_file(path, error)) continue;
      std::ifstream file(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      if (!file && !file.eof()) {
        std::printf("FAIL %s: cannot be read\n", path.c_str());
        ++failed;
        continue;
      }
      std::u16string page = Decode(bytes);
      // The text store ends a text at U+0000, so a chain's source never carries one.
      for (char16_t& unit : page)
        if (unit == 0) unit = u' ';
      MarkupInputRun run({{TokenKind::Word, page}}, MarkupStage::SentenceEnder);
      const std::u16string rebuilt = run.Rebuilt();
      ++checked;
      if (rebuilt != page) {
        ++failed;
        std::printf("FAIL %s: differs from unit %zu\n", path.c_str(),
                    FirstDifference(rebuilt, page));
      }
    }
  }
  std::printf("checked %zu pages, %zu failed\n", checked, failed);
  return failed == 0 ? 0 : 1;
}
