// The last stage of a pipeline, which the chain's driver pumps.
#pragma once

#include "core/pipeline/Consumer.h"

class Producer;
class TokenTextStore;

// Nothing moves in a chain unless this stage asks for it.
class TerminalConsumer : public Consumer {
public:
  explicit TerminalConsumer(Producer* upstream = nullptr) : Consumer(upstream) {}
  ~TerminalConsumer() override;

  // Stores the pointer (not owned) and returns it.
  virtual TokenTextStore* SetTokenTextStore(TokenTextStore* store);

  // Pulls as many tokens as it chooses and processes them; true when it wants to be called
  // again, false once it has pulled the "EOF" token (or at once, if it has nothing to do).
  virtual bool Consume() = 0;

protected:
  TokenTextStore* GetTokenTextStore() const { return store_; }

private:
  TokenTextStore* store_ = nullptr;
};
