// Fuzz target: any bytes read as a registry store file; what parses is written back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/RegistryStoreFormat.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "registry_store_fuzzer: %s\n", what);
  std::abort();
}

bool SameStore(const platform::RegistryStore& left, const platform::RegistryStore& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t k = 0; k < left.size(); ++k) {
    if (left[k].path != right[k].path || left[k].values.size() != right[k].values.size()) {
      return false;
    }
    for (std::size_t v = 0; v < left[k].values.size(); ++v) {
      const platform::RegistryStoreValue& a = left[k].values[v];
      const platform::RegistryStoreValue& b = right[k].values[v];
      if (a.name != b.name || a.type != b.type || a.data != b.data) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::RegistryStore store;
  if (!platform::ParseRegistryStore(bytes, store)) return 0;
  // The layout has one spelling for every store, so what parses is written back byte for byte.
  const std::string written = platform::SerializeRegistryStore(store);
  Check(written == bytes, "a parsed store is written back differently");
  platform::RegistryStore again;
  Check(platform::ParseRegistryStore(written, again), "a written store does not parse");
  Check(SameStore(store, again), "a written store parses differently");
  return 0;
}
