// A source and a tokenizer stage wired together, for the tests of the English front end.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/LexTokenizer.h"
#include "support/PipelineSpies.h"
#include "support/TokenStreamDump.h"

using UpstreamItems = std::vector<std::pair<int, std::u16string>>;

// Owns the allocator, the store, a ListSource over the items and the tokenizer behind it.
template <typename Tokenizer = LexTokenizer>
class TokenizerHarness {
public:
  explicit TokenizerHarness(UpstreamItems items, CompoundTokenDatabase* compounds = nullptr)
      : source_("source", &log_, std::move(items)),
        tokenizer_(&source_, &allocator_, &store_, compounds) {
    source_.SetTokenIdAllocator(&allocator_);
    source_.SetTokenTextStore(&store_);
  }

  std::vector<TokenId> Tokens() { return PullUntilEnd(tokenizer_); }
  std::string Dump() { return DumpTokens(Tokens(), store_); }

  TokenIdAllocator& allocator() { return allocator_; }
  TokenTextStore& store() { return store_; }
  Tokenizer& tokenizer() { return tokenizer_; }

private:
  CallLog log_;
  TokenIdAllocator allocator_;
  TokenTextStore store_;
  ListSource source_;
  Tokenizer tokenizer_;
};

// The dump of one text delivered as one upstream "Word" token.
inline std::string TokenizeToDump(const std::u16string& text) {
  TokenizerHarness<> harness({{TokenKind::Word, text}});
  return harness.Dump();
}
