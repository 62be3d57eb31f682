// The learning capability of a user dictionary: weights kept in the learning words of the
// entries themselves.
#pragma once

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "platform/CriticalSection.h"
#include "userdict/model/UDFileInterfaces.h"

// A pair is a fine part of speech and a paraphrase of views of one user-dictionary entry: the
// entry group is the one the paraphrase's view holds, the form the fine part of speech's. Pairs
// of other dictionaries have no weight (GetWeight answers false; setting one throws
// std::invalid_argument). ClearAll, GetWeight and SetWeight are serialised by the object's lock.
// Destroying the object commits the file.
class UDStatisticsInterface final
    : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
public:
  explicit UDStatisticsInterface(const UDFileInterfaces& file) : file_(file) {}
  ~UDStatisticsInterface() override;

  // Rewrites every entry with its learning words cleared.
  void ClearAll() override;
  // The form's weight, clamped to [-1, 1]: a flagged word as fixed point (/2048), else a use
  // count turned into a weight step by step.
  bool GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight) override;
  // Weight 0, flags set, whatever use count the form had.
  void RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase) override;
  // Stores the weight, clamped to [-1, 1], in the file; the view's entry group takes it only
  // when the file did.
  void SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight) override;
  bool IsAvailable() override { return true; }
  // The weights live in the entries; nothing to attach.
  void AttachStatsFile(const char*) override {}

private:
  UDFileInterfaces file_;
  platform::CriticalSection lock_;
};
