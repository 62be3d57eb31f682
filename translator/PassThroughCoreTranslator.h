// A sentence driver that translates nothing: every token of its upstream goes on unchanged.
#pragma once

#include "translator/CoreTranslator.h"

// Tests use it to run chains whose output is their input.
class PassThroughCoreTranslator : public CoreTranslator {
 public:
  ~PassThroughCoreTranslator() override;

  TokenId* NextToken(TokenId* out) override;
};
