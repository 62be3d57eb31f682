// Fuzz target: any UTF-16 text, cut into upstream words, goes through the markup input stages with the built-in HTML
// scheme and every token is recorded in a markup state tracker. The tracker's answers about the
// tokens stay within what was recorded, and the open tags it exports seed a second tracker that
// exports the same open tags.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/state/MarkupStateTracker.h"
#include "tests/support/MarkupInputHarness.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "markup_state_fuzzer: %s\n", what);
  std::abort();
}

// The exported strings without the trailing empty string that says nothing is pending.
std::vector<std::u16string> OpenTags(MarkupStateTracker& tracker) {
  std::vector<std::u16string> strings;
  tracker.OpenTagStrings(strings);
  if (!strings.empty() && strings.back().empty()) strings.pop_back();
  return strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  std::u16string text;
  MarkupInputRun run(MarkupFuzzWords(data, size, text), MarkupStage::SentenceEnder);
  const std::vector<TokenId>& tokens = run.Tokens();
  MarkupStateTracker tracker(&run.Tags(), &run.Store(), &run.Allocator());
  for (const TokenId token : tokens) tracker.AddToken(token);

  std::vector<TokenId> found;
  for (std::size_t k = 0; k < tokens.size(); k += 7) {
    if (tracker.FindElement(tokens[k]) != nullptr) {
      if (!tracker.OpenTagsBefore(tokens[k], found)) Fail("a recorded token has no ancestors");
      if (found.size() > tokens.size()) Fail("more ancestors than tokens");
    }
    if (tracker.AttachedChain(tokens[k], found) && found.size() > tokens.size())
      Fail("an attached chain longer than the document");
    tracker.RemoveClosedPairs(found);
  }

  const std::vector<std::u16string> exported = OpenTags(tracker);
  MarkupStateTracker seeded(&run.Tags(), &run.Store(), &run.Allocator());
  seeded.SetInitialContext(exported);
  if (OpenTags(seeded) != exported) Fail("the exported context does not seed the same open tags");
  return 0;
}
