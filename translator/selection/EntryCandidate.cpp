/*
 * Decides whether a translation is barred for a reading: the sentence's features and a stored
 * weight are tried first, then the user's block.
 */
#include "translator/selection/EntryCandidate.h"

#include "core/model/DictionaryLearningInterface_.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/ReadingFacts.h"

namespace {

DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* AvailableLearningOf(
    const FinePOS_EX& reading) {
  return reading.GetRep()->GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
}

}  // namespace

// ForestBuilder::AddLeaves also calls this alone, to let blocked translations back in when
// CheckEntryCandidate rejects all of a reading's translations.
bool IsContextExcluded(const FeatureVector& features, const FinePOS_EX& reading,
                       const Paraphrase_EX& translation) {
  if (!IsFeatureRestricted(translation)) return false;
  if (features.MatchParaphrase(translation)) return false;
  auto* learning = AvailableLearningOf(translation.GetFinePOS());
  if (learning == nullptr) return true;
  float weight = 0.0f;
  // Only the presence of a weight counts: a stored -1 also gives false here and is left to the
  // block test in CheckEntryCandidate.
  return !learning->GetWeight(reading, translation, &weight);
}

bool CheckEntryCandidate(const FinePOS_EX& reading, const Paraphrase_EX& translation,
                         const FeatureVector& features) {
  if (IsContextExcluded(features, reading, translation)) return true;
  return IsTranslationBlocked(AvailableLearningOf(reading), reading, translation);
}
