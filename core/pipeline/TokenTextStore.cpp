// The text of each token of a chain, keyed by serial number.
#include "core/pipeline/TokenTextStore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

// Keeps token texts in a two-level table: the high 12 bits of a 24-bit serial choose a page, the
// low 12 bits an entry that points to a 0-terminated copy in the pool. SetText writes under the
// lock, while the readers all go through Find without it. The release stores in SetText pair with
// the acquire loads in Find. Destruction must come after the last read, since it frees pages and
// texts alike.
TokenTextStore::~TokenTextStore() {
  const std::lock_guard<std::mutex> hold(lock_);
  for (uint32_t page = 0; page < kPageCount; ++page)
    delete pages_[page].load(std::memory_order_relaxed);
  pool_.Clear();
}

void TokenTextStore::SetText(TokenId token, const char16_t* text, uint32_t length) {
  if (text == nullptr && length != 0) {
    throw std::invalid_argument("token text is null but its length is not 0");
  }
  // For this one value, length + 1 below would wrap to 0.
  if (length == std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("token text too long for the text store");
  }
  const std::lock_guard<std::mutex> hold(lock_);
  char16_t* copy = pool_.Allocate(length + 1);
  std::copy_n(text, length, copy);
  copy[length] = u'\0';
  // Serial 5000, for example, lands in page 1, entry 904.
  const uint32_t serial = GetTokenSerial(token);
  std::atomic<Page*>& slot = pages_[serial >> kPageBits];
  // Relaxed is enough, because only writers change the slot and the lock orders them.
  Page* page = slot.load(std::memory_order_relaxed);
  if (page == nullptr) {
    page = new Page();  // every entry null
    // Released after the entries are set to null, so a reader without the lock cannot meet an
    // uninitialised page.
    slot.store(page, std::memory_order_release);
  }
  // Released after the copy is written: a reader that sees the pointer sees the text.
  (*page)[serial & (kPageSize - 1)].store(copy, std::memory_order_release);
}

const char16_t* TokenTextStore::Find(TokenId token) const {
  const uint32_t serial = GetTokenSerial(token);
  const Page* page = pages_[serial >> kPageBits].load(std::memory_order_acquire);
  if (page == nullptr) return nullptr;
  return (*page)[serial & (kPageSize - 1)].load(std::memory_order_acquire);
}

bool TokenTextStore::GetText(TokenId token, const char16_t** text) const {
  const char16_t* found = Find(token);
  if (text != nullptr) *text = found;
  return found != nullptr;
}

bool TokenTextStore::GetTextAndLength(TokenId token, const char16_t** text, int* length) const {
  const char16_t* found = nullptr;
  if (!GetText(token, &found)) {
    if (text != nullptr) *text = nullptr;
    return false;
  }
  if (text != nullptr) *text = found;
  if (length != nullptr) {
    *length = static_cast<int>(std::char_traits<char16_t>::length(found));
  }
  return true;
}

bool TokenTextStore::TextEquals(TokenId token, const char16_t* other, bool* equal) const {
  const char16_t* found = nullptr;
  // Leaves *equal untouched, so a caller must check the return value first.
  if (!GetText(token, &found)) return false;
  if (equal != nullptr) {
    *equal = other != nullptr && std::u16string_view(found) == std::u16string_view(other);
  }
  return true;
}
