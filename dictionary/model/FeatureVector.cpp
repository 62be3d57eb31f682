// Matching dictionary readings and translations against a sentence's active features.
#include "dictionary/model/FeatureVector.h"

#include <bit>
#include <stdexcept>
#include <vector>

#include "dictionary/model/EntryRep_EX.h"

// Assigning a fresh object puts the tag, the summary and the slots back to their initial values
// together.
void FeatureVector::Init() { *this = FeatureVector(); }

bool FeatureVector::IsPlain() const {
  if (tag != kPlainTag || !summary.IsClear()) return false;
  // A slot may hold a value below the threshold and the vector still counts as plain.
  for (uint32_t slot : slots) {
    if (slot >= kSetThreshold) return false;
  }
  return true;
}

// Merging only adds bits; Init is what clears them again.
void FeatureVector::MergeSummary(const FeatureMask& mask) { summary |= mask; }

FeatureMask FeatureVector::BuildSummary() const {
  // Starting from the merged bits keeps features that no slot has reached. Feature 33, read from
  // slots[32], becomes bit 0 of words[1].
  FeatureMask built = summary;
  for (uint32_t feature = 1; feature <= kSlotCount; ++feature) {
    if (slots[feature - 1] >= kSetThreshold) built.SetFeature(feature);
  }
  return built;
}

bool FeatureVector::IsActive(uint32_t feature) const {
  // Either source is enough. The feature must be from 1 to kSlotCount, since 0 would wrap around
  // in the subtraction.
  return summary.HasFeature(feature) || slots[feature - 1] >= kSetThreshold;
}

void FeatureVector::MatchFeatureMask(Paraphrase_EX paraphrase, bool* tagged, bool* matched) const {
  *tagged = false;
  *matched = false;
  const FeatureMask mask = paraphrase.GetRep()->GetFeatureMask(paraphrase.GetIndex());
  *tagged = tag == kTechnicalTag && mask.HasFeature(1);
  // Only the features the mask has are asked about: most masks have none.
  static_assert(kSlotCount <= FeatureMask::kBitCount);
  for (uint32_t word = 0; word * 32 < kSlotCount; ++word) {
    uint32_t bits = mask.words[word];
    // Cuts off bits that have no slot: with 80 slots, word 2 keeps its low 16 bits. The test also
    // avoids a shift by 32, which is undefined.
    if (kSlotCount - word * 32 < 32) bits &= (1u << (kSlotCount - word * 32)) - 1;
    // Each round clears the lowest set bit, so 1010 becomes 1000 and then 0.
    for (; bits != 0; bits &= bits - 1) {
      if (IsActive(word * 32 + static_cast<uint32_t>(std::countr_zero(bits)) + 1)) {
        *matched = true;
        // One active feature settles the answer, and tagged was set before the loop.
        return;
      }
    }
  }
}

void FeatureVector::MatchFeatureList(FinePOS_EX finePOS, bool* tagged, bool* matched) const {
  *tagged = false;
  *matched = false;
  EntryRep_EX* rep = finePOS.GetRep();
  if (rep->GetFeatureCount(finePOS.GetIndex()) == 0) return;
  for (const FeatureSetting& setting : rep->GetFeatures(finePOS.GetIndex())) {
    if (tag == kTechnicalTag && setting.feature == 1) *tagged = true;
    // The check must precede IsActive, which indexes the slots unchecked. Flags set by earlier
    // settings remain when this throws.
    if (setting.feature < 1 || setting.feature > kSlotCount) {
      throw std::out_of_range("invalid bitset<N> position");
    }
    if (IsActive(setting.feature)) *matched = true;
  }
}

bool FeatureVector::MatchParaphrase(Paraphrase_EX paraphrase) const {
  bool tagged = false;
  bool matched = false;
  MatchFeatureMask(paraphrase, &tagged, &matched);
  // Under the technical tag, feature 1 in the mask is enough even when that feature is not active.
  return tagged || matched;
}

bool FeatureVector::MatchFinePOS(FinePOS_EX finePOS) const {
  bool tagged = false;
  bool matched = false;
  MatchFeatureList(finePOS, &tagged, &matched);
  return tagged || matched;
}
