// The classes of tokens that the markup state tracker and the output annotator tell apart:
// blanks, content, markup and its kinds.
#pragma once

#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenTextStore;

// Reads texts through the store it is given; a token whose text cannot be read is never markup
// of any kind (not a start tag, end tag, reference or single markup). Neither pointer is owned.
class MarkupTokenClasses {
 public:
  MarkupTokenClasses(const MarkupTags* tags, const TokenTextStore* store)
      : tags_(tags), store_(store) {}

  // Newline, Space or Tab, or a Word whose text is all wide white space (an empty text too).
  bool IsBlank(TokenId token) const;
  // A punctuation or word kind other than Newline, Space and Tab.
  static bool IsContent(TokenId token);

  // One of the markup kinds (its text is not needed).
  bool IsMarkup(TokenId token) const;
  // The text of a markup token, or null when the token is not markup or has no text.
  const char16_t* MarkupText(TokenId token) const;
  // The markup type of a markup token whose text classifies; -1 otherwise.
  int ClassifiedType(TokenId token) const;
  bool Classifies(TokenId token) const { return ClassifiedType(token) >= 0; }

  // Markup classifying as a start tag that is not an empty element: it opens an element.
  bool IsOpenableStartTag(TokenId token) const;
  // Kind 0, or markup that is an empty element (empty tags, declarations, references).
  bool IsSingleMarkup(TokenId token) const;
  // What may be attached in front of a later token: an openable start tag or single markup.
  bool IsAttachable(TokenId token) const { return IsOpenableStartTag(token) || IsSingleMarkup(token); }
  bool IsEndTag(TokenId token) const;
  bool IsReference(TokenId token) const;

  // The text of any token, or null.
  const char16_t* Text(TokenId token) const;

 private:
  const MarkupTags* tags_;
  const TokenTextStore* store_;
};
