// The annotator of the alternate-translation chain.
#pragma once

#include "markup/output/HTMLAnnotator.h"

// Every alternate translation of a sentence is written with the markup recorded for that
// sentence, each as a whole, so that no alternate depends on what an earlier one wrote: the plain
// annotator already works so, and this class only names the chain's stage.
class HTMLAltTransAnnotator : public HTMLAnnotator {
 public:
  using HTMLAnnotator::HTMLAnnotator;
  ~HTMLAltTransAnnotator() override;
};
