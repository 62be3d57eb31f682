// The markup scanner alone and the four markup input stages, over HTML pages and over hostile
// markup, in megabytes of UTF-16 text per second; a page with one 10 MB attribute, with the peak
// memory the stages add; and unfinished references through the stages and the English
// tokenizer, as a job meets them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "english/LexTokenizer.h"
#include "platform/CodePage.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

constexpr std::size_t kCorpusUnits = 4u << 20;

// HTML pages from the folder in ENGINE_HTML_PAGES (the installed documentation by default), read
// as UTF-8, joined up to kCorpusUnits; a built-in page repeated when there are none.
const std::u16string& HtmlPages() {
  static const std::u16string pages = [] {
    std::u16string joined;
    const char* folder = std::getenv("ENGINE_HTML_PAGES");
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        folder != nullptr ? folder : "/usr/share/doc", error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator() &&
           joined.size() < kCorpusUnits;
         walk.increment(error)) {
      if (walk->path().extension() != ".html") continue;
      std::ifstream file(walk->path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      joined += platform::Utf8ToUtf16(bytes);
    }
    const std::u16string sample =
        u"<!DOCTYPE html>\n<html><head><title>Caf&eacute;</title><script>var a = b < c;</script>"
        u"</head>\n<body><h1 class=\"t\">Title</h1><p>Some text with <a href=\"x.html\">a link"
        u"</a>&nbsp;and <b>bold</b> words.</p><pre><code>x = 1;</code></pre></body></html>\n";
    while (joined.size() < kCorpusUnits) joined += sample;
    for (char16_t& unit : joined)
      if (unit == 0) unit = u' ';
    return joined;
  }();
  return pages;
}

// Unclosed tags, quotes and comments, each of which asks the scanner to look far ahead.
const std::u16string& HostileMarkup() {
  static const std::u16string hostile = [] {
    std::u16string text;
    while (text.size() < (1u << 20)) text += u"<a [<a \"<!--&a <x y='";
    return text;
  }();
  return hostile;
}

// The text in upstream words of 4,096 units, as a document reader hands it out.
std::vector<std::pair<int, std::u16string>> Words(const std::u16string& text) {
  std::vector<std::pair<int, std::u16string>> words;
  for (std::size_t at = 0; at < text.size(); at += 4096)
    words.emplace_back(TokenKind::Word, text.substr(at, 4096));
  return words;
}

void Run(benchmark::State& state, const std::u16string& text, MarkupStage last) {
  const auto words = Words(text);
  std::size_t tokens = 0;
  for (auto _ : state) {
    MarkupInputRun run(words, last);
    tokens += run.Tokens().size();
  }
  benchmark::DoNotOptimize(tokens);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

void BM_ScannerOverPages(benchmark::State& state) {
  Run(state, HtmlPages(), MarkupStage::Tokenizer);
}
void BM_FourStagesOverPages(benchmark::State& state) {
  Run(state, HtmlPages(), MarkupStage::SentenceEnder);
}
void BM_ScannerOverHostileMarkup(benchmark::State& state) {
  Run(state, HostileMarkup(), MarkupStage::Tokenizer);
}
void BM_FourStagesOverHostileMarkup(benchmark::State& state) {
  Run(state, HostileMarkup(), MarkupStage::SentenceEnder);
}
// The process's peak resident memory in kilobytes since the last reset.
long PeakKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long peak = 0;
  char line[256];
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
  if (status != nullptr) std::fclose(status);
  return peak;
}

// Lets the peak start again from the memory in use now.
void ResetPeak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

// A page whose link carries a 10 MB (ten million unit) attribute value.
void BM_FourStagesOverLongAttribute(benchmark::State& state) {
  const std::u16string page =
      u"<p>The <a href=\"" + std::u16string(10'000'000, u'x') + u"\">house</a> is big.</p>\n";
  const auto words = Words(page);
  long added = 0;
  for (auto _ : state) {
    ResetPeak();
    const long before = PeakKilobytes();
    MarkupInputRun run(words, MarkupStage::SentenceEnder);
    benchmark::DoNotOptimize(run.Tokens().size());
    added = std::max(added, PeakKilobytes() - before);
  }
  state.counters["peak_added_MB"] = static_cast<double>(added) / 1024.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size() * sizeof(char16_t)));
}

// "&#" again and again: references that never finish, each of which becomes text that the
// English tokenizer reads as one long run without a blank.
void BM_UnfinishedReferencesThroughTheEnglishTokenizer(benchmark::State& state) {
  std::u16string text = u"<p>";
  for (int64_t i = 0; i < state.range(0); ++i) text += u"&#";
  text += u"</p>\n";
  const auto words = Words(text);
  for (auto _ : state) {
    LexTokenizer tokenizer(nullptr, nullptr, nullptr, nullptr);
    MarkupInputRun run(words, MarkupStage::SentenceEnder, true, &tokenizer);
    benchmark::DoNotOptimize(run.Tokens().size());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ScannerOverPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourStagesOverPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerOverHostileMarkup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourStagesOverHostileMarkup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourStagesOverLongAttribute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnfinishedReferencesThroughTheEnglishTokenizer)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 17)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
