// Mapping in the pages of read-only bytes ahead of reading them.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Maps in every page of bytes (program data or a file's mapping) in one call, so that reading
// them through takes no page fault per page. A kernel that cannot do it leaves them to be mapped
// as they are read.
void PopulateForReading(std::span<const uint8_t> bytes);

}  // namespace platform
