// Turns character references into the characters they stand for.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class CompoundTokenDatabase;
class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Follows the SGML tokenizer. A reference token that stands for a known character becomes a
// new token holding that character (kind Space for TAB, LF, VT, FF, CR and space; the typographic
// quotes and dashes of code page 1252's 145 to 151 and 183 get their own kinds; Word otherwise),
// with the reference token recorded as its one component. A reference declared PRESERVE stays
// in the stream as a StartTag before its character. Named references are looked up in the
// scheme (letter case counts); the no-break space becomes a plain space. A numeric reference
// above U+FFFF gives its surrogate pair; one to 0 or past U+10FFFF, like any undeclared
// reference, stays as written: a complete one ("&" ... ";") as markup, any other as one Word per
// character. Every other token passes unchanged and in order.
//
// The tables, allocator, store and database are not owned; the database may be null (nothing
// is recorded).
class HTMLRefSubstituter : public Filter {
 public:
  HTMLRefSubstituter(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                     TokenTextStore* store, CompoundTokenDatabase* database, bool substituteNamed);
  ~HTMLRefSubstituter() override;

  TokenId* NextToken(TokenId* out) override;

  // Whether the token is a reference with a numeric value; the character's text (one unit, or a
  // surrogate pair) and its token kind are written then.
  bool ParseNumericRef(TokenId token, std::u16string* text, int* kind) const;
  // A new token of the kind whose text is the given character.
  TokenId MakeCharToken(int kind, std::u16string_view text);

 private:
  void ProcessToken(TokenId token);

  MarkupTags* tags_;
  CompoundTokenDatabase* database_;
  bool substituteNamed_;
  std::deque<TokenId> pending_;
};

// The value of a numeric reference ("&#233;", "&#xE9;", "&xE9;", with or without the ";"):
// false for a text that is not one. The value is not reduced; values too large for 32 bits give
// UINT32_MAX. A hexadecimal reference without digits has the value 0.
bool ParseNumericCharRef(std::u16string_view text, uint32_t* value);
// Whether the text begins with "&" and ends with ";".
bool IsCompleteCharRef(std::u16string_view text);
