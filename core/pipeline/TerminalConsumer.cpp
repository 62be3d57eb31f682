// The last stage of a pipeline, which the chain's driver pumps.
#include "core/pipeline/TerminalConsumer.h"

TerminalConsumer::~TerminalConsumer() = default;

TokenTextStore* TerminalConsumer::SetTokenTextStore(TokenTextStore* store) {
  store_ = store;
  return store;
}
