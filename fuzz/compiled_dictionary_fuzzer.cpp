// Fuzz target: any bytes given to the compiled dictionary reader end in a result or CorruptDictionary.
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "core/files/FileException.h"
#include "fuzz/CompiledDictionaryWalk.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;  // small files reach every record kind; large ones only slow runs
  // An exact-size copy, so that AddressSanitizer sees a read one byte past the end.
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(bytes.get(), data, size);
  try {
    const CompiledDictionaryImage image(std::span<const uint8_t>(bytes.get(), size));
    CompiledDictionaryWalk(image, 100'000).Run();
  } catch (const CorruptDictionary&) {
    // The expected answer to a damaged file.
  }
  return 0;
}
