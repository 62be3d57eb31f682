// The features active in the sentence being translated, and whether a dictionary reading or
// translation matches them.
#pragma once

#include <cstdint>

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/FeatureMask.h"

// A plain value record, copied freely; one per sentence state, used by one thread. Features are
// numbered 1 to 80: slot i - 1 and summary bit i - 1 belong to feature i. A slot of 3 or more
// marks its feature as set in this sentence (0 to 2 mean not set); the summary holds features
// active from outside the sentence (the dictionaries' category masks, the previous sentence).
// Bits 80 to 95 of the summary are carried but never tested.
struct FeatureVector {
  static constexpr uint32_t kPlainTag = 61;
  static constexpr uint32_t kTechnicalTag = 62;  // the input text is technical
  static constexpr uint32_t kSlotCount = 80;
  static constexpr uint32_t kSetThreshold = 3;

  uint32_t tag = kPlainTag;
  uint32_t slots[kSlotCount] = {};
  FeatureMask summary;

  // Tag 61, every slot and the summary 0.
  void Init();

  // Tag 61, an empty summary and no slot set: callers skip all matching then.
  bool IsPlain() const;

  void MergeSummary(const FeatureMask& mask);

  // The summary with the bit of every set slot added; the vector is not changed.
  FeatureMask BuildSummary() const;

  // tagged: a technical text and the paraphrase carries feature 1. matched: the paraphrase's
  // mask shares a feature (1 to 80) with the summary or a set slot.
  void MatchFeatureMask(Paraphrase_EX paraphrase, bool* tagged, bool* matched) const;

  // The same for the feature list of a fine POS (its CF base's). A feature number outside 1 to 80
  // in the list throws std::out_of_range ("invalid bitset<N> position"); every setting is
  // visited before that one.
  void MatchFeatureList(FinePOS_EX finePOS, bool* tagged, bool* matched) const;

  // tagged or matched.
  bool MatchParaphrase(Paraphrase_EX paraphrase) const;
  bool MatchFinePOS(FinePOS_EX finePOS) const;

 private:
  bool IsActive(uint32_t feature) const;
};
