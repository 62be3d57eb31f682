#include "platform/PagePopulation.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

#ifdef MADV_POPULATE_READ
constexpr int kPopulateRead = MADV_POPULATE_READ;
#else
constexpr int kPopulateRead = 22;  // Linux 5.14 and later
#endif

}  // namespace

void PopulateForReading(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(bytes.data()) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(bytes.data() + bytes.size());
  // Advice only: on failure the pages are mapped on first touch, as without it.
  madvise(reinterpret_cast<void*>(first), end - first, kPopulateRead);
}

}  // namespace platform
