// The output stage of a translating chain that carries part-of-speech marker tokens on.
#include "translator/POSRetriever.h"

#include "translator/POSMarkerTokens.h"

POSRetriever::POSRetriever(Producer* upstream, TokenIdAllocator* allocator) : Filter(upstream) {
  RegisterPOSMarkerTokens();
  SetTokenIdAllocator(allocator);
}

POSRetriever::~POSRetriever() { ReleasePOSMarkerTokens(); }

TokenId* POSRetriever::NextToken(TokenId* out) { return GetProducer()->NextToken(out); }
