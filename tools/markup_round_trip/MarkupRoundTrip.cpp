// Checks that HTML pages keep their markup: the markup input stages give every page back unit for
// unit, and, with --translate, the page's translation has the page's tags in the page's order.
//
//   markup-round-trip [--translate PROGRAM [--dictionary SYSTEM.sdes]] PATH...
//
// Each PATH is an .html file or a folder searched for them. With --translate each page is given,
// as UTF-8, to "PROGRAM --html [--dictionary SYSTEM.sdes]" on its standard input, and its standard
// output is read back as UTF-8: the translation must hold the page's tags in order, each
// character-set declaration naming UTF-8 (a page without one may gain one). Lists the pages that
// fail; exits 0 when none does, 1 when one does, 2 on wrong usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "platform/CodePage.h"
#include "tests/support/MarkupInputHarness.h"
#include "tools/lexicon/ToolProcess.h"
#include "tools/markup_round_trip/PageTags.h"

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

// A tag as one short line for a report.
std::string Shown(const std::u16string& tag) {
  if (tag.empty()) return "(none)";
  std::string shown = platform::Utf16ToUtf8(tag.substr(0, 120));
  for (char& c : shown)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return tag.size() > 120 ? shown + "..." : shown;
}

struct Options {
  std::string translate;   // the translating program, or empty
  std::string dictionary;  // its system dictionary, or empty for its own default
  std::vector<std::string> paths;
};

int Usage() {
  std::fprintf(stderr,
               "usage: markup-round-trip [--translate PROGRAM [--dictionary SYSTEM.sdes]] PATH...\n"
               "checks every .html file at or under the paths\n");
  return 2;
}

// The .html files at or under the path, sorted.
std::vector<std::filesystem::path> Pages(const std::string& path, bool* readable) {
  std::vector<std::filesystem::path> pages;
  std::error_code error;
  *readable = true;
  if (std::filesystem::is_regular_file(path, error)) {
    pages.emplace_back(path);
    return pages;
  }
  std::filesystem::recursive_directory_iterator walk(
      path, std::filesystem::directory_options::skip_permission_denied, error);
  if (error) {
    *readable = false;
    return pages;
  }
  for (; walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
    if (error) break;
    if (walk->path().extension() == ".html" && std::filesystem::is_regular_file(walk->path(), error))
      pages.push_back(walk->path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Checks one page; false (with a FAIL line) when its markup does not come back.
bool CheckPage(const std::filesystem::path& path, const Options& options) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    std::printf("FAIL %s: cannot be read\n", path.c_str());
    return false;
  }
  std::u16string page = Decode(bytes);
  // The text store ends a text at U+0000, so a chain's source never carries one.
  for (char16_t& unit : page)
    if (unit == 0) unit = u' ';

  MarkupInputRun run({{TokenKind::Word, page}}, MarkupStage::SentenceEnder);
  const std::u16string rebuilt = run.Rebuilt();
  if (rebuilt != page) {
    std::printf("FAIL %s: the input stages differ from unit %zu\n", path.c_str(),
                FirstDifference(rebuilt, page));
    return false;
  }
  if (options.translate.empty()) return true;

  std::vector<std::string> arguments = {"--html"};
  if (!options.dictionary.empty()) arguments.insert(arguments.end(), {"--dictionary", options.dictionary});
  std::string translated;
  try {
    translated = RunTool(options.translate, arguments, platform::Utf16ToUtf8(page));
  } catch (const std::exception& e) {
    std::printf("FAIL %s: the translation failed: %s\n", path.c_str(), e.what());
    return false;
  }
  const TagDifference difference =
      CompareTranslatedTags(PageTags(page), PageTags(Decode(translated)), u"utf-8");
  if (!difference.same) {
    std::printf("FAIL %s: tag %zu differs: %s -> %s\n", path.c_str(), difference.at,
                Shown(difference.source).c_str(), Shown(difference.translation).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--translate" && i + 1 < argc) {
      options.translate = argv[++i];
    } else if (argument == "--dictionary" && i + 1 < argc) {
      options.dictionary = argv[++i];
    } else if (argument.starts_with("-")) {
      return Usage();
    } else {
      options.paths.push_back(argument);
    }
  }
  if (options.paths.empty() || (!options.dictionary.empty() && options.translate.empty()))
    return Usage();

  std::size_t checked = 0;
  std::size_t failed = 0;
  for (const std::string& path : options.paths) {
    bool readable = true;
    const std::vector<std::filesystem::path> pages = Pages(path, &readable);
    if (!readable) {
      std::fprintf(stderr, "markup-round-trip: cannot read \"%s\"\n", path.c_str());
      ++failed;
      continue;
    }
    for (const std::filesystem::path& page : pages) {
      ++checked;
      if (!CheckPage(page, options)) ++failed;
      std::fflush(stdout);
    }
  }
  std::printf("checked %zu pages, %zu failed\n", checked, failed);
  return failed == 0 ? 0 : 1;
}
