// The key under which a learning weight is stored, and the map of weights ordered by it.
#pragma once

#include <map>
#include <string>

// A weight's key. Keys are identified and ordered by their joined text alone: two keys whose
// joined texts are equal are one key even when a "/" inside a field makes their fields differ.
struct LearningKey {
  std::u16string SourceText;      // headword and its lower-case code strings
  std::u16string SourceFeatures;  // grammar symbol and first code string, in scrambled form
  std::u16string TranslationKey;  // the paraphrase's translation key in decimal

  // SourceText, "/", SourceFeatures, "/", TranslationKey.
  std::u16string Joined() const;
};

// Compare the joined texts as unsigned 16-bit units, a proper prefix before the longer text,
// without building them.
bool operator<(const LearningKey& left, const LearningKey& right);
bool operator==(const LearningKey& left, const LearningKey& right);

// The weights of one learning-weights file, in the order the file lists them.
using LearningWeights = std::map<LearningKey, float>;
