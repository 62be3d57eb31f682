/*
 * Ranks two readings by priority class, then by the scores of their dictionaries; one overload
 * takes the settings and scores from the sentence and forwards to the other.
 */
#include "translator/lexical/EntryPreference.h"

#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

int32_t CompareEntryPreference(std::unique_ptr<FinePOS_EX> first,
                               std::unique_ptr<FinePOS_EX> second, bool honourClass2,
                               bool honourClass5, const DictionaryScoreTable& scores) {
  if (second == nullptr) return first != nullptr ? 1 : 0;
  if (first == nullptr) return -1;
  const int firstClass = EffectivePriorityClass(*first, honourClass2, honourClass5);
  const int secondClass = EffectivePriorityClass(*second, honourClass2, honourClass5);
  if (firstClass == 5) {
    if (secondClass != 5) return 1;
  } else if (firstClass == 2) {
    if (secondClass == 5) return -1;
  } else {
    // Two readings of class 0 give -1 in either order, so the order of the arguments matters.
    return -1;
  }
  const double firstScore = scores.Score(DictionaryNumberOf(*first));
  const double secondScore = scores.Score(DictionaryNumberOf(*second));
  // Scores 1 and 3 give 2, so first wins; 1 and 1.5 give 0.
  return static_cast<int32_t>(secondScore - firstScore);
}

int32_t CompareEntryPreference(std::unique_ptr<FinePOS_EX> first,
                               std::unique_ptr<FinePOS_EX> second, const SentenceState& state) {
  // honorPriority1 governs class 2 and honorPriority2 class 5.
  return CompareEntryPreference(std::move(first), std::move(second), state.honorPriority1 != 0,
                                state.honorPriority2 != 0, state.dictionaryScores);
}
