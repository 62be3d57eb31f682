// The annotator of the alternate-translation chain.
#include "markup/output/HTMLAltTransAnnotator.h"

HTMLAltTransAnnotator::~HTMLAltTransAnnotator() = default;

void HTMLAltTransAnnotator::SetContextTokens(const std::vector<TokenId>& tokens) {
  HTMLAnnotator::SetContextTokens(tokens);
  savedContext_ = tokens;
}

void HTMLAltTransAnnotator::AfterSentence() { ResetTagStack(savedContext_); }
