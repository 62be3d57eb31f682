// The file-backed learning capability: forwarding to the attached store, attach and detach.
#include "dictionary/learning/Dictionary_EX_70Compiled_LearningInterface_Helper.h"

#include <exception>

#include "dictionary/learning/FiniteLearningWeight.h"
#include "dictionary/learning/StatsFile.h"
#include "dictionary/learning/StatsFileRegistry.h"

// Forwards weight operations to a store that other interfaces may share, and manages the
// attachment to it. file_ is the only link: null means no file, and a store in it is a hold that
// must be given back to the registry once, by the destructor or by the next AttachStatsFile. The
// weight operations load the pointer under lock_, so a detach cannot release the store while one
// of them is using it. IsAvailable only compares the pointer and needs no lock.
Dictionary_EX_70Compiled_LearningInterface_Helper::
    Dictionary_EX_70Compiled_LearningInterface_Helper() = default;

Dictionary_EX_70Compiled_LearningInterface_Helper::
    ~Dictionary_EX_70Compiled_LearningInterface_Helper() {
  StatsFile* const store = file_.exchange(nullptr);
  if (store == nullptr) return;
  try {
    // An exception leaving a destructor would end the program, so the release has to stay inside
    // the try.
    StatsFileRegistry::Instance().ReleaseStatsFile(store);
  } catch (...) {
    // Nobody is left to tell; the file keeps its earlier content and the store is gone.
  }
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::ClearAll() {
  platform::CriticalSectionHolder hold(lock_);
  if (StatsFile* store = file_.load()) store->ClearAll();
}

bool Dictionary_EX_70Compiled_LearningInterface_Helper::GetWeight(FinePOS_EX finePOS,
                                                                  Paraphrase_EX paraphrase,
                                                                  float* weight) {
  platform::CriticalSectionHolder hold(lock_);
  StatsFile* store = file_.load();
  // Without a store the test stops at the null check, and the caller's weight is left as it was.
  return store != nullptr && store->GetWeight(finePOS, paraphrase, weight);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::RemoveWeight(FinePOS_EX finePOS,
                                                                     Paraphrase_EX paraphrase) {
  platform::CriticalSectionHolder hold(lock_);
  if (StatsFile* store = file_.load()) store->RemoveWeight(finePOS, paraphrase);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::SetWeight(FinePOS_EX finePOS,
                                                                  Paraphrase_EX paraphrase,
                                                                  float weight) {
  // Checked ahead of the lock and the null test, so a non-finite weight is refused even when no
  // file is attached.
  RequireFiniteLearningWeight(weight);
  platform::CriticalSectionHolder hold(lock_);
  if (StatsFile* store = file_.load()) store->SetWeight(finePOS, paraphrase, weight);
}

bool Dictionary_EX_70Compiled_LearningInterface_Helper::IsAvailable() {
  return file_.load() != nullptr;
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::AttachStatsFile(const char* path) {
  platform::CriticalSectionHolder hold(lock_);
  StatsFileRegistry& registry = StatsFileRegistry::Instance();
  // The interface is without a file from here on, even when the rewrite below fails.
  if (StatsFile* old = file_.exchange(nullptr)) registry.ReleaseStatsFile(old);
  // A null path is a plain detach: the old store has been released and file_ stays null.
  if (path == nullptr) return;
  StatsFile* store = registry.FindOrOpenStatsFile(path);
  // Stored before a read failure is reported, so that the hold is on record and a later detach
  // gives it back even though this call throws.
  file_.store(store);
  if (const std::exception_ptr failure = store->ReadFailure()) std::rethrow_exception(failure);
}
