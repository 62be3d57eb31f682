// The access, sharing and creation flags with which streams and storages are opened.
#pragma once

#include <cstdint>

namespace platform {

// Access: the low two bits.
inline constexpr uint32_t STGM_READ = 0x0;
inline constexpr uint32_t STGM_WRITE = 0x1;
inline constexpr uint32_t STGM_READWRITE = 0x2;
inline constexpr uint32_t STGM_ACCESS_MASK = 0x3;

// Sharing.
inline constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr uint32_t STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr uint32_t STGM_SHARE_DENY_READ = 0x30;
inline constexpr uint32_t STGM_SHARE_DENY_NONE = 0x40;
inline constexpr uint32_t STGM_SHARE_MASK = 0x70;

// Creation: replace what is there (STGM_CREATE) or fail when something is (STGM_FAILIFTHERE).
inline constexpr uint32_t STGM_FAILIFTHERE = 0x0;
inline constexpr uint32_t STGM_CREATE = 0x1000;

inline constexpr uint32_t STGM_DIRECT = 0x0;
inline constexpr uint32_t STGM_TRANSACTED = 0x10000;

}  // namespace platform
