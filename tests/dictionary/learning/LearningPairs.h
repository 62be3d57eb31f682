// Pairs of a fine part of speech and one of its translations, built in a temporary dictionary,
// for the learning tests.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/FinePOSCodes.h"
#include "support/TestEntryBuilder.h"

struct LearningPair {
  FinePOS_EX fine;
  Paraphrase_EX paraphrase;
};

// A new entry of the headword with one fine POS (the symbol and codes) and one translation.
inline LearningPair AddLearningPair(Dictionary_EX dictionary, const std::string& headword,
                                    int16_t symbol, const FinePOSCodes& codes,
                                    int32_t translationKey) {
  TestEntryBuilder entry(dictionary, headword);
  entry.FinePOS(symbol).Codes(codes.Get(0), codes.Get(1), codes.Get(2)).Paraphrase(translationKey);
  return {entry.CurrentFinePOS(), entry.CurrentParaphrase()};
}
