// Small questions about a token's text that the English segmentation stages share.
#pragma once

#include <string_view>

#include "core/pipeline/TokenId.h"

class TokenTextStore;

// The token's registered text, or an empty view when it has none (or there is no store); whether
// it has text at all is told by HasTokenText.
std::u16string_view TokenText(TokenId token, const TokenTextStore* store);
bool HasTokenText(TokenId token, const TokenTextStore* store);

// True when the text is exactly the given one; false for a token without text.
bool TokenTextIs(TokenId token, const TokenTextStore* store, std::u16string_view text);

// A blank token: a "Newline", "Space" or "Tab", or a "Word" whose text is empty or only wide
// white space. A "Word" without registered text is not blank.
bool IsBlankToken(TokenId token, const TokenTextStore* store);

// Gives the token another kind, keeping its serial (and so its text and records).
constexpr TokenId WithKind(TokenId token, int kind) {
  return (token & ~static_cast<TokenId>(0xFF)) | (static_cast<TokenId>(kind) & 0xFFu);
}
