// Encoding and recognising replacement marks.
#include "userdict/ReplacementMark.h"

namespace {

// Turns a replacement mark into bytes and back, with numbers stored low byte first. Parsing
// accepts only what encoding can produce, so other trailing bytes yield no mark.
constexpr std::string_view kMagic("\xFF\xFEUDRPL\x01", 8);

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint32_t GetU32(std::string_view at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(at[i]);
  return value;
}

}  // namespace

std::string EncodeReplacementMark(const ReplacementMark& mark) {
  std::string out(kMagic);
  PutU32(out, mark.oldStream);
  PutU32(out, static_cast<uint32_t>(mark.oldBytes.size()));
  out += mark.oldBytes;
  return out;
}

std::optional<ReplacementMark> ParseReplacementMark(std::string_view trailer) {
  constexpr std::size_t kFixed = 16;
  if (trailer.size() < kFixed || trailer.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const uint32_t length = GetU32(trailer.substr(12, 4));
  // The size check above keeps this subtraction from wrapping. Cut-off and overlong trailers both
  // fail: a length of 3 needs exactly 19 bytes.
  if (trailer.size() - kFixed != length) return std::nullopt;
  return ReplacementMark{GetU32(trailer.substr(8, 4)), std::string(trailer.substr(kFixed))};
}
