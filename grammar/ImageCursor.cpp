// Field-by-field reading of grammar images.
#include "grammar/ImageCursor.h"

#include "grammar/GrammarLoadError.h"

// Holds the cursor's error reports and its two block reads, which test the remaining bytes before
// they move on or return a count.
void ImageCursor::Fail(const std::string& message) const {
  throw GrammarLoadError(message, offset_);
}

void ImageCursor::FailShort(size_t count) const {
  Fail("the image ends early: " + std::to_string(count) + " bytes needed, " +
       std::to_string(Remaining()) + " left");
}

std::span<const uint8_t> ImageCursor::Bytes(size_t count) {
  Need(count);
  const auto out = bytes_.subspan(offset_, count);
  offset_ += count;
  return out;
}

uint32_t ImageCursor::Count(size_t recordSize, const char* what) {
  const uint32_t count = U32();
  // Dividing avoids the overflow that count times recordSize could cause: with 100 bytes left and
  // 42-byte records, 2 pass and 3 fail.
  if (recordSize != 0 && count > Remaining() / recordSize) {
    Fail(std::string("the ") + what + " count " + std::to_string(count) +
         " runs past the end of the image");
  }
  return count;
}
