// A sentence driver that translates nothing: every token of its upstream goes on unchanged.
#pragma once

#include "translator/CoreTranslator.h"

// What a chain makes when no driver is given, until the translating driver takes its place
// (MakeDefaultCoreTranslator); tests use it to run chains whose output is their input.
class PassThroughCoreTranslator : public CoreTranslator {
 public:
  ~PassThroughCoreTranslator() override;

  TokenId* NextToken(TokenId* out) override;
};

// The driver a chain makes and owns when it is given none.
CoreTranslator* MakeDefaultCoreTranslator();
