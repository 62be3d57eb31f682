// The learning capability: a weight per pair of a fine part of speech and one of its
// translations, and the test for a translation that the user has blocked.
#pragma once

#include "core/model/DictionaryInterface_.h"

// Every learning capability class derives from this empty base.
class NewDictLearningInterfaceHelper {};

// F and P are the fine-part-of-speech and paraphrase handles (FinePOS_EX, Paraphrase_EX), passed
// as copies. Weights lie in [-1, 1] by convention; exactly -1 marks a blocked translation.
template <class F, class P>
class DictionaryLearningInterface_ : public virtual DictionaryInterface_,
                                     public NewDictLearningInterfaceHelper {
public:
  virtual void ClearAll() = 0;
  // Leaves *weight untouched and returns false when the pair has no weight.
  virtual bool GetWeight(F finePOS, P paraphrase, float* weight) = 0;
  virtual void RemoveWeight(F finePOS, P paraphrase) = 0;
  virtual void SetWeight(F finePOS, P paraphrase, float weight) = 0;
  // Whether the weights can be used now.
  virtual bool IsAvailable() = 0;
  // Attaches the weights of the file at path (system code page), or detaches when null.
  virtual void AttachStatsFile(const char* path) = 0;
};

// The weight that marks a translation the user has blocked.
inline constexpr float kBlockedTranslationWeight = -1.0f;

// True exactly when a weight is recorded for the pair and it is -1. Without a learning interface
// nothing is blocked.
template <class F, class P>
bool IsTranslationBlocked(DictionaryLearningInterface_<F, P>* learning, F finePOS, P paraphrase) {
  if (learning == nullptr) return false;
  float weight = 0.0f;
  return learning->GetWeight(finePOS, paraphrase, &weight) && weight == kBlockedTranslationWeight;
}
