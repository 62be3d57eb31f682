// A middle stage that hands on every token of its upstream unchanged.
#pragma once

#include "core/pipeline/Filter.h"

class PassThroughFilter : public Filter {
 public:
  explicit PassThroughFilter(Producer* upstream = nullptr) : Filter(upstream) {}
  ~PassThroughFilter() override;

  TokenId* NextToken(TokenId* out) override;
};
