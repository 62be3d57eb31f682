// The text of each token of a chain, keyed by serial number.
#include "core/pipeline/TokenTextStore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

TokenTextStore::~TokenTextStore() {
  platform::CriticalSectionHolder hold(lock_);
  pages_.clear();
  pool_.Clear();
}

void TokenTextStore::SetText(TokenId token, const char16_t* text, uint32_t length) {
  if (text == nullptr && length != 0) {
    throw std::invalid_argument("token text is null but its length is not 0");
  }
  if (length == std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("token text too long for the text store");
  }
  platform::CriticalSectionHolder hold(lock_);
  char16_t* copy = pool_.Allocate(length + 1);
  std::copy_n(text, length, copy);
  copy[length] = u'\0';
  const uint32_t serial = GetTokenSerial(token);
  const uint32_t page = serial >> kPageBits;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (!pages_[page]) {
    pages_[page] = std::make_unique<Page>();
    pages_[page]->fill(nullptr);
  }
  (*pages_[page])[serial & (kPageSize - 1)] = copy;
}

const char16_t* TokenTextStore::Find(TokenId token) const {
  const uint32_t serial = GetTokenSerial(token);
  const uint32_t page = serial >> kPageBits;
  if (page >= pages_.size() || !pages_[page]) return nullptr;
  return (*pages_[page])[serial & (kPageSize - 1)];
}

bool TokenTextStore::GetText(TokenId token, const char16_t** text) const {
  const char16_t* found;
  {
    platform::CriticalSectionHolder hold(lock_);
    found = Find(token);
  }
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
  if (!GetText(token, &found)) return false;
  if (equal != nullptr) {
    *equal = other != nullptr && std::u16string_view(found) == std::u16string_view(other);
  }
  return true;
}
