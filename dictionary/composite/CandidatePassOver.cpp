// The switch of the rewriting lookup's pass-over of known candidates.
#include "dictionary/composite/CandidatePassOver.h"

#include <atomic>

namespace {

std::atomic<bool> passOver{true};

}  // namespace

void SetCandidatePassOver(bool on) { passOver.store(on, std::memory_order_relaxed); }
bool CandidatePassOver() { return passOver.load(std::memory_order_relaxed); }
