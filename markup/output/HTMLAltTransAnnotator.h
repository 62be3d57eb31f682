// The annotator of the alternate-translation chain: every translation of the sentence starts
// from the same markup context.
#pragma once

#include <vector>

#include "core/pipeline/TokenId.h"
#include "markup/output/HTMLAnnotator.h"

class HTMLAltTransAnnotator : public HTMLAnnotator {
 public:
  using HTMLAnnotator::HTMLAnnotator;
  ~HTMLAltTransAnnotator() override;

  // Also keeps the tokens as the context each sentence starts from.
  void SetContextTokens(const std::vector<TokenId>& tokens) override;
  // Puts the output back into the saved context.
  void AfterSentence() override;

 private:
  std::vector<TokenId> savedContext_;
};
