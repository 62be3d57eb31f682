// The messages two processes exchange over a local socket: a length, a fixed header and a body of
// little-endian fields. Writing appends to a growing buffer; reading checks every field against
// the bytes that are left, so a damaged or hostile message can only fail, never read past its end
// or size an allocation beyond what it carries.
//
// A frame on the socket:
//   u32 length       bytes that follow, header included (kFrameHeaderBytes .. kMaximumFrameBytes)
//   u8  kind         FrameKind
//   u8  flags        0
//   u16 reserved     0
//   u32 call id      chosen by the caller; a reply carries the id of its call
//   u64 object id    the object addressed (0: the connection itself)
//   16  interface id the interface addressed (Data1, Data2, Data3 little-endian, then Data4)
//   u32 member       the virtual-table slot, or the control operation
//   ... body
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::remoting {

enum class FrameKind : uint8_t {
  // The first frame of each side: the client's greeting and the server's answer.
  Hello = 1,
  HelloReply = 2,
  // A call of an interface member (member: the slot) or a control operation.
  Call = 3,
  Control = 4,
  // The answer to a Call or Control frame with the same call id: an HRESULT first.
  Reply = 5,
  // One-way: the sender gives back references (body: u64 count) it held on the object.
  Release = 6,
};

// Control operations (the member field of a Control frame).
enum class ControlOperation : uint32_t {
  // interface id: the class. Answers an interface reference to its class object.
  GetClassObject = 1,
  // interface id: the class; body: the interface id asked for. Answers an interface reference to
  // a new object, made only while the class still serves activations.
  CreateInstance = 2,
  // Asks the object for the interface id; answers only the HRESULT.
  QueryInterface = 3,
  // On a class object: body u32 lock (non-zero locks).
  LockServer = 4,
  // On a class object: body: the interface id asked for; answers an interface reference.
  FactoryCreateInstance = 5,
};

inline constexpr uint32_t kFrameHeaderBytes = 36;
// No frame is longer; a longer length closes the connection.
inline constexpr uint32_t kMaximumFrameBytes = 64u << 20;
// The greeting's magic and the protocol's version.
inline constexpr std::string_view kHelloMagic = "ENGIPC01";
inline constexpr uint32_t kProtocolVersion = 1;

struct FrameHeader {
  FrameKind kind = FrameKind::Call;
  uint32_t callId = 0;
  uint64_t objectId = 0;
  GUID interfaceId;
  uint32_t member = 0;
};

class WireWriter {
public:
  // Starts a frame: room for the length, then the header.
  explicit WireWriter(const FrameHeader& header);
  // A writer of bare fields (no frame), for tests and nested encodings.
  WireWriter() = default;

  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void U64(uint64_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value);
  void Guid(const GUID& value);
  void Bytes(const void* data, std::size_t count);
  // length (u32) units, then each unit as u16.
  void Units(const char16_t* text, uint32_t length);

  // The call id of a frame started with a header (the connection picks it when it sends).
  void SetCallId(uint32_t callId);
  // Fills in the length field; the frame is then ready to send. False when it is too long.
  bool Finish();
  const std::vector<uint8_t>& Data() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

private:
  std::vector<uint8_t> bytes_;
};

class WireReader {
public:
  explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Each read fails (answers false and leaves the reader failed) when fewer bytes are left than
  // the field needs; a failed reader fails every later read.
  bool U8(uint8_t* value);
  bool U16(uint16_t* value);
  bool U32(uint32_t* value);
  bool U64(uint64_t* value);
  bool I32(int32_t* value);
  bool F32(float* value);
  bool Guid(GUID* value);
  // A span of count bytes inside the message.
  bool Bytes(std::size_t count, std::span<const uint8_t>* view);

  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - at_; }
  bool Failed() const { return failed_; }
  bool AtEnd() const { return !failed_ && at_ == bytes_.size(); }
  // Marks the message as damaged (a value that is out of its range).
  bool Fail() {
    failed_ = true;
    return false;
  }

private:
  bool Take(std::size_t count, const uint8_t** at);

  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// The header of a frame whose length field has been taken off: frame holds exactly the length's
// bytes. The body follows in *body. False for a short frame or an unknown kind.
bool ReadFrameHeader(std::span<const uint8_t> frame, FrameHeader* header,
                     std::span<const uint8_t>* body);

// True when the length field of a frame is one a reader accepts.
constexpr bool AcceptableFrameLength(uint32_t length) {
  return length >= kFrameHeaderBytes && length <= kMaximumFrameBytes;
}

}  // namespace platform::remoting
