// Little-endian fields of the messages between processes.
#include "platform/remoting/WireFormat.h"

#include <bit>
#include <cstring>

namespace platform::remoting {

// Turns numbers, GUIDs and strings into little-endian bytes and back, field by field and without
// padding, so the layout does not depend on the machine. The constructor writes a zero length and
// the header, the field calls append the body, and Finish puts the real length in front; SetCallId
// can patch the id in between. On the receiving side ReadFrameHeader splits off the header and
// leaves the body for another WireReader, whose reads all come down to Take.
WireWriter::WireWriter(const FrameHeader& header) {
  bytes_.reserve(64);
  U32(0);  // the length, filled in by Finish
  U8(static_cast<uint8_t>(header.kind));
  U8(0);
  U16(0);
  U32(header.callId);
  U64(header.objectId);
  Guid(header.interfaceId);
  U32(header.member);
}

void WireWriter::U16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void WireWriter::U32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void WireWriter::U64(uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void WireWriter::F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

void WireWriter::Guid(const GUID& value) {
  U32(value.Data1);
  U16(value.Data2);
  U16(value.Data3);
  Bytes(value.Data4, sizeof value.Data4);
}

// data must not point into this writer's own bytes, because the insert may move them.
void WireWriter::Bytes(const void* data, std::size_t count) {
  const auto* from = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), from, from + count);
}

void WireWriter::Units(const char16_t* text, uint32_t length) {
  // The length counts units, not bytes: "Hi" becomes 02 00 00 00 48 00 69 00.
  U32(length);
  const std::size_t start = bytes_.size();
  bytes_.resize(start + std::size_t{length} * 2);
  uint8_t* out = bytes_.data() + start;
  for (uint32_t i = 0; i < length; ++i) {
    out[2 * i] = static_cast<uint8_t>(text[i]);
    out[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

// Only for a writer started with a header; in a bare one of 12 bytes or more this would overwrite
// its fields.
void WireWriter::SetCallId(uint32_t callId) {
  // After the length (4), the kind, the flags and the reserved field (4).
  if (bytes_.size() < 12) return;
  for (int i = 0; i < 4; ++i) bytes_[static_cast<std::size_t>(8 + i)] = static_cast<uint8_t>(callId >> (8 * i));
}

bool WireWriter::Finish() {
  if (bytes_.size() < 4) return false;
  // The length does not count itself: a frame without a body has 40 bytes and its length field
  // says 36.
  const std::size_t length = bytes_.size() - 4;
  if (length > kMaximumFrameBytes) return false;
  for (int i = 0; i < 4; ++i) bytes_[static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  return true;
}

bool WireReader::Take(std::size_t count, const uint8_t** at) {
  // at_ never passes the size, so the subtraction cannot wrap, while at_ + count could for a huge
  // count. A refused read consumes nothing but fails the reader for good.
  if (failed_ || bytes_.size() - at_ < count) return Fail();
  *at = bytes_.data() + at_;
  at_ += count;
  return true;
}

bool WireReader::U8(uint8_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(1, &at)) return false;
  *value = at[0];
  return true;
}

bool WireReader::U16(uint16_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(2, &at)) return false;
  *value = static_cast<uint16_t>(at[0] | (at[1] << 8));
  return true;
}

bool WireReader::U32(uint32_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(4, &at)) return false;
  *value = static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
  return true;
}

bool WireReader::U64(uint64_t* value) {
  uint32_t low = 0;
  uint32_t high = 0;
  if (!U32(&low) || !U32(&high)) return false;
  *value = (static_cast<uint64_t>(high) << 32) | low;
  return true;
}

bool WireReader::I32(int32_t* value) {
  uint32_t bits = 0;
  if (!U32(&bits)) return false;
  *value = static_cast<int32_t>(bits);
  return true;
}

bool WireReader::F32(float* value) {
  uint32_t bits = 0;
  if (!U32(&bits)) return false;
  *value = std::bit_cast<float>(bits);
  return true;
}

bool WireReader::Guid(GUID* value) {
  const uint8_t* at = nullptr;
  if (!U32(&value->Data1) || !U16(&value->Data2) || !U16(&value->Data3) ||
      !Take(sizeof value->Data4, &at)) {
    return false;
  }
  std::memcpy(value->Data4, at, sizeof value->Data4);
  return true;
}

// The view points into the message and copies nothing, so it is valid only as long as the
// message's buffer.
bool WireReader::Bytes(std::size_t count, std::span<const uint8_t>* view) {
  const uint8_t* at = nullptr;
  if (!Take(count, &at)) return false;
  *view = std::span<const uint8_t>(at, count);
  return true;
}

bool ReadFrameHeader(std::span<const uint8_t> frame, FrameHeader* header,
                     std::span<const uint8_t>* body) {
  if (frame.size() < kFrameHeaderBytes || frame.size() > kMaximumFrameBytes) return false;
  WireReader reader(frame);
  uint8_t kind = 0;
  uint8_t flags = 0;
  uint16_t reserved = 0;
  if (!reader.U8(&kind) || !reader.U8(&flags) || !reader.U16(&reserved) ||
      !reader.U32(&header->callId) || !reader.U64(&header->objectId) ||
      !reader.Guid(&header->interfaceId) || !reader.U32(&header->member)) {
    return false;
  }
  // Checked before the cast, so that only a known kind is stored. On failure other header fields
  // may already be filled in, but kind and *body are untouched.
  if (kind < static_cast<uint8_t>(FrameKind::Hello) ||
      kind > static_cast<uint8_t>(FrameKind::Release) || flags != 0 || reserved != 0) {
    return false;
  }
  header->kind = static_cast<FrameKind>(kind);
  *body = frame.subspan(kFrameHeaderBytes);
  return true;
}

}  // namespace platform::remoting
