// Removes and translates tag attributes on output, as the markup scheme says.
#pragma once

#include <string>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"
#include "markup/MarkupTags.h"

class TokenIdAllocator;
class TokenTextStore;

// Stands after the annotator. A markup token whose tag the scheme gives a DONTCOPYATTRIBUTES list
// loses the first valid occurrence of each listed attribute (name, "=" and value). Then, when the
// scheme has a global TRANSLATEATTRIBUTES list or the tag has one of its own, the value of the
// first occurrence of each such attribute written as name "=" value goes through
// MapAttributeText and is written back. A token that changed, or whose attributes were mapped,
// leaves as a new token of the same kind; any other token (the end of input included) passes
// unchanged and in order. A token whose text the store does not know passes unchanged.
//
// With a character set named (SetCharsetDeclaration), the stage also makes the document declare
// it: an XML declaration names it as its encoding (NameEncodingInXmlDeclaration); a META tag
// that declares a character set (a CHARSET attribute, or HTTP-EQUIV Content-Type with a CONTENT
// attribute) names it instead, the rest of the tag as written, under a new token
// when the name changes; and a whole document (one with an HTML, HEAD or BODY start tag or a
// DOCTYPE) that declares none by the end of its head gets
// <META http-equiv="Content-Type" content="text/html; charset=..."> in front of the first token
// that ends the head (a HEAD end tag, a BODY or SCRIPT start tag, or other markup a head may not
// hold). A fragment gets no tag of its own.
//
// The tables, allocator and store are not owned; the upstream may be connected later.
class HTMLTagTranslator : public Filter {
 public:
  HTMLTagTranslator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                    TokenTextStore* store);
  ~HTMLTagTranslator() override;

  TokenId* NextToken(TokenId* out) override;

  // The name of the character set the output is written in; empty (the start) leaves every
  // declaration as written. Turns the declaration step on when the name is not empty.
  void SetCharsetDeclaration(const std::u16string& charset);
  // Turns the declaration step off, as for a text that continues a document, or on again.
  void SetInsertCharsetMeta(bool insert) { insertCharsetMeta_ = insert; }

  // The value of a translatable attribute, as written and without its quotes, to write back in
  // its place. Returns it unchanged; a subclass may give another text, which is then written so
  // that it stays inside its quotes.
  virtual std::u16string MapAttributeText(const std::u16string& value);

 protected:
  // The token with the scheme's DONTCOPYATTRIBUTES of its tag removed; token itself when nothing
  // was removed, else a new token of the same kind.
  TokenId DropAttributes(TokenId token, const MarkupTagRecord& record);
  // The token with its translatable attribute values mapped; token itself when none was found,
  // else a new token of the same kind.
  TokenId MapAttributes(TokenId token, const MarkupTagRecord* record);
  // Maps the value of the attribute's first valid occurrence in tag, written as name "=" value
  // (quoted values need their closing quote, unquoted ones a blank, "=" or ">" after them). True
  // when a value was mapped, even to the same text.
  bool MapAttributeValue(std::u16string& tag, const std::u16string& name);

 private:
  // The token's text in the store, when the token is markup and has one.
  bool MarkupText(TokenId token, std::u16string* text) const;
  TokenId Reissue(TokenId token, const std::u16string& text);
  // The character-set step for one token: the token to yield now (a declaration made in front of
  // it leaves the token in pendingToken_).
  TokenId DeclareCharset(TokenId token);

  MarkupTags* tags_;
  bool insertCharsetMeta_ = false;
  std::u16string charset_;
  bool metaInserted_ = false;    // the document has its declaration, or never gets one
  bool wholeDocument_ = false;   // an HTML, HEAD or BODY start tag or a DOCTYPE went by
  TokenId pendingToken_ = 0;     // kind byte 0: nothing held back
};
