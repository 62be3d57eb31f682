// Tokens made by hand over the built-in HTML scheme, for the tests of the markup state tracker,
// the state recorder and the output annotator. Header-only.
#pragma once

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTokenKind.h"
#include "markup/SGMLMarkupTags.h"
#include "tests/support/BuiltinMarkupScheme.h"

// Each string in brackets, its units as bytes: "[<p>][]" for a P start tag and an empty string.
inline std::string BracketedStrings(const std::vector<std::u16string>& strings) {
  std::string joined;
  for (const std::u16string& s : strings) {
    joined += '[';
    for (char16_t unit : s) joined += static_cast<char>(unit);
    joined += ']';
  }
  return joined;
}

class MarkupTokenMaker {
 public:
  MarkupTokenMaker() : tags_(BuiltinHTMLScheme()) { tags_.SetTokenTextStore(&store_); }

  TokenId Make(int kind, const std::u16string& text) {
    TokenId token = 0;
    allocator_.NewToken(&token, kind);
    store_.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    return token;
  }
  TokenId MakeWithoutText(int kind) {
    TokenId token = 0;
    allocator_.NewToken(&token, kind);
    return token;
  }
  // A markup token of the kind its text asks for: EndTag for "</", CharRef for "&", else
  // StartTag.
  TokenId Tag(const std::u16string& text) {
    int kind = MarkupTokenKind::StartTag;
    if (text.starts_with(u"</")) kind = MarkupTokenKind::EndTag;
    if (text.starts_with(u"&")) kind = MarkupTokenKind::CharRef;
    return Make(kind, text);
  }
  TokenId Word(const std::u16string& text) { return Make(TokenKind::Word, text); }
  TokenId Space() { return Make(TokenKind::Space, u" "); }
  TokenId EndOfSentence() { return MakeWithoutText(TokenKind::EndOfSentence); }

  // The texts of the tokens joined with "|"; a token without text is written "#kind".
  std::string Texts(const std::vector<TokenId>& tokens) const {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (i != 0) joined += '|';
      joined += TextOf(tokens[i]);
    }
    return joined;
  }
  std::string TextOf(TokenId token) const {
    const char16_t* text = nullptr;
    if (!store_.GetText(token, &text)) return "#" + std::to_string(GetTokenKind(token));
    std::string narrow;
    for (; *text != 0; ++text) narrow += static_cast<char>(*text);
    return narrow;
  }

  SGMLMarkupTags& Tags() { return tags_; }
  TokenTextStore& Store() { return store_; }
  TokenIdAllocator& Allocator() { return allocator_; }

 private:
  TokenIdAllocator allocator_;
  TokenTextStore store_;
  SGMLMarkupTags tags_;
};
