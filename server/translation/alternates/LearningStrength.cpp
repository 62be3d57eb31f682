// Learning from a user's choice of an alternative.
#include "server/translation/alternates/LearningStrength.h"

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/files/FileRangeLock.h"
#include "core/preferences/PreferencesHolder.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "server/preferences/PreferenceTags.h"
#include "userdict/LearningWeight.h"

uint32_t LearningStepsOf(std::string_view strength) {
  if (EqualsNoCaseAscii(strength, "Weak")) return 1;
  if (EqualsNoCaseAscii(strength, "Strong")) return 3;
  return 2;  // "Normal", and every other value
}

uint32_t LearningStepsOfPreferences(platform::IUnknown* preferences) {
  // Temporaries last until the whole return expression is done, so the view given to
  // LearningStepsOf stays valid while it is compared.
  return LearningStepsOf(
      GetPreferenceText(MakePreferencesHolder(preferences), kLearningStrengthTag));
}

void LearnSense(const HandlePair& sense, uint32_t steps) {
  const Dictionary_EX dictionary = Entry_EX(sense.reading.GetRep()).GetDictionary();
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning =
      dictionary.GetLearningInterface(/*requireAvailable=*/true);
  if (learning == nullptr) return;
  // Each step reads the stored weight afresh and writes it back raised, so the second step builds
  // on the result of the first.
  for (uint32_t step = 0; step < steps; ++step) {
    // The try block sits inside the loop so that a lock costs one step only: with 3 steps and the
    // second one locked, the weight is still raised twice. Other exceptions end the loop and reach
    // the caller.
    try {
      // Reset for every step, so that a sense with no stored weight starts from 0.
      float weight = 0.0f;
      learning->GetWeight(sense.reading, sense.translation, &weight);
      learning->SetWeight(sense.reading, sense.translation,
                          static_cast<float>(IncreaseLearningWeight(weight)));
    } catch (const LockAttemptFailed&) {
      // Another process holds the weights file: this step is lost.
    }
  }
}
