// Writes the characters of translated text that the markup scheme names as references.
#pragma once

#include <string>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Every character of a text token that the scheme's reference table names is written as "&",
// the name and ";" (so "<", "&" and the accented letters of the translation come out as
// references), and the new text replaces the token's text under the same token id. Markup tokens
// whose text classifies pass unchanged; tokens without text too. Keeps no state between tokens.
//
// The tables, allocator and store are not owned. Without tables nothing is escaped.
class HTMLCharSetFilter : public Filter {
 public:
  HTMLCharSetFilter(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                    TokenTextStore* store);
  ~HTMLCharSetFilter() override;

  TokenId* NextToken(TokenId* out) override;

  // Replaces each UTF-16 unit of text that has a reference name by that reference; units are
  // taken one by one, so each half of a surrogate pair stands alone. True when anything changed.
  bool EscapeText(std::u16string& text) const;

 private:
  // Whether the token is markup whose text is known and classifies.
  bool IsClassifiedMarkup(TokenId token) const;

  MarkupTags* tags_;
};
