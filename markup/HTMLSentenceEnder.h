// Ends sentences at block-level markup.
#pragma once

#include <deque>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenIdAllocator;

// Surrounds every tag of a BREAKING element, and every NoTranslate token, with EndOfSentence
// tokens, never putting two in a row. Every upstream token comes out once, in order. Token
// texts are read through the tables' store; the tables and allocator are not owned.
class HTMLSentenceEnder : public Filter {
 public:
  HTMLSentenceEnder(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator);
  ~HTMLSentenceEnder() override;

  TokenId* NextToken(TokenId* out) override;

 private:
  bool IsBreaking(TokenId token) const;
  void QueueEndOfSentence();

  MarkupTags* tags_;
  std::deque<TokenId> output_;
  bool lastWasEndOfSentence_ = false;
};
