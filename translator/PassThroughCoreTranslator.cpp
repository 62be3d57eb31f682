// A sentence driver that translates nothing.
#include "translator/PassThroughCoreTranslator.h"

PassThroughCoreTranslator::~PassThroughCoreTranslator() = default;

TokenId* PassThroughCoreTranslator::NextToken(TokenId* out) {
  return GetProducer()->NextToken(out);
}
