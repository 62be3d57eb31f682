// What the score features read of the sentence and the grammar, and the semantic results that
// the selectional-restriction features share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/FinePOS_EX.h"
#include "translator/scoring/SemanticClasses.h"

class DictionaryScoreTable;
struct FeatureVector;
class GrammarTables;
class SentenceState;

// The features of a lexical item that depend on its reading and span alone: the two dictionary
// preferences and the capitalisation.
struct ReadingScoreParts {
  std::array<float, 2> preferences{};
  float capitalisation = 0.0f;
};

struct ScoringContext {
  // The grammar's semantic classes are made for this context, or shared when the caller keeps
  // them (they must then outlive the context).
  ScoringContext(SentenceState& state, const GrammarTables& grammar);
  ScoringContext(SentenceState& state, const GrammarTables& grammar,
                 const SemanticClasses& sharedClasses);

  SentenceState* state;
  const FeatureVector* sentenceFeatures;
  const DictionaryScoreTable* dictionaryScores;
  const GrammarTables* grammar;
  uint32_t capsSequenceSymbol;  // CapsSequenceSymbol()
  uint32_t chainTopSymbol;      // ChainTopSymbol()

 private:
  std::unique_ptr<const SemanticClasses> ownClasses_;  // before classes, which may refer to it

 public:
  const SemanticClasses& classes;

  // Semantic results; the last four are set before they are read.
  uint8_t gate = 0;
  float selres = 0.0f;
  float nselres = 0.0f;
  float dist = 0.0f;
  float similarity = 0.0f;
  uint16_t frameClass = 0;
  float frameDepth = 0.0f;

  // The rule's log probability as the rule-probability feature reads it (the dialog domain's
  // value for a dialog rule when the sentence asks for it). Throws std::out_of_range for a rule
  // the grammar lacks.
  // The parts the parser's lexical score worked out for the reading of that index over the span,
  // or null: a leaf of the forest reads them back instead of working them out again.
  const ReadingScoreParts* KnownReadingParts(uint32_t readingIndex, uint16_t lengthMinusOne,
                                             uint16_t lastWord) const {
    if (readingIndex >= knownReadings_.size()) return nullptr;
    const KnownReading& known = knownReadings_[readingIndex];
    if (!known.known || known.lengthMinusOne != lengthMinusOne || known.lastWord != lastWord) {
      return nullptr;
    }
    return &known.parts;
  }
  void KeepReadingParts(uint32_t readingIndex, uint16_t lengthMinusOne, uint16_t lastWord,
                        const ReadingScoreParts& parts);

  float RuleLogProbability(uint16_t rule) const {
    if (rule < ruleLogProbabilities_.size() && *dialogDomainFlag_ == ruleLogProbabilitiesDialog_) {
      const float known = ruleLogProbabilities_[rule];
      if (known == known) return known;  // not the NaN of a rule not yet asked for
    }
    return WorkOutRuleLogProbability(rule);
  }

 private:
  const uint8_t* dialogDomainFlag_;  // the sentence's
  // The value depends on the rule and the sentence's dialog-domain flag alone, and every
  // derivation scored asks: known values are kept, with the flag they were worked out for.
  mutable std::vector<float> ruleLogProbabilities_;
  mutable uint8_t ruleLogProbabilitiesDialog_ = 0;
  [[gnu::noinline]] float WorkOutRuleLogProbability(uint16_t rule) const;

  struct KnownReading {
    ReadingScoreParts parts;
    uint16_t lengthMinusOne = 0;
    uint16_t lastWord = 0;
    bool known = false;
  };
  std::vector<KnownReading> knownReadings_;  // by reading index
};

// The small record that the lexical features read when only a reading is at hand.
struct SpanReading {
  uint16_t lengthMinusOne = 0;
  uint16_t lastWord = 0;
  FinePOS_EX reading;
};
