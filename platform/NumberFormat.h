// Number formatting and parsing that never depends on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// As printf's "%d".
std::string FormatInt(int64_t value);
// As printf's "%.Nf" in the "C" locale ("%f" is precision 6).
std::string FormatFixed(double value, int precision = 6);

// A whole decimal number, optionally signed; nothing when the text is not exactly one.
std::optional<int64_t> ParseInt(std::string_view text);
// A decimal floating-point number in the "C" locale; nothing when the text is not exactly one.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace platform
