// Fuzz target: any UTF-16 text, cut into upstream words of any size, goes through the markup
// input stages and then the output stages (character-set filter, tag translator, start-of-body
// filter with a base URL, no-translate expander) with the built-in HTML scheme. The start-of-body
// filter loses and reorders nothing and inserts its BASE tag at most once; the DOCTYPE reader
// gives a piece of the text or nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenKind.h"
#include "markup/output/HTMLCharSetFilter.h"
#include "markup/output/HTMLStartOfBodyFilter.h"
#include "markup/output/HTMLTagTranslator.h"
#include "markup/output/NoTranslateExpander.h"
#include "markup/sgml/SGMLDocTypeReader.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

// Passes tokens on and keeps them.
class RecordingFilter : public Filter {
 public:
  using Filter::Filter;
  TokenId* NextToken(TokenId* out) override {
    GetProducer()->NextToken(out);
    seen.push_back(*out);
    return out;
  }
  std::vector<TokenId> seen;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "markup_output_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  std::u16string text;
  const std::vector<std::pair<int, std::u16string>> words = MarkupFuzzWords(data, size, text);

  MarkupInputRun run(words, MarkupStage::NoTranslate);
  HTMLCharSetFilter charSet(&run.Last(), &run.Tags(), &run.Allocator(), &run.Store());
  HTMLTagTranslator tagTranslator(&charSet, &run.Tags(), &run.Allocator(), &run.Store());
  RecordingFilter before(&tagTranslator);
  HTMLStartOfBodyFilter startOfBody(&before, &run.Tags(), &run.Allocator(), &run.Store());
  startOfBody.SetBaseURL(u"example.com/a\"b&c");
  RecordingFilter after(&startOfBody);
  NoTranslateExpander expander(&after, &run.Allocator(), &run.NoTranslateTokens());
  expander.SetReferenceTokens(run.References());
  PullUntilEnd(expander);

  // What the start-of-body filter gave out, without the tokens it made, is what it was given.
  const std::unordered_set<TokenId> given(before.seen.begin(), before.seen.end());
  std::vector<TokenId> passed;
  std::size_t inserted = 0;
  for (const TokenId token : after.seen) {
    if (given.count(token) != 0)
      passed.push_back(token);
    else
      ++inserted;
  }
  if (inserted != 0 && inserted != 3) Fail("the BASE tag was not inserted once");
  if (passed != before.seen) Fail("tokens were lost or reordered");

  std::vector<std::pair<int, std::u16string>> again(words);
  CallLog log;
  ListSource source("source", &log, std::move(again));
  TokenIdAllocator allocator;
  const std::u16string docType = ReadSGMLDocTypeID(&source, &allocator);
  if (!docType.empty() && text.find(docType) == std::u16string::npos)
    Fail("the document type is not a piece of the text");
  return 0;
}
