// Folds each bracketed no-translate span into one opaque token.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class CompoundTokenDatabase;
class TokenIdAllocator;

// Everything between a StopTranslating token and its StartTranslating token becomes one
// NoTranslate token without text, whose components in the database are the tokens it replaced,
// in order. The bracketing tokens are dropped; the end of input closes a span left open. The
// allocator and database are not owned; the database is required.
class NoTranslateFilter : public Filter {
 public:
  NoTranslateFilter(Producer* upstream, TokenIdAllocator* allocator,
                    CompoundTokenDatabase* database);
  ~NoTranslateFilter() override;

  TokenId* NextToken(TokenId* out) override;

  // Makes a NoTranslate token of the collected tokens and empties the collection; false when
  // nothing is collected.
  virtual bool MakeNoTranslateToken(TokenId* out);

 private:
  void CloseSpan();

  std::deque<TokenId> output_;
  CompoundTokenDatabase* database_;
  std::vector<TokenId> collected_;
  int32_t depth_ = 0;
};
