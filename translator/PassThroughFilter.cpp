// A middle stage that hands on every token of its upstream unchanged.
#include "translator/PassThroughFilter.h"

PassThroughFilter::~PassThroughFilter() = default;

TokenId* PassThroughFilter::NextToken(TokenId* out) { return GetProducer()->NextToken(out); }
