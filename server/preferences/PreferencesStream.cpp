// Writing and reading the two sections of the preferences stream.
#include "server/preferences/PreferencesStream.h"

#include "platform/CodePage.h"
#include "platform/HResult.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

using platform::HRESULT;
using platform::IStream;

namespace {

// Stands between the two sections. LoadPreferencePairs goes on to the UTF-16 section only when it
// reads exactly this value.
constexpr uint32_t kUtf16SectionMarker = 1;

// A stream may report success and still take fewer bytes than asked, so the written count is
// compared too. A count of zero succeeds without calling the stream.
HRESULT WriteExactly(IStream* stream, const void* bytes, uint32_t count) {
  if (count == 0) return platform::S_OK;
  uint32_t written = 0;
  const HRESULT result = stream->Write(bytes, count, &written);
  if (platform::FAILED(result)) return result;
  return written == count ? platform::S_OK : platform::STG_E_WRITEFAULT;
}

// Shifting the bytes out one by one fixes the order whatever the machine's own is: 102400
// (0x19000) is written as 00 90 01 00.
HRESULT WriteCount(IStream* stream, uint32_t value) {
  const std::array<unsigned char, 4> bytes = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return WriteExactly(stream, bytes.data(), 4);
}

// The casts to 32 bits lose nothing, because SavePreferencePairs has refused longer strings before
// it gets here. An empty text is just a zero length.
HRESULT WriteNarrow(IStream* stream, const std::string& text) {
  HRESULT result = WriteCount(stream, static_cast<uint32_t>(text.size()));
  if (platform::SUCCEEDED(result)) {
    result = WriteExactly(stream, text.data(), static_cast<uint32_t>(text.size()));
  }
  return result;
}

// The length counts UTF-16 units while the data takes two bytes for each: "AB" gives the length 2
// and then 41 00 42 00. The bytes are gathered first so that the text goes out in a single Write.
HRESULT WriteWide(IStream* stream, const std::u16string& text) {
  HRESULT result = WriteCount(stream, static_cast<uint32_t>(text.size()));
  if (platform::FAILED(result) || text.empty()) return result;
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return WriteExactly(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Reaching the end of a stream can come back as a success code with fewer bytes, so only the
// comparison of counts finds a truncated stream.
HRESULT ReadExactly(IStream* stream, void* bytes, uint32_t count) {
  if (count == 0) return platform::S_OK;
  uint32_t read = 0;
  const HRESULT result = stream->Read(bytes, count, &read);
  if (platform::FAILED(result)) return result;
  return read == count ? platform::S_OK : platform::STG_E_READFAULT;
}

// The value is set only when all four bytes have arrived. Each byte is widened to uint32_t before
// its shift, so a high top byte cannot run into a sign bit.
HRESULT ReadCount(IStream* stream, uint32_t* value) {
  std::array<unsigned char, 4> bytes{};
  const HRESULT result = ReadExactly(stream, bytes.data(), 4);
  if (platform::FAILED(result)) return result;
  *value = bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
  return platform::S_OK;
}

// The length is checked against the limit before anything is allocated for it.
HRESULT ReadNarrow(IStream* stream, std::u16string* text) {
  uint32_t length = 0;
  HRESULT result = ReadCount(stream, &length);
  if (platform::FAILED(result)) return result;
  if (length > kMaxPreferenceStringLength) return platform::STG_E_READFAULT;
  std::string bytes(length, '\0');
  result = ReadExactly(stream, bytes.data(), length);
  if (platform::FAILED(result)) return result;
  *text = WidenPreferenceText(bytes);
  return platform::S_OK;
}

HRESULT ReadWide(IStream* stream, std::u16string* text) {
  uint32_t length = 0;
  HRESULT result = ReadCount(stream, &length);
  if (platform::FAILED(result)) return result;
  // Has to come before the doubling below: at the limit, length * 2 is 204800, while an unchecked
  // length could wrap around in 32 bits.
  if (length > kMaxPreferenceStringLength) return platform::STG_E_READFAULT;
  std::string bytes(std::size_t{length} * 2, '\0');
  result = ReadExactly(stream, bytes.data(), length * 2);
  if (platform::FAILED(result)) return result;
  text->resize(length);
  // Puts the low byte first: 42 30 becomes 0x3042. Without the casts to unsigned char, a byte from
  // 0x80 up could be sign-extended and spoil the other half of the unit.
  for (uint32_t i = 0; i < length; ++i) {
    (*text)[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return platform::S_OK;
}

HRESULT ReadNarrowSection(IStream* stream, PreferencePairs* pairs) {
  uint32_t count = 0;
  HRESULT result = ReadCount(stream, &count);
  // The stored count only bounds the loop, so one that is far too large ends in a read fault when
  // the stream runs out. On failure the pairs read so far stay in the map, and the caller drops
  // them.
  for (uint32_t i = 0; platform::SUCCEEDED(result) && i < count; ++i) {
    std::u16string tag;
    std::u16string value;
    result = ReadNarrow(stream, &tag);
    if (platform::SUCCEEDED(result)) result = ReadNarrow(stream, &value);
    // Two narrow tags may widen alike; the first one stands.
    if (platform::SUCCEEDED(result)) pairs->emplace(std::move(tag), std::move(value));
  }
  return result;
}

// Reads as many UTF-16 pairs as the section holds intact; false when it ends early or is damaged.
bool ReadWideSection(IStream* stream, PreferencePairs* pairs) {
  uint32_t count = 0;
  if (platform::FAILED(ReadCount(stream, &count))) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::u16string tag;
    std::u16string value;
    // Both halves are read before the pair is stored, so damage in a value drops its tag as well
    // and leaves no tag with a partial value.
    if (platform::FAILED(ReadWide(stream, &tag)) || platform::FAILED(ReadWide(stream, &value))) {
      return false;
    }
    // For a repeated tag the first pair stands, as in the narrow section.
    pairs->emplace(std::move(tag), std::move(value));
  }
  return true;
}

}  // namespace

// The stream does not record which code page was used, so text that needed the second one may not
// come back the same from the narrow section. The UTF-16 section keeps the exact text.
std::string NarrowPreferenceText(std::u16string_view text) {
  std::optional<std::string> narrow = platform::WideToMultiByte(platform::CP_SHIFT_JIS, text);
  if (!narrow) narrow = platform::WideToMultiByte(platform::CP_ACP, text);
  return narrow.value_or(std::string());
}

std::u16string WidenPreferenceText(std::string_view text) {
  std::optional<std::u16string> wide = platform::MultiByteToWide(platform::CP_SHIFT_JIS, text);
  if (!wide) wide = platform::MultiByteToWide(platform::CP_ACP, text);
  return wide.value_or(std::u16string());
}

// The 16 for each pair is its four 4-byte lengths. A single pair "HTML" and "0" takes 12 + 16 + 4
// + 1 + 2 * 5 = 43 bytes. This sum must change together with the layout that SavePreferencePairs
// writes.
uint64_t SavedPreferencesSize(const PreferencePairs& pairs) {
  uint64_t size = 12;  // the two counts and the marker
  for (const auto& [tag, value] : pairs) {
    size += 16 + NarrowPreferenceText(tag).size() + NarrowPreferenceText(value).size() +
            2 * (uint64_t{tag.size()} + value.size());
  }
  return size;
}

HRESULT SavePreferencePairs(IStream* stream, const PreferencePairs& pairs) {
  if (stream == nullptr) return platform::STG_E_INVALIDPOINTER;
  // All narrow copies are made before the first write, so that every length is known and checked
  // while the stream is still untouched. Both sections then walk the same map order.
  std::vector<std::pair<std::string, std::string>> narrow;
  narrow.reserve(pairs.size());
  for (const auto& [tag, value] : pairs) {
    narrow.emplace_back(NarrowPreferenceText(tag), NarrowPreferenceText(value));
    // The narrow form needs its own check because code page 932 uses two bytes for many
    // characters: 60000 kana are within the limit as units but make 120000 bytes.
    if (tag.size() > kMaxPreferenceStringLength || value.size() > kMaxPreferenceStringLength ||
        narrow.back().first.size() > kMaxPreferenceStringLength ||
        narrow.back().second.size() > kMaxPreferenceStringLength) {
      return platform::STG_E_WRITEFAULT;
    }
  }
  const auto count = static_cast<uint32_t>(pairs.size());
  HRESULT result = WriteCount(stream, count);
  // The result is carried through every later step, so the first failure skips all remaining
  // writes. What was written before it stays in the stream.
  for (std::size_t i = 0; platform::SUCCEEDED(result) && i < narrow.size(); ++i) {
    result = WriteNarrow(stream, narrow[i].first);
    if (platform::SUCCEEDED(result)) result = WriteNarrow(stream, narrow[i].second);
  }
  if (platform::SUCCEEDED(result)) result = WriteCount(stream, kUtf16SectionMarker);
  if (platform::SUCCEEDED(result)) result = WriteCount(stream, count);
  for (auto pair = pairs.begin(); platform::SUCCEEDED(result) && pair != pairs.end(); ++pair) {
    result = WriteWide(stream, pair->first);
    if (platform::SUCCEEDED(result)) result = WriteWide(stream, pair->second);
  }
  return result;
}

HRESULT LoadPreferencePairs(IStream* stream, PreferencePairs* pairs) {
  if (stream == nullptr) return platform::STG_E_INVALIDPOINTER;
  // Filled apart from the caller's map, which therefore keeps its old pairs if this section fails.
  PreferencePairs narrow;
  const HRESULT result = ReadNarrowSection(stream, &narrow);
  if (platform::FAILED(result)) return result;
  uint32_t marker = 0;
  // A stream that ends right after the narrow section is accepted: failing to read the marker
  // counts the same as finding a different one.
  if (platform::FAILED(ReadCount(stream, &marker)) || marker != kUtf16SectionMarker) {
    *pairs = std::move(narrow);
    return platform::S_OK;
  }
  PreferencePairs wide;
  // std::map::merge moves over only the tags that the target lacks. If the UTF-16 section gave A
  // before the damage and the narrow one has A and B, the result is A from UTF-16 and B from
  // narrow.
  if (!ReadWideSection(stream, &wide)) {
    // Keep what the UTF-16 section gave; the complete narrow section has the rest.
    wide.merge(narrow);
  }
  *pairs = std::move(wide);
  return platform::S_OK;
}
