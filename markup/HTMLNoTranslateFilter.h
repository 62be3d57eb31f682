// Brackets the elements that the scheme keeps from translation.
#pragma once

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Puts a StopTranslating token before the start tag of a DONTTRANSLATE element and a
// StartTranslating token after the token that closes it: its matching end tag, or the first
// markup the element may not contain (which stays inside the span), or a markup token whose text
// is missing. Elements do not nest: inside an open element the first matching end tag closes it.
// Reads one upstream token per call at most. The tables and allocator are not owned.
class HTMLNoTranslateFilter : public Filter {
 public:
  HTMLNoTranslateFilter(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                        TokenTextStore* store);
  ~HTMLNoTranslateFilter() override;

  TokenId* NextToken(TokenId* out) override;

 private:
  // The token's text when it is markup with text in the store; null otherwise.
  const char16_t* MarkupText(TokenId token) const;
  TokenId NewToken(int kind);

  MarkupTags* tags_;
  TokenId pending_ = ~0xFFu;      // kind byte 0: none
  TokenId openElement_ = ~0xFFu;  // kind byte 0: none
};
