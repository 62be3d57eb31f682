// A count, per thread, of the acceptors' attempts to build entries.
#include "dictionary/rulesets/RebuildAttempts.h"

namespace {

thread_local uint64_t attempts = 0;

}  // namespace

void NoteRebuildAttempt() { ++attempts; }

uint64_t RebuildAttempts() { return attempts; }
