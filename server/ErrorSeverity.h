// Severities of the engine's error reports.
#pragma once

#include <cstdint>

namespace ErrorSeverity {
inline constexpr int32_t Informational = 1;
inline constexpr int32_t Warning = 2;
inline constexpr int32_t Error = 3;
inline constexpr int32_t FatalError = 4;
}  // namespace ErrorSeverity
