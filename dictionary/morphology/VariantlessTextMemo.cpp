// The per-thread memo of texts with and without spelling variants.
#include "dictionary/morphology/VariantlessTextMemo.h"

#include <atomic>
#include <cstring>

namespace {

// Remembers per thread whether a text has a spelling variant: a hash picks one slot, Find answers
// only if that slot holds exactly this text, and Remember overwrites it. The switch is shared by
// all threads, and neither method tests it.
std::atomic<bool> memoOn{true};

}  // namespace

void SetVariantlessTextMemo(bool on) { memoOn.store(on, std::memory_order_relaxed); }
bool VariantlessTextMemoOn() { return memoOn.load(std::memory_order_relaxed); }

VariantlessTextMemo& VariantlessTextMemo::Instance() {
  thread_local VariantlessTextMemo memo;
  return memo;
}

std::size_t VariantlessTextMemo::SlotOf(std::string_view text) {
  // FNV-1a: texts that differ in one letter or in letter order land apart.
  uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // 4096 slots use only the low 12 bits, so the high half is folded in first.
  return (hash ^ (hash >> 16)) % kSlotCount;
}

std::optional<bool> VariantlessTextMemo::Find(std::string_view text) const {
  if (text.empty() || text.size() > kMaxTextLength) return std::nullopt;
  const Slot& slot = slots_[SlotOf(text)];
  // The stored text has no NUL and may be followed by bytes of a longer predecessor, so the length
  // must match too.
  if (slot.length != text.size() || std::memcmp(slot.text, text.data(), text.size()) != 0) {
    return std::nullopt;
  }
  return slot.variantless;
}

void VariantlessTextMemo::Remember(std::string_view text, bool variantless) {
  if (text.empty() || text.size() > kMaxTextLength) return;
  Slot& slot = slots_[SlotOf(text)];
  std::memcpy(slot.text, text.data(), text.size());
  slot.length = static_cast<uint8_t>(text.size());
  slot.variantless = variantless;
}
