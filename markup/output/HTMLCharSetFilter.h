// Writes the characters of translated text that the markup scheme names as references.
#pragma once

#include <string>
#include <string_view>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Every character of a text token that the scheme's reference table names is written as "&",
// the name and ";" (so "<", "&" and the accented letters of the translation come out as
// references), and the new text replaces the token's text under the same token id. A character
// that the document's character set cannot hold, and that has no name, is written as a numeric
// reference ("&#x141;"), so that no character of the text or of its translation is lost when the
// document is written in its character set. Markup tokens whose text classifies pass unchanged;
// tokens without text too.
//
// The document's character set is the one SetOutputCharset names (the job's owner knows what it
// writes); until one is named every character is held, as the output is UTF-16. Known names:
// UTF-8 and UTF-16 hold everything; windows-1252, ISO-8859-1, US-ASCII and Shift_JIS (and their
// usual aliases) what they hold; any other name is taken to hold ASCII alone.
//
// The tables, allocator and store are not owned. Without tables nothing is escaped.
class HTMLCharSetFilter : public Filter {
 public:
  HTMLCharSetFilter(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                    TokenTextStore* store);
  ~HTMLCharSetFilter() override;

  TokenId* NextToken(TokenId* out) override;

  // The character set the output document is written in; an empty name: every character.
  void SetOutputCharset(std::u16string_view name);

  // Replaces each UTF-16 unit of text that has a reference name by that reference (units are
  // taken one by one, so each half of a surrogate pair stands alone), and each other character
  // the document's character set cannot hold (a surrogate pair is one) by a numeric reference.
  // True when anything changed.
  bool EscapeText(std::u16string& text) const;

 private:
  // Whether the token is markup whose text is known and classifies.
  bool IsClassifiedMarkup(TokenId token) const;
  // Whether the character set in force holds the character.
  bool Holds(char32_t character) const;

  // What a character set holds.
  enum class Repertoire { All, Ascii, Latin1, CodePage1252, ShiftJis };

  MarkupTags* tags_;
  Repertoire repertoire_ = Repertoire::All;
};
