// The registry store's file layout: parsing and writing one root's keys and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace platform {

// Store file layout (integers are 32-bit little-endian):
//   offset  size   meaning
//   0       4      magic "EREG"
//   4       4      format version, 1
//   8       4      feature bits, 0 (a file with any bit set is refused)
//   12      4      number of keys K
//   16      ...    K keys, each:
//                    4 + n   path below the root (names joined by "\"; empty for the root)
//                    4       number of values V, then V values, each:
//                              4 + n   value name (empty for the default value)
//                              4       type (REG_SZ, REG_EXPAND_SZ or REG_DWORD)
//                              4 + n   data (4 bytes for REG_DWORD)
// Every key on a stored key's path is stored too; the root exists without an entry.

struct RegistryStoreValue {
  std::string name;
  uint32_t type = REG_SZ;
  std::string data;
};

struct RegistryStoreKey {
  std::string path;
  std::vector<RegistryStoreValue> values;
};

using RegistryStore = std::vector<RegistryStoreKey>;

inline constexpr std::size_t kMaxRegistryNameLength = 255;

// The names of a path joined by "\"; none for the empty path.
std::vector<std::string> SplitRegistryPath(const std::string& path);

// A key name is non-empty and at most kMaxRegistryNameLength bytes.
bool ValidRegistryName(const std::string& name);

// Fills store from a whole file; false, with store unspecified, when the bytes are not a store of
// this layout and version.
bool ParseRegistryStore(const std::string& bytes, RegistryStore& store);

// The file's bytes for store.
std::string SerializeRegistryStore(const RegistryStore& store);

}  // namespace platform
