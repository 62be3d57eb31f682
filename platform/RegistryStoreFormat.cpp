// Parsing and writing of registry store files.
#include "platform/RegistryStoreFormat.h"

#include <cstring>
#include <utility>

namespace platform {

namespace {

// Converts one root's keys and values between memory and the bytes of a store file. Parsing checks
// the magic, then hands the rest to a bounds-checked reader that moves strictly forward, so fields
// must be read in the order SerializeRegistryStore writes them. A field that does not fit or is
// not allowed ends the parse with false. Both directions share the same integer and length-prefix
// encoding, so a change to one side needs the matching change in the other.
constexpr char kMagic[4] = {'E', 'R', 'E', 'G'};
constexpr uint32_t kFormatVersion = 1;

// Reads the store's fields with every length checked against the bytes that remain.
class StoreReader {
 public:
  explicit StoreReader(const std::string& bytes) : bytes_(bytes) {}

  bool ReadU32(uint32_t& value) {
    // position_ never passes the end, so this unsigned subtraction cannot wrap, whereas adding a
    // large length to position_ could where size_t is 32 bits.
    if (bytes_.size() - position_ < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) {
      // Works from the highest byte down, so the bytes 01 02 00 00 give 0x0201, which is 513.
      value = (value << 8) |
              static_cast<unsigned char>(bytes_[position_ + static_cast<std::size_t>(i)]);
    }
    position_ += 4;
    return true;
  }
  bool ReadBytes(std::string& text) {
    uint32_t length = 0;
    if (!ReadU32(length) || bytes_.size() - position_ < length) return false;
    text.assign(bytes_, position_, length);
    position_ += length;
    return true;
  }
  std::size_t Remaining() const { return bytes_.size() - position_; }

 private:
  // Held by reference, so the string must outlive the reader, as body does in ParseRegistryStore.
  const std::string& bytes_;
  std::size_t position_ = 0;
};

void WriteU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void WriteBytes(std::string& out, const std::string& bytes) {
  WriteU32(out, static_cast<uint32_t>(bytes.size()));
  out += bytes;
}

}  // namespace

std::vector<std::string> SplitRegistryPath(const std::string& path) {
  std::vector<std::string> names;
  if (path.empty()) return names;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    // A leading, doubled or trailing separator yields an empty name, which ValidRegistryName then
    // refuses during parsing.
    names.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return names;
    start = end + 1;
  }
}

bool ValidRegistryName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxRegistryNameLength;
}

bool ParseRegistryStore(const std::string& bytes, RegistryStore& hive) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  const std::string body = bytes.substr(sizeof kMagic);
  StoreReader reader(body);
  uint32_t version = 0;
  uint32_t features = 0;
  uint32_t keyCount = 0;
  if (!reader.ReadU32(version) || version != kFormatVersion) return false;
  if (!reader.ReadU32(features) || features != 0) return false;
  // Each key takes at least its two counts.
  if (!reader.ReadU32(keyCount) || keyCount > reader.Remaining() / 8) return false;
  hive.clear();
  // The check on keyCount bounds this allocation by the file's size: with 20 bytes left, a count
  // above 2 has already been refused.
  hive.reserve(keyCount);
  for (uint32_t k = 0; k < keyCount; ++k) {
    RegistryStoreKey key;
    uint32_t valueCount = 0;
    if (!reader.ReadBytes(key.path)) return false;
    if (!key.path.empty()) {
      for (const std::string& name : SplitRegistryPath(key.path)) {
        if (!ValidRegistryName(name)) return false;
      }
    }
    // Each value takes at least its name length, type and data length.
    if (!reader.ReadU32(valueCount) || valueCount > reader.Remaining() / 12) return false;
    for (uint32_t v = 0; v < valueCount; ++v) {
      RegistryStoreValue value;
      if (!reader.ReadBytes(value.name) || !reader.ReadU32(value.type) ||
          !reader.ReadBytes(value.data)) {
        return false;
      }
      if (value.type != REG_SZ && value.type != REG_EXPAND_SZ && value.type != REG_DWORD) {
        return false;
      }
      if (value.type == REG_DWORD && value.data.size() != 4) return false;
      key.values.push_back(std::move(value));
    }
    hive.push_back(std::move(key));
  }
  // Bytes left after the last key mean that counts and content disagree, so the whole file is
  // refused.
  return reader.Remaining() == 0;
}

std::string SerializeRegistryStore(const RegistryStore& hive) {
  std::string out(kMagic, sizeof kMagic);
  WriteU32(out, kFormatVersion);
  // The feature bits, which ParseRegistryStore accepts only as 0.
  WriteU32(out, 0);
  WriteU32(out, static_cast<uint32_t>(hive.size()));
  for (const RegistryStoreKey& key : hive) {
    WriteBytes(out, key.path);
    WriteU32(out, static_cast<uint32_t>(key.values.size()));
    for (const RegistryStoreValue& value : key.values) {
      WriteBytes(out, value.name);
      WriteU32(out, value.type);
      WriteBytes(out, value.data);
    }
  }
  return out;
}

}  // namespace platform
