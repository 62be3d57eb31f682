// Compact text dumps of token streams for tests, such as "Word:don|SingleCloseQuote:'|Word:t".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenId.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindRegistry.h"
#include "core/pipeline/TokenTextStore.h"

// One token as "Kind:text", or "Kind" when the token has no text. The kind is its registered
// name (its number when it has none). The text is UTF-8; control characters are written "\xNN",
// surrogates "\uXXXX", and "|" and "\" are escaped with "\", so the dump splits unambiguously.
inline std::string DumpToken(TokenId token, const TokenTextStore& store) {
  std::string dump = TokenKindRegistry::Instance()->NameOf(GetTokenKind(token));
  if (dump.empty()) dump = std::to_string(GetTokenKind(token));
  const char16_t* text = nullptr;
  int length = 0;
  if (!store.GetTextAndLength(token, &text, &length)) return dump;
  dump += ':';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < length; ++i) {
    const uint32_t unit = text[i];
    if (unit < 0x20 || unit == 0x7F) {
      dump += "\\x";
      dump += kHex[unit >> 4];
      dump += kHex[unit & 0xF];
    } else if (unit == '|' || unit == '\\') {
      dump += '\\';
      dump += static_cast<char>(unit);
    } else if (unit < 0x80) {
      dump += static_cast<char>(unit);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      dump += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) dump += kHex[(unit >> shift) & 0xF];
    } else if (unit < 0x800) {
      dump += static_cast<char>(0xC0 | (unit >> 6));
      dump += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      dump += static_cast<char>(0xE0 | (unit >> 12));
      dump += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      dump += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return dump;
}

// The tokens joined with "|".
inline std::string DumpTokens(const std::vector<TokenId>& tokens, const TokenTextStore& store) {
  std::string dump;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i != 0) dump += '|';
    dump += DumpToken(tokens[i], store);
  }
  return dump;
}

// Pulls tokens from a wired producer up to the first "EOF", which is not included. Gives up after
// limit tokens, so a stage that never ends fails the test instead of hanging it.
inline std::vector<TokenId> PullUntilEnd(Producer& producer, std::size_t limit = 10'000'000) {
  std::vector<TokenId> tokens;
  TokenId token = 0;
  while (tokens.size() < limit &&
         GetTokenKind(*producer.NextToken(&token)) != TokenKind::EndOfInput)
    tokens.push_back(token);
  return tokens;
}

// The texts of the tokens joined; tokens without text add nothing.
inline std::u16string JoinTokenTexts(const std::vector<TokenId>& tokens,
                                     const TokenTextStore& store) {
  std::u16string joined;
  for (TokenId token : tokens) {
    const char16_t* text = nullptr;
    int length = 0;
    if (store.GetTextAndLength(token, &text, &length))
      joined.append(text, static_cast<std::size_t>(length));
  }
  return joined;
}
