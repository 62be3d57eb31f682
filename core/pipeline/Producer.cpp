// A pipeline stage that hands out tokens on request.
#include "core/pipeline/Producer.h"

Producer::~Producer() = default;

TokenIdAllocator* Producer::SetTokenIdAllocator(TokenIdAllocator* allocator) {
  allocator_ = allocator;
  return allocator;
}

TokenTextStore* Producer::SetTokenTextStore(TokenTextStore* store) {
  store_ = store;
  return store;
}
