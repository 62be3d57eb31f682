// BSTR allocation: one block holding the byte count, the text and a zero unit.
#include "platform/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace platform {

namespace {

// Allocates, measures and frees counted strings whose pointer refers to the text, four bytes past
// the start of the malloc block. SysAllocStringLen builds the block and the other allocators go
// through it; the length functions and SysFreeString step back through BlockOf to reach the
// prefix. They therefore accept only null or a pointer that came from these allocators and has not
// been freed.
constexpr std::size_t kPrefixBytes = sizeof(uint32_t);

unsigned char* BlockOf(BSTR text) { return reinterpret_cast<unsigned char*>(text) - kPrefixBytes; }

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  // The byte count and the zero unit must fit the 32-bit prefix.
  if (length > (std::numeric_limits<uint32_t>::max() - sizeof(char16_t)) / sizeof(char16_t)) {
    return nullptr;
  }
  // The check above keeps this product from wrapping: the largest accepted length, 2147483646,
  // gives 4294967292 bytes.
  const uint32_t bytes = length * static_cast<uint32_t>(sizeof(char16_t));
  auto* block = static_cast<unsigned char*>(
      std::malloc(kPrefixBytes + std::size_t{bytes} + sizeof(char16_t)));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, kPrefixBytes);
  auto* units = reinterpret_cast<char16_t*>(block + kPrefixBytes);
  if (text != nullptr) {
    std::memcpy(units, text, bytes);
  } else {
    std::memset(units, 0, bytes);
  }
  units[length] = u'\0';
  return units;
}

BSTR SysAllocString(const char16_t* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::char_traits<char16_t>::length(text);
  if (length > std::numeric_limits<uint32_t>::max()) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(length));
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(BlockOf(text));
}

uint32_t SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
  return bytes;
}

uint32_t SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(char16_t); }

std::u16string BstrToString(BSTR text) {
  if (text == nullptr) return {};
  return std::u16string(text, SysStringLen(text));
}

ScopedBstr::ScopedBstr(std::u16string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  // An empty view may carry a null data pointer; that still gives a real, zero-length BSTR, so
  // null here can only mean failure.
  text_ = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (text_ == nullptr) throw std::bad_alloc();
}

}  // namespace platform

