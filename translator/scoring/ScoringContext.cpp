// The scoring context of one sentence.
#include "translator/scoring/ScoringContext.h"

#include <algorithm>

#include "grammar/GrammarTables.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/sentence/SentenceState.h"

// Ties the score features to one sentence and its grammar by keeping pointers into both, which
// must outlive the context. The constructors differ only in who owns the semantic classes, and
// KeepReadingParts stores lexical scores for KnownReadingParts to return.
ScoringContext::ScoringContext(SentenceState& state, const GrammarTables& grammar)
    : state(&state),
      sentenceFeatures(&state.features),
      dictionaryScores(&state.dictionaryScores),
      grammar(&grammar),
      capsSequenceSymbol(CapsSequenceSymbol()),
      chainTopSymbol(ChainTopSymbol()),
      ownClasses_(std::make_unique<const SemanticClasses>(grammar.Contents())),
      classes(*ownClasses_),
      dialogDomainFlag_(&state.dialogDomainFlag) {}

ScoringContext::ScoringContext(SentenceState& state, const GrammarTables& grammar,
                               const SemanticClasses& sharedClasses)
    : state(&state),
      sentenceFeatures(&state.features),
      dictionaryScores(&state.dictionaryScores),
      grammar(&grammar),
      capsSequenceSymbol(CapsSequenceSymbol()),
      chainTopSymbol(ChainTopSymbol()),
      classes(sharedClasses),
      dialogDomainFlag_(&state.dialogDomainFlag) {}

void ScoringContext::KeepReadingParts(uint32_t readingIndex, uint16_t lengthMinusOne,
                                      uint16_t lastWord, const ReadingScoreParts& parts) {
  if (readingIndex >= knownReadings_.size()) {
    // Growing to the sentence's reading count at once avoids repeated resizing. It can move the
    // entries, so pointers from KnownReadingParts do not survive this call.
    knownReadings_.resize(std::max<size_t>(size_t{readingIndex} + 1, state->readings.size()));
  }
  // Each reading has one entry: keeping it for another span replaces the first.
  knownReadings_[readingIndex] = {parts, lengthMinusOne, lastWord, true};
}
