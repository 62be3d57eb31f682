// The learning capability as the compiled dictionary hands it out.
#pragma once

#include "dictionary/learning/Dictionary_EX_70Compiled_LearningInterface_Helper.h"

// Adds nothing to the file-backed implementation; its class is the one callers may confirm.
class Dictionary_EX_50Compiled_LearningInterface
    : public Dictionary_EX_70Compiled_LearningInterface_Helper {
 public:
  Dictionary_EX_50Compiled_LearningInterface() = default;
  ~Dictionary_EX_50Compiled_LearningInterface() override;
};
