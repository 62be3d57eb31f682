// What became of each sentence in the sentence driver, told to an optional observer (quality
// measurement, traces). The driver works the same with or without one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/pipeline/TokenId.h"
#include "translator/sentence/SentenceWord.h"

class TokenTextStore;

enum class SentenceOutcome : uint8_t {
  kParsedWhole,   // one parse covers the sentence as a whole S
  kFragments,     // translated from pieces: a fragment parse or the flat chain
  kUntranslated,  // passed on as it came
};

// Valid only during the call that hands it over.
struct SentenceReport {
  SentenceOutcome outcome;
  const std::vector<TokenId>& sourceTokens;  // as collected, the end token last
  const std::vector<TokenId>& outputTokens;  // the Spanish pieces; empty when untranslated
  // One record per piece with the source tokens it translates; empty when the chain keeps no
  // alternates or the sentence is untranslated.
  const std::vector<AlternateRecord>& pieces;
  // The words that no dictionary has ({narrow text, start offset}); null when the sentence went
  // on before its words were looked up.
  const std::vector<SentenceText20>* unknownWords;
  // The texts of the tokens, when the chain keeps them.
  const TokenTextStore* texts = nullptr;
};

class SentenceObserver {
 public:
  virtual ~SentenceObserver() = default;
  // Called once per collected sentence, after its translation and before its tokens go on.
  virtual void SentenceDone(const SentenceReport& report) = 0;
};
