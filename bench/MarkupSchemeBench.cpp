// The built-in HTML scheme: a cold parse of its text, and the copy each markup job takes from the
// scheme cache.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupSchemeReader.h"
#include "markup/SGMLMarkupTags.h"
#include "platform/ResourceTable.h"
#include "server/ITranslationErrorHelper.h"

namespace {

constexpr const char* kLocator = "builtin://HTMLMarkup";

// The scheme's bytes as compiled in; the first read registers the program's schemes.
std::string BuiltinSchemeText() {
  SGMLMarkupTags tables;
  MarkupSchemeReader().Read(tables, kLocator, nullptr, nullptr);
  const auto bytes = platform::FindResource(MarkupSchemeReader::kResourceType, "HTMLMarkup");
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// Scanning and parsing the whole text into empty tables (and storing the result in the cache
// under a name of its own, as every parse does).
void BM_ParseBuiltinScheme(benchmark::State& state) {
  const std::string text = BuiltinSchemeText();
  ITranslationErrorHelper noErrors(nullptr);
  std::size_t tags = 0;
  for (auto _ : state) {
    SGMLMarkupTags tables;
    std::istringstream input(text);
    MarkupSchemeReader reader;
    reader.Parse(tables, "cold parse", /*useFileTime=*/false, input, nullptr, noErrors);
    tags = tables.TagRecords().size();
    benchmark::DoNotOptimize(tags);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["tags"] = static_cast<double>(tags);
}
BENCHMARK(BM_ParseBuiltinScheme)->Unit(benchmark::kMicrosecond);

// What a job pays at its start: a read of the built-in scheme served from the cache.
void BM_CopyBuiltinSchemeFromCache(benchmark::State& state) {
  BuiltinSchemeText();
  TokenTextStore store;
  for (auto _ : state) {
    SGMLMarkupTags tables;
    MarkupSchemeReader reader;
    reader.Read(tables, kLocator, &store, nullptr);
    benchmark::DoNotOptimize(tables.TagRecords().size());
  }
}
BENCHMARK(BM_CopyBuiltinSchemeFromCache);

// A job that then looks up tags in its copy, as the markup stages do for every markup token.
void BM_ClassifyAndFindTag(benchmark::State& state) {
  SGMLMarkupTags tables;
  MarkupSchemeReader().Read(tables, kLocator, nullptr, nullptr);
  const char16_t* const markup[] = {u"<P class=x>", u"</td>", u"<IMG src=a.png alt=b>",
                                    u"&eacute;", u"<!-- note -->", u"<blink>"};
  for (auto _ : state) {
    for (const char16_t* text : markup) {
      benchmark::DoNotOptimize(tables.FindTagRecordForMarkup(text));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(markup)));
}
BENCHMARK(BM_ClassifyAndFindTag);

}  // namespace
BENCHMARK_MAIN();
