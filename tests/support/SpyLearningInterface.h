// A learning capability for tests: weights in memory, keyed by the identity of the two handles
// (their representation and index), with switchable availability and a record of calls.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/DictionaryLearningInterface_.h"

// F and P are any handles with GetSharedRep and GetIndex (FinePOS_EX and Paraphrase_EX, or the
// stand-ins of support/SpyRep.h).
template <class F, class P>
class SpyLearningInterface : public DictionaryLearningInterface_<F, P> {
public:
  void ClearAll() override { weights_.clear(); }

  bool GetWeight(F finePOS, P paraphrase, float* weight) override {
    ++getWeightCalls;
    auto found = weights_.find(KeyOf(finePOS, paraphrase));
    if (found == weights_.end()) return false;
    *weight = found->second;
    return true;
  }

  void RemoveWeight(F finePOS, P paraphrase) override { weights_.erase(KeyOf(finePOS, paraphrase)); }

  void SetWeight(F finePOS, P paraphrase, float weight) override {
    weights_[KeyOf(finePOS, paraphrase)] = weight;
  }

  bool IsAvailable() override { return available; }

  void AttachStatsFile(const char* path) override {
    attachedPaths.push_back(path == nullptr ? std::string("<null>") : std::string(path));
  }

  bool available = true;
  int getWeightCalls = 0;
  std::vector<std::string> attachedPaths;

private:
  using Key = std::tuple<const void*, uint32_t, const void*, uint32_t>;

  static Key KeyOf(const F& finePOS, const P& paraphrase) {
    return Key(finePOS.GetSharedRep(), finePOS.GetIndex(), paraphrase.GetSharedRep(),
               paraphrase.GetIndex());
  }

  std::map<Key, float> weights_;
};
