// Fuzz target: any UTF-16 text, cut into upstream words, goes through the markup input stages with the built-in HTML
// scheme and every token is recorded in a markup state tracker. The tracker's answers about the
// tokens stay within what was recorded, and the open tags it exports seed a second tracker that
// exports the same open tags. Then the text goes through the recorder, a stand-in core and the
// annotator, untranslated and with every sentence's words reversed: untranslated it comes back
// token for token; reversed, its markup comes back exactly once each and in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/AlternatesStore.h"
#include "core/pipeline/TokenKind.h"
#include "markup/output/HTMLAnnotator.h"
#include "markup/state/HTMLStateRecorder.h"
#include "markup/state/MarkupStateTracker.h"
#include "tests/support/CoreStandIn.h"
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

// The tokens the annotator writes for the words, through a recorder and a stand-in core.
std::vector<TokenId> Annotated(const std::vector<std::pair<int, std::u16string>>& words,
                               bool reverse, std::vector<TokenId>* input, MarkupInputRun** keep) {
  auto* run = new MarkupInputRun(words, MarkupStage::SentenceEnder);
  *keep = run;
  *input = run->Tokens();
  MarkupStateTracker tracker(&run->Tags(), &run->Store(), &run->Allocator());
  // The run's tokens are pulled already: hand them out again from a list.
  struct Replay : Producer {
    explicit Replay(const std::vector<TokenId>& tokens) : tokens_(tokens) {}
    TokenId* NextToken(TokenId* out) override {
      if (next_ < tokens_.size()) {
        *out = tokens_[next_++];
        return out;
      }
      return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
    }
    const std::vector<TokenId>& tokens_;
    std::size_t next_ = 0;
  } replay(*input);
  replay.SetTokenIdAllocator(&run->Allocator());
  replay.SetTokenTextStore(&run->Store());
  HTMLStateRecorder recorder(&replay, &run->Tags(), &run->Allocator(), &run->Store(), &tracker);
  AlternatesStore alternates;
  CoreStandIn core(&recorder, &run->Allocator(), &run->Store(), &alternates, reverse);
  HTMLAnnotator annotator(&core, &run->Tags(), &run->Allocator(), &run->Store(), &alternates,
                          &tracker);
  std::vector<TokenId> output = PullUntilEnd(annotator);
  return output;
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

  const std::vector<std::pair<int, std::u16string>> words = MarkupFuzzWords(data, size, text);
  for (const bool reverse : {false, true}) {
    std::vector<TokenId> input;
    MarkupInputRun* kept = nullptr;
    const std::vector<TokenId> output = Annotated(words, reverse, &input, &kept);
    const std::unique_ptr<MarkupInputRun> owner(kept);
    // Locale declarations are never recorded, so never written again.
    const HTMLStateRecorder recorded(nullptr, &kept->Tags(), &kept->Allocator(), &kept->Store(),
                                     nullptr);
    const auto isMarkup = [&](TokenId token) {
      return kept->Tags().IsMarkupToken(token) && recorded.ShouldRecord(token);
    };
    std::vector<TokenId> markupIn;
    std::vector<TokenId> markupOut;
    std::vector<TokenId> passedIn;
    for (const TokenId token : input) {
      if (isMarkup(token)) markupIn.push_back(token);
      const int kind = GetTokenKind(token);
      if (isMarkup(token) || IsPunctuationOrWordKind(kind) || kind == TokenKind::NoTranslate ||
          kind == TokenKind::EndOfSentence)
        passedIn.push_back(token);
    }
    for (const TokenId token : output)
      if (isMarkup(token)) markupOut.push_back(token);
    if (markupOut != markupIn) Fail("the markup did not come back once each and in order");
    if (!reverse && output != passedIn) Fail("an untranslated text did not come back as it was");
  }
  return 0;
}
