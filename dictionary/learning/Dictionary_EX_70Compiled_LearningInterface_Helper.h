// The learning capability of compiled dictionaries: weights held in a store shared by every
// dictionary that attaches the same learning-weights file.
#pragma once

#include <atomic>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "platform/CriticalSection.h"

class StatsFile;  // dictionary/learning/StatsFile.h

// Without an attached file the interface is unavailable: GetWeight answers false and the other
// weight operations do nothing. Every operation but IsAvailable holds the interface's lock, then
// the store's. The store of a file is shared by every interface in the process that attaches the
// same file (dictionary/learning/StatsFileRegistry.h); it reads the file at the first attach and
// rewrites it when the last interface lets go.
class Dictionary_EX_70Compiled_LearningInterface_Helper
    : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  Dictionary_EX_70Compiled_LearningInterface_Helper();
  // Lets go of the attached file like a detach. A failure to rewrite it is absorbed here, since
  // nobody is left to tell; the file then keeps its earlier content.
  ~Dictionary_EX_70Compiled_LearningInterface_Helper() override;

  Dictionary_EX_70Compiled_LearningInterface_Helper(
      const Dictionary_EX_70Compiled_LearningInterface_Helper&) = delete;
  Dictionary_EX_70Compiled_LearningInterface_Helper& operator=(
      const Dictionary_EX_70Compiled_LearningInterface_Helper&) = delete;

  void ClearAll() override;
  bool GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight) override;
  void RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase) override;
  // Throws std::invalid_argument for an infinite or NaN weight, which no file could keep.
  void SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight) override;

  // Whether a file is attached; reads the attachment without the lock.
  bool IsAvailable() override;

  // First lets go of the attached file, if any (the last holder rewrites it). Then, when path is
  // not null, attaches the store of that file, opening and reading the file unless another
  // interface holds it already. Attaching the attached path therefore writes the file and reads
  // it again when this interface was its only holder.
  //
  // Throws, after doing what it could:
  // - the file error of a failed rewrite of the released file; the interface is then without a
  //   file and path has not been attached. The file keeps its earlier content.
  // - the file error of the open when path cannot be opened or created (FileAccessDenied while
  //   another opener holds it); the interface is then without a file.
  // - CorruptFile, or the file error of the failed read, when the file at path holds something
  //   that is not a weights document (or could not be read). The interface is attached all the
  //   same and learns in memory, but the file is left as it is: it is never rewritten from a
  //   store that could not take over its content. Every attach of that store reports it.
  void AttachStatsFile(const char* path) override;

 private:
  std::atomic<StatsFile*> file_{nullptr};
  platform::CriticalSection lock_;
};
