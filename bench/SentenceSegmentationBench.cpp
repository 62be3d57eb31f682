// Sentence segmentation behind the tokenizer stage: running English text, and the worst case of a
// text with no sentence end, in characters per second.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/EnglishSentenceEndFinder.h"
#include "english/LexTokenizer.h"
#include "english/MeasureUnitSplitter.h"
#include "tests/support/PipelineSpies.h"

namespace {

// Abbreviations, initials, quotes, headings, list items and line ends for the rules to weigh.
constexpr const char16_t kParagraph[] =
    u"1. Introduction\n"
    u"Mr. Smith of Acme Inc. met J. Smith at 10 a.m. Then they left for the U.S. Army base. "
    u"\u201CIs it far?\u201D he asked. See fig. 3 for the route; it's well-known.\n"
    u"Notes:\n- First item\n- Second item\n\n";

// Number of characters handed out per second by the whole front of the chain.
void Segment(benchmark::State& state, const std::u16string& text) {
  std::vector<std::pair<int, std::u16string>> pieces;
  for (std::size_t at = 0; at < text.size(); at += 4096)
    pieces.emplace_back(TokenKind::Word, text.substr(at, 4096));
  std::size_t sentences = 0;
  for (auto _ : state) {
    CallLog log;
    TokenIdAllocator allocator;
    TokenTextStore store;
    ListSource source("source", &log, pieces);
    source.SetTokenIdAllocator(&allocator);
    source.SetTokenTextStore(&store);
    LexTokenizer tokenizer(&source, &allocator, &store);
    MeasureUnitSplitter splitter(&tokenizer, &allocator, &store);
    EnglishSentenceEndFinder finder;
    EnglishSentenceEnder::MarkedTokenSet marked;
    finder.SetProducer(&splitter);
    finder.SetTokenIdAllocator(&allocator);
    finder.SetTokenTextStore(&store);
    finder.SetMarkedTokenSet(&marked);
    TokenId token = 0;
    while (GetTokenKind(*finder.NextToken(&token)) != TokenKind::EndOfInput)
      sentences += GetTokenKind(token) == TokenKind::EndOfSentence ? 1 : 0;
  }
  benchmark::DoNotOptimize(sentences);
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_SegmentRunningText(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += kParagraph;
  Segment(state, text);
}
BENCHMARK(BM_SegmentRunningText)->Arg(1 << 18)->Unit(benchmark::kMillisecond);

// No end anywhere: every search looks at its full 5000 positions before handing out one token.
void BM_SegmentWithoutEnds(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += u"word ";
  Segment(state, text);
}
BENCHMARK(BM_SegmentWithoutEnds)->Arg(1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
