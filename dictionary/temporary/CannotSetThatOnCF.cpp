// The refusal to give features or paraphrases to a CF group member.
#include "dictionary/temporary/CannotSetThatOnCF.h"

const char* CannotSetThatOnCF::what() const noexcept {
  return "features and paraphrases can only be set on the base of a CF group, not on one of its "
         "inflected forms";
}
