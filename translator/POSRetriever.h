// The output stage of a translating chain that carries part-of-speech marker tokens on to the
// job's sink.
#pragma once

#include "core/pipeline/Filter.h"

class TokenIdAllocator;

// Hands on every token of its upstream unchanged and in order, markers included.
class POSRetriever : public Filter {
 public:
  POSRetriever(Producer* upstream, TokenIdAllocator* allocator);
  ~POSRetriever() override;

  TokenId* NextToken(TokenId* out) override;
};
