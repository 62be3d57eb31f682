// The sentence driver of an alternate-translations request: translates the sentence that holds
// the selection once per competing analysis of the smallest ambiguous span around it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "translator/alternates/AltScoreGraph.h"
#include "translator/alternates/SelectionRegions.h"
#include "translator/driver/EtoJTranslator.h"

class GraphNodePool;
class SentenceState;

// The first FillOutput computes the alternatives; each later one emits the next alternative
// whose Spanish text differs from those emitted before (its Word tokens, then the sentence's end
// token, with its alternates records under that token). After the last one: the sentence
// unchanged when nothing was emitted, then an end-of-input token. Work limits and lack of memory
// leave FillOutput for the caller. Used by one thread.
class EtoJAltTranslator : public EtoJTranslator {
 public:
  static constexpr uint16_t kTopParses = 20;
  static constexpr uint16_t kNotComputed = 65535;

  EtoJAltTranslator();
  ~EtoJAltTranslator() override;

  void FillOutput() override;
  // Takes the begin- and end-selection tokens.
  bool OfferToken(TokenId token, uint32_t offset) override;

  // Collects, prepares and parses the sentence, finds its ambiguous span and ranks the choices;
  // sets the alternative count (0 when the sentence cannot be parsed, 1 without a span).
  void ComputeAlternatives();
  void SelectAlternative(uint16_t index);

  uint16_t AlternativeCount() const { return alternativeCount_; }
  const SelectionRegions& Regions() const { return regions_; }
  GraphNodePool* Pool() const { return pool_.get(); }

 private:
  // Emits alternative nextAlternative_ and the ones after it until one has a new text; false
  // when none is left.
  bool EmitNextAlternative();
  void EndOutput();

  uint16_t alternativeCount_ = kNotComputed;
  uint32_t nextAlternative_ = 0;
  std::set<std::u16string> producedTexts_;
  uint8_t emittedAny_ = 0;
  // The readings of keptState_ borrow the dictionaries under lookupDictionary_, which is declared
  // first so that it dies last; the destructor drops the state first anyway.
  std::optional<Dictionary_EX> lookupDictionary_;
  std::unique_ptr<SentenceState> keptState_;
  std::vector<TokenId> sentenceTokens_;
  // The sentence as the core reads it: words that code page 1252 cannot hold under stand-in
  // names.
  std::vector<TokenId> coreTokens_;
  SelectionRegions regions_;
  std::unique_ptr<GraphNodePool> pool_;
  std::unique_ptr<AltScoreGraph> scoreGraph_;
  bool ended_ = false;
};
