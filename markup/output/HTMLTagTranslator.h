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
// The tables, allocator and store are not owned; the upstream may be connected later.
class HTMLTagTranslator : public Filter {
 public:
  HTMLTagTranslator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                    TokenTextStore* store);
  ~HTMLTagTranslator() override;

  TokenId* NextToken(TokenId* out) override;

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

  MarkupTags* tags_;
};
