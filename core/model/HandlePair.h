// A fine part of speech and one of its paraphrases, of the same entry: the dictionary sense of a
// translated word.
#pragma once

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"

// Both handles count their entry representation, so a copy is a new record over the same two
// representations (one reference more on each) and destroying a record releases both. A tree
// node owns its record; so does the alternate-word generator for its current candidate.
struct HandlePair {
  FinePOS_EX reading;
  Paraphrase_EX translation;
};
