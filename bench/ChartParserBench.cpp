// Parse time per sentence of the chart parser with a small fixture grammar, for sentences of 10,
// 30 and 60 words with attachment ambiguity, beam off (speed 0) and on.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/translator/parser/ParserFixture.h"

namespace {

using namespace parser_fixture;

std::unique_ptr<const GrammarTables> BenchGrammar() {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  b.AddRule({.result = "NP", .left = "ART", .right = "N"});
  b.AddRule({.result = "@ADJN", .left = "ADJ", .right = "N"});
  b.AddRule({.result = "NP", .left = "ART", .right = "@ADJN"});
  b.AddRule({.result = "PP", .left = "PREP", .right = "NP"});
  b.AddRule({.result = "NP", .left = "NP", .right = "PP", .weight = 0.5f});
  b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .weight = 1.5f});
  b.AddRule({.result = "VP", .left = "VP", .right = "PP", .weight = 0.7f});
  b.AddRule({.result = "S", .left = "NP", .right = "VP"});
  b.AddRule({.result = "NP", .left = "NP", .right = "@CONJNP"});
  b.AddRule({.result = "@CONJNP", .left = "CONJ", .right = "NP"});
  b.AddRule({.result = "S", .left = "S", .right = "@CONJS"});
  b.AddRule({.result = "@CONJS", .left = "CONJ", .right = "S"});
  return b.Build();
}

// "the dog sees the cat with the big telescope in the park and ..." cut to the length.
std::vector<const char*> Pattern() {
  return {"ART", "N", "VT01", "ART", "N", "PREP", "ART", "ADJ", "N", "PREP", "ART", "N", "CONJ"};
}

void ParseSentence(benchmark::State& run) {
  static const auto grammar = BenchGrammar();
  const auto words = static_cast<size_t>(run.range(0));
  const auto beam = static_cast<uint16_t>(run.range(1));
  const auto pattern = Pattern();
  uint32_t items = 0;
  for (auto _ : run) {
    run.PauseTiming();
    Sentence s(*grammar, std::vector<std::string>(words, "w"));
    s.sentence.beamWidth = beam;
    s.sentence.beamMargin = 3.0f;
    for (size_t w = 0; w < words; ++w) {
      s.AddReading(w, w, {Sym(pattern[w % pattern.size()]), {}, -0.1f * static_cast<float>(w % 3)});
    }
    run.ResumeTiming();
    benchmark::DoNotOptimize(RunParse(s.context));
    items = s.sentence.itemsAdded;
  }
  run.counters["items"] = items;
}

BENCHMARK(ParseSentence)->ArgsProduct({{10, 30, 60}, {0, 12}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
