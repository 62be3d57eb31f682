// A pipeline stage that hands out tokens on request.
#pragma once

#include "core/pipeline/TokenId.h"

class TokenIdAllocator;
class TokenTextStore;

// The chain owns the allocator and the store; the stage only points at them, and both must
// outlive it. A producer works on demand: it may pull its upstream several times per call, hold
// tokens back, make tokens and give them text, and change the kind of a token it passes on. The
// end of input is a token of kind 1 ("EOF"), which filters pass on.
class Producer {
public:
  Producer() = default;
  virtual ~Producer();
  Producer(const Producer&) = delete;
  Producer& operator=(const Producer&) = delete;

  // Both store the pointer and return it.
  virtual TokenIdAllocator* SetTokenIdAllocator(TokenIdAllocator* allocator);
  virtual TokenTextStore* SetTokenTextStore(TokenTextStore* store);

  // Writes the next token to *out and returns out. Calling it before the stage is wired is a
  // caller's mistake.
  virtual TokenId* NextToken(TokenId* out) = 0;

protected:
  TokenIdAllocator* GetTokenIdAllocator() const { return allocator_; }
  TokenTextStore* GetTokenTextStore() const { return store_; }

private:
  TokenIdAllocator* allocator_ = nullptr;
  TokenTextStore* store_ = nullptr;
};
