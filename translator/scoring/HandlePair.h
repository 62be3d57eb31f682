// A reading together with one of its translations, owned by the record that holds it.
#pragma once

#include "core/FinePOS_EX.h"
#include "core/Paraphrase_EX.h"

struct HandlePair {
  FinePOS_EX reading;
  Paraphrase_EX translation;
};
