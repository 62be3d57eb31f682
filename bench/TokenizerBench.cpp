// The tokenizer stage over long running English text, in characters per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/LexTokenizer.h"
#include "tests/support/PipelineSpies.h"

namespace {

// Running text with the forms the rules tell apart: abbreviations, contractions, numbers,
// number sequences, a telephone number, addresses, quotes, dashes and line ends.
constexpr const char16_t kParagraph[] =
    u"The committee met on 12/05/2003 to review the 3.5kg samples, and Dr. Smith's report "
    u"(see http://example.com/reports/2003.html) didn't convince everyone. \u201CIt's a "
    u"well-known problem,\u201D she said -- the 2nd time this year. Call (555) 123-4567 or "
    u"write to office@example.org for 1,000.5 copies at 10% off.\r\n";

std::u16string LongText(std::size_t minimum) {
  std::u16string text;
  while (text.size() < minimum) text += kParagraph;
  return text;
}

// The source hands the text out in pieces of 4,096 units, as a document reader would.
void BM_TokenizerStage(benchmark::State& state) {
  const std::u16string text = LongText(static_cast<std::size_t>(state.range(0)));
  std::vector<std::pair<int, std::u16string>> pieces;
  for (std::size_t at = 0; at < text.size(); at += 4096)
    pieces.emplace_back(TokenKind::Word, text.substr(at, 4096));
  std::size_t tokens = 0;
  for (auto _ : state) {
    CallLog log;
    TokenIdAllocator allocator;
    TokenTextStore store;
    ListSource source("source", &log, pieces);
    source.SetTokenIdAllocator(&allocator);
    source.SetTokenTextStore(&store);
    LexTokenizer tokenizer(&source, &allocator, &store);
    TokenId token = 0;
    while (GetTokenKind(*tokenizer.NextToken(&token)) != TokenKind::EndOfInput) ++tokens;
  }
  benchmark::DoNotOptimize(tokens);
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizerStage)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The worst case: one run of address characters cut into one-character tokens ("a,a,a,..."),
// which the scanner reads ahead to the run's end for every token.
void BM_TokenizerUnbrokenRun(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += u"a,";
  for (auto _ : state) {
    CallLog log;
    TokenIdAllocator allocator;
    TokenTextStore store;
    ListSource source("source", &log, {{TokenKind::Word, text}});
    source.SetTokenIdAllocator(&allocator);
    source.SetTokenTextStore(&store);
    LexTokenizer tokenizer(&source, &allocator, &store);
    TokenId token = 0;
    while (GetTokenKind(*tokenizer.NextToken(&token)) != TokenKind::EndOfInput) {
    }
  }
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizerUnbrokenRun)->Arg(1 << 12)->Arg(1 << 14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
