// The refusal to give features or paraphrases to a fine part of speech that is not the base of
// its CF group.
#pragma once

#include <exception>

// Features and paraphrases belong to a CF group and live on its base; set them there.
class CannotSetThatOnCF : public std::exception {
 public:
  const char* what() const noexcept override;
};
