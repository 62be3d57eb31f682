// Key bits, key differences and record tidying.
#include "userdict/archive/ArchiveKey.h"

#include "core/text/StringUtilities.h"
#include "userdict/archive/ArchiveLayout.h"

#include <algorithm>
#include <bit>

namespace {

uint8_t ByteFromStart(std::string_view key, std::size_t i) {
  return i < key.size() ? static_cast<uint8_t>(key[i]) : 0;
}

uint8_t ByteFromEnd(std::string_view key, std::size_t i) {
  return i < key.size() ? static_cast<uint8_t>(key[key.size() - 1 - i]) : 0;
}

}  // namespace

// For the one-byte key "A" (0x41), forward bit 1 and backward bit 0 are both 1.
int ArchiveKeyBit(std::string_view key, uint32_t n, bool forward) {
  const std::size_t byteIndex = n / 8;
  if (forward) return (ByteFromStart(key, byteIndex) >> (7 - n % 8)) & 1;
  return (ByteFromEnd(key, byteIndex) >> (n % 8)) & 1;
}

// Bit numbers must agree with ArchiveKeyBit. "cat" and "car" differ in their last byte by 0x06:
// forward that is bit 16 + 5 = 21, backward bit 1.
int64_t ArchiveFirstDifference(std::string_view a, std::string_view b, bool forward) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const uint8_t x = forward ? ByteFromStart(a, i) : ByteFromEnd(a, i);
    const uint8_t y = forward ? ByteFromStart(b, i) : ByteFromEnd(b, i);
    const unsigned diff = x ^ y;
    if (diff == 0) continue;
    const int position = forward ? std::countl_zero(static_cast<uint8_t>(diff))
                                 : std::countr_zero(static_cast<uint8_t>(diff));
    return static_cast<int64_t>(8 * i) + position;
  }
  return -1;
}

std::string ArchiveLookupKey(std::string_view key) {
  std::string normalized(key);
  NormalizeSpacesInPlace(normalized, /*upper=*/true);
  return normalized;
}

// The sum is kept in 64 bits so that oversized texts exceed kMaxAreaSize instead of wrapping. Four
// empty texts give 28.
uint64_t ArchiveRecordSpace(const TMARecord& record) {
  uint64_t space = archive_layout::kAreaRecordHeader;
  for (int i = 0; i < 4; ++i) space += record.Text(i).size() + 1;
  return space;
}

// The record is changed even when the answer is false. Emptiness and size are judged after
// trimming, so surrounding white space does not count against the limits.
bool NormalizeArchiveRecord(TMARecord& record) {
  NormalizeSpacesInPlace(record.MutableText(0), /*upper=*/false);
  bool anyText = false;
  for (int i = 1; i < 4; ++i) {
    std::string& text = record.MutableText(i);
    text = TrimRightNarrow(TrimLeftNarrow(text));
    anyText = anyText || !text.empty();
  }
  const std::string& key = record.Text(0);
  if (key.empty() || !anyText || key.size() > archive_layout::kMaxKeyLength) return false;
  // A NUL inside a text would end it early in the stored area, and a key with trailing NULs would
  // show no difference from the shorter key in ArchiveFirstDifference.
  for (int i = 0; i < 4; ++i) {
    if (record.Text(i).find('\0') != std::string::npos) return false;
  }
  return ArchiveRecordSpace(record) <= archive_layout::kMaxAreaSize;
}
