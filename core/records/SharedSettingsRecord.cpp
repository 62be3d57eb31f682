// The process's one settings record.
#include "core/records/SharedSettingsRecord.h"

#include <atomic>

namespace {

// Keeps one process-wide 32-bit word, zero at start, in an atomic so that its accessors need no
// lock.
std::atomic<uint32_t> firstWord{0};

}  // namespace

void SharedSettingsRecord::Reset() { firstWord.store(0); }

uint32_t SharedSettingsRecord::FirstWord() { return firstWord.load(); }

void SharedSettingsRecord::SetFirstWord(uint32_t value) { firstWord.store(value); }
