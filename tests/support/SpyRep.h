// Test stand-ins for shared representations and the handles over them, for checking counts and
// lifetimes without the dictionary model.
#pragma once

#include <cstdint>

#include "core/handles/DESharedRep.h"
#include "core/handles/IndexedRepHandle.h"
#include "core/handles/SharedRepHandle.h"

// Counts its own destructions into a caller's counter, so a test sees exactly when the last
// handle let go.
class SpyRep : public DESharedRep {
public:
  explicit SpyRep(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~SpyRep() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

private:
  int* destroyed_;
};

using SpyHandle = SharedRepHandle<SpyRep>;

// Distinct stand-ins for the fine-part-of-speech and paraphrase handles.
class SpyFinePOS : public IndexedRepHandle<SpyRep> {
public:
  using IndexedRepHandle::IndexedRepHandle;
};

class SpyParaphrase : public IndexedRepHandle<SpyRep> {
public:
  using IndexedRepHandle::IndexedRepHandle;
};
