// The constant bytes of the compiled dictionary file format.
#include "dictionary/compiled/CompiledDictionaryFormat.h"

namespace CompiledDictionaryFormat {

const std::array<uint8_t, kMagicSize>& MagicBytes() {
  static const std::array<uint8_t, kMagicSize> magic = [] {
    std::array<uint8_t, kMagicSize> bytes{};
    static_assert(kMagicText.size() <= kMagicSize);
    for (std::size_t i = 0; i < kMagicText.size(); ++i) bytes[i] = static_cast<uint8_t>(kMagicText[i]);
    return bytes;
  }();
  return magic;
}

}  // namespace CompiledDictionaryFormat
