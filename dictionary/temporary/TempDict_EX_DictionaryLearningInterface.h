// The learning weights of a temporary dictionary, held in memory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"

class EntryRep_EX;

// Weights are keyed by the pair of handles, which keep their entries alive. Two handles are the
// same when their entries are Equal and their indexes equal. Always available; files are never
// read or written.
class TempDict_EX_DictionaryLearningInterface
    : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  ~TempDict_EX_DictionaryLearningInterface() override;

  void ClearAll() override;
  bool GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight) override;
  void RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase) override;
  // Throws std::invalid_argument for an infinite or NaN weight.
  void SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight) override;
  bool IsAvailable() override;
  // Does nothing: these weights live only as long as the dictionary.
  void AttachStatsFile(const char* path) override;

  // Drops every weight of a record that is being removed: those whose fine POS is (entry,
  // finePOS), and those whose paraphrase belongs to entry and is listed in paraphrases (the
  // removed fine POS's own paraphrases, which other members of its CF group may also be weighted
  // with). Pass no fine POS index to drop only paraphrase weights.
  void RemoveWeightsOf(const EntryRep_EX* entry, const uint32_t* finePOS,
                       const std::vector<uint32_t>& paraphrases);

  // Number of stored weights.
  std::size_t WeightCount() const { return weights_.size(); }

 private:
  struct Key {
    FinePOS_EX finePOS;
    Paraphrase_EX paraphrase;
  };
  // Fine POS first, then paraphrase; handles of one entry by index, of different entries by the
  // identity of their entry objects.
  struct KeyOrder {
    bool operator()(const Key& a, const Key& b) const;
  };

  std::map<Key, float, KeyOrder> weights_;
};
