// Gives back the tokens of each untranslated span, just before the sink.
#pragma once

#include <deque>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class CompoundTokenDatabase;
class TokenIdAllocator;

// Each NoTranslate token is replaced by the tokens recorded for it by the no-translate grouping,
// in their order and with their own ids; one without a record (or with an empty one) is dropped.
// Every other token passes unchanged and in order.
//
// The tokens of a span never pass the character-set filter, and the reference substitution
// earlier in the chain has turned the references written in the span into bare characters: put
// out as they are, "&lt;" in a CODE element would come out as a live "<". So when the chain's
// reference database is given (SetReferenceTokens), a text token of a span that was made from a
// reference is given back as the reference token it came from, as the document wrote it; a
// reference that stands in the span already (a preserved one) is not written twice.
//
// The databases and the allocator are not owned; the no-translate database is required.
class NoTranslateExpander : public Filter {
 public:
  NoTranslateExpander(Producer* upstream, TokenIdAllocator* allocator,
                      CompoundTokenDatabase* noTranslateTokens);
  ~NoTranslateExpander() override;

  // The database of tokens made from character references; null (the default) gives the span's
  // tokens back exactly as recorded.
  void SetReferenceTokens(const CompoundTokenDatabase* referenceTokens);

  TokenId* NextToken(TokenId* out) override;

  // Queues the tokens recorded for the NoTranslate token; false when it has no record.
  bool ExpandNoTranslate(TokenId token);

 private:
  std::deque<TokenId> ready_;
  CompoundTokenDatabase* noTranslateTokens_;
  const CompoundTokenDatabase* referenceTokens_ = nullptr;
};
