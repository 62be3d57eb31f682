// A token source with the chain's allocator, text store and markup tables, for the tests of the
// markup output stages. Header-only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/SGMLMarkupTags.h"
#include "support/BuiltinMarkupScheme.h"
#include "support/MarkupInputHarness.h"
#include "support/TokenStreamDump.h"

// Hands out the tokens it is given, in order, then end-of-input tokens.
class TokenListSource : public Producer {
 public:
  TokenId* NextToken(TokenId* out) override {
    ++pulls;
    if (next_ < tokens.size()) {
      *out = tokens[next_++];
      return out;
    }
    return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
  }

  std::vector<TokenId> tokens;
  int pulls = 0;

 private:
  std::size_t next_ = 0;
};

class OutputStageRun {
 public:
  explicit OutputStageRun(const SGMLMarkupTags& scheme = BuiltinHTMLScheme()) : tags(scheme) {
    source.SetTokenIdAllocator(&allocator);
    source.SetTokenTextStore(&store);
    tags.SetTokenTextStore(&store);
  }

  // A new token with text, not queued.
  TokenId Make(int kind, const std::u16string& text) {
    TokenId token = MakeBare(kind);
    store.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    return token;
  }
  TokenId MakeBare(int kind) {
    TokenId token = 0;
    allocator.NewToken(&token, kind);
    return token;
  }
  // A new token queued at the source.
  TokenId Add(int kind, const std::u16string& text) {
    return source.tokens.emplace_back(Make(kind, text));
  }
  TokenId AddBare(int kind) { return source.tokens.emplace_back(MakeBare(kind)); }

  // "Kind:text" of each token up to the end of input, joined with "|".
  std::string Dump(Producer& last) {
    tokens = PullUntilEnd(last, 10'000);
    std::string dump;
    for (const TokenId token : tokens) {
      if (!dump.empty()) dump += '|';
      dump += DumpMarkupToken(token, store);
    }
    return dump;
  }

  // The texts of what the last Dump pulled, joined.
  std::u16string Text() const { return JoinTokenTexts(tokens, store); }

  TokenIdAllocator allocator;
  TokenTextStore store;
  SGMLMarkupTags tags;
  TokenListSource source;
  std::vector<TokenId> tokens;
};
