// The markup state recorder and the annotator, as a markup job runs them around its core: deep
// nesting with text at every level, deep nesting closed by stray end tags, HTML pages, and
// sentences whose translation moves every word across the markup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/records/AlternatesStore.h"
#include "core/pipeline/TokenKind.h"
#include "markup/output/HTMLAnnotator.h"
#include "markup/state/HTMLStateRecorder.h"
#include "markup/state/MarkupStateTracker.h"
#include "platform/CodePage.h"
#include "tests/support/CoreStandIn.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

// The document through the input stages, the recorder, the stand-in core and the annotator.
void Annotate(benchmark::State& state, const std::u16string& document, bool reverse) {
  std::vector<std::pair<int, std::u16string>> words;
  for (std::size_t at = 0; at < document.size(); at += 4096)
    words.emplace_back(TokenKind::Word, document.substr(at, 4096));
  std::size_t written = 0;
  for (auto _ : state) {
    MarkupInputRun run(words, MarkupStage::SentenceEnder);
    MarkupStateTracker tracker(&run.Tags(), &run.Store(), &run.Allocator());
    HTMLStateRecorder recorder(&run.Last(), &run.Tags(), &run.Allocator(), &run.Store(), &tracker);
    AlternatesStore alternates;
    CoreStandIn core(&recorder, &run.Allocator(), &run.Store(), &alternates, reverse);
    HTMLAnnotator annotator(&core, &run.Tags(), &run.Allocator(), &run.Store(), &alternates,
                            &tracker);
    written += PullUntilEnd(annotator).size();
  }
  benchmark::DoNotOptimize(written);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size() * sizeof(char16_t)));
}

// B and I nested n deep, a word and a blank at every level, one sentence.
std::u16string NestedWithText(int64_t depth) {
  std::u16string text = u"<p>";
  for (int64_t i = 0; i < depth; ++i) text += i % 2 == 0 ? u"<b>word " : u"<i>house ";
  text += u"end.";
  for (int64_t i = depth; i-- > 0;) text += i % 2 == 0 ? u"</b>" : u"</i>";
  return text + u"</p>\n";
}

// One B, then I nested n deep around a word, then n end tags of the B: each closes it again.
std::u16string StrayEndTags(int64_t depth) {
  std::u16string text = u"<p>Some text <b>";
  for (int64_t i = 0; i < depth; ++i) text += u"<i>";
  text += u"word";
  for (int64_t i = 0; i < depth; ++i) text += u"</b>";
  return text + u"</p>\n";
}

// HTML pages from ENGINE_HTML_PAGES (the installed documentation by default), up to 4 MB.
const std::u16string& HtmlPages() {
  static const std::u16string pages = [] {
    std::u16string joined;
    const char* folder = std::getenv("ENGINE_HTML_PAGES");
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        folder != nullptr ? folder : "/usr/share/doc", error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator() &&
           joined.size() < (4u << 20);
         walk.increment(error)) {
      if (walk->path().extension() != ".html") continue;
      std::ifstream file(walk->path(), std::ios::binary);
      joined += platform::Utf8ToUtf16(
          std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    }
    if (joined.empty()) joined = NestedWithText(1000);
    for (char16_t& unit : joined)
      if (unit == 0) unit = u' ';
    return joined;
  }();
  return pages;
}

void BM_NestedInlineMarkupWithText(benchmark::State& state) {
  Annotate(state, NestedWithText(state.range(0)), /*reverse=*/false);
  state.SetComplexityN(state.range(0));
}
void BM_NestedInlineMarkupReversed(benchmark::State& state) {
  Annotate(state, NestedWithText(state.range(0)), /*reverse=*/true);
  state.SetComplexityN(state.range(0));
}
void BM_StrayEndTagsInDeepMarkup(benchmark::State& state) {
  Annotate(state, StrayEndTags(state.range(0)), /*reverse=*/false);
  state.SetComplexityN(state.range(0));
}
void BM_Pages(benchmark::State& state) { Annotate(state, HtmlPages(), /*reverse=*/false); }
void BM_PagesReversed(benchmark::State& state) { Annotate(state, HtmlPages(), /*reverse=*/true); }

BENCHMARK(BM_NestedInlineMarkupWithText)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity();
BENCHMARK(BM_NestedInlineMarkupReversed)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity();
BENCHMARK(BM_StrayEndTagsInDeepMarkup)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity();
BENCHMARK(BM_Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesReversed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
