// Turns UTF-8 bytes into UTF-16 text piece by piece, as they arrive, accounting for every byte:
// each ill-formed sequence and each NUL byte is named with its line and byte offset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One place in the input that is not plain UTF-8 text.
struct InputFault {
  enum class Kind { InvalidUtf8, Nul };
  Kind kind;
  uint64_t byteOffset;  // from the start of the input, 0 first
  uint64_t line;        // 1 first
  std::string bytes;    // the offending bytes
};

// Decodes with the usual substitution: each maximal part of an ill-formed sequence becomes one
// U+FFFD, so a following good character is never swallowed. A sequence cut by the end of a piece
// waits for the next piece; cut by the end of the input, it is ill-formed. Line ends are folded
// as the engine folds them: CR LF and a lone CR become LF (CrLfSeen tells whether the input used
// CR LF). A NUL byte is never decoded.
//
// The fault handler hears of every fault in input order and answers whether decoding goes on:
// for an ill-formed sequence, true puts U+FFFD in its place; false (and always for a NUL) stops
// the decoder before the fault, and every later call adds nothing.
class Utf8StreamDecoder {
public:
  using FaultHandler = std::function<bool(const InputFault&)>;

  explicit Utf8StreamDecoder(FaultHandler onFault) : onFault_(std::move(onFault)) {}

  // Appends the text of bytes to out.
  void Decode(std::string_view bytes, std::u16string& out);
  // The input has ended: a cut sequence and a pending CR are settled into out.
  void Finish(std::u16string& out);

  bool Stopped() const { return stopped_; }
  bool CrLfSeen() const { return crLfSeen_; }
  bool AnyLineEndSeen() const { return lineEndSeen_; }
  // Bytes taken so far (a stopping fault's bytes excluded).
  uint64_t BytesTaken() const { return offset_; }
  // The line of the next byte, 1 first.
  uint64_t Line() const { return line_; }

private:
  void DecodeByte(unsigned char byte, std::u16string& out);
  // Reports the pending bytes (and with extra, that byte too) as one ill-formed sequence.
  bool Fault(InputFault::Kind kind, std::u16string& out);
  void Emit(char32_t character, std::u16string& out);
  void EmitUnit(char16_t unit, std::u16string& out);

  FaultHandler onFault_;
  std::string sequence_;      // the bytes of a sequence still incomplete
  uint64_t sequenceStart_ = 0;
  uint64_t sequenceLine_ = 1;
  int needed_ = 0;            // continuation bytes still expected
  char32_t value_ = 0;
  unsigned char lowerBound_ = 0x80;  // allowed range of the next continuation byte
  unsigned char upperBound_ = 0xBF;
  uint64_t offset_ = 0;
  uint64_t line_ = 1;
  bool pendingCr_ = false;
  bool crLfSeen_ = false;
  bool lineEndSeen_ = false;
  bool stopped_ = false;
};
