// Ends sentences at block-level markup, and at the line breaks and wide gaps of preformatted
// text.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;

// Surrounds every tag of a BREAKING element, and every NoTranslate token, with EndOfSentence
// tokens, never putting two in a row. Inside an element that keeps its white space (PRE,
// TEXTAREA, LISTING, XMP, PLAINTEXT, or any element whose style attribute sets white-space to
// pre, pre-wrap, pre-line or break-spaces), a line break and a run of two or more blanks or a
// tab also end a sentence in front of them (one end for a gap of several): the lines and columns of such text are translated
// one by one, and the white space between them leads the next sentence, which keeps it as
// written. Every upstream token comes out once, in order. Token texts are read through the
// tables' store; the tables and allocator are not owned.
class HTMLSentenceEnder : public Filter {
 public:
  HTMLSentenceEnder(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator);
  ~HTMLSentenceEnder() override;

  TokenId* NextToken(TokenId* out) override;

 private:
  bool IsBreaking(TokenId token) const;
  // Follows the elements that keep their white space as their tags go by.
  void NoteWhiteSpaceElement(TokenId token);
  // Whether a token inside such an element starts a new line or column.
  bool IsLayoutBreak(TokenId token) const;
  void QueueEndOfSentence();

  // An open element that keeps its white space: its tag name (upper case) and how many elements
  // of that name are open inside it, itself included.
  struct KeptSpace {
    std::u16string name;
    int depth;
  };

  MarkupTags* tags_;
  std::deque<TokenId> output_;
  bool lastWasEndOfSentence_ = false;
  bool lastWasLayoutBreak_ = false;
  std::vector<KeptSpace> keptSpace_;
};
