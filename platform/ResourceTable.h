// The program's compiled-in resources: blocks of bytes known by a type and a name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// Adds a resource to the process-wide table. The bytes are not copied: they must stay valid for
// as long as the process runs (the generated resource units hand in static arrays). Type and name
// compare exactly. A type and name already present keep their first bytes and the call returns
// false. Thread-safe.
//
// A library registers its resources from code it certainly runs before it looks them up (see
// cmake/EmbedResources.cmake), never from a static initialiser, which the linker may drop.
bool RegisterResource(std::string_view type, std::string_view name,
                      std::span<const uint8_t> bytes);

// The bytes of the resource, or nothing when no resource of that type and name is registered.
std::optional<std::span<const uint8_t>> FindResource(std::string_view type, std::string_view name);

}  // namespace platform
