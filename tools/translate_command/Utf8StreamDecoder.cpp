// UTF-8 to UTF-16, piece by piece, with every fault named.
#include "tools/translate_command/Utf8StreamDecoder.h"

namespace {

// Converts bytes with a state machine that can pause between any two of them. DecodeByte gathers a
// sequence and passes the finished character to Emit, which splits it into UTF-16 units for
// EmitUnit, where line ends are folded. Ill-formed input goes through Fault, which asks the
// handler and then either emits a replacement down the same path or stops for good. Finish must
// come last, since a cut sequence or a CR may still be held back.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void Utf8StreamDecoder::Decode(std::string_view bytes, std::u16string& out) {
  for (const char byte : bytes) {
    if (stopped_) return;
    DecodeByte(static_cast<unsigned char>(byte), out);
  }
}

void Utf8StreamDecoder::Finish(std::u16string& out) {
  if (stopped_) return;
  if (needed_ > 0 && !Fault(InputFault::Kind::InvalidUtf8, out)) return;
  if (pendingCr_) {
    // Cleared first, or EmitUnit would take this LF for the second half of a CR LF.
    pendingCr_ = false;
    EmitUnit(u'\n', out);
  }
}

bool Utf8StreamDecoder::Fault(InputFault::Kind kind, std::u16string& out) {
  const InputFault fault{kind, sequenceStart_, sequenceLine_, sequence_};
  sequence_.clear();
  needed_ = 0;
  const bool goOn = onFault_(fault) && kind != InputFault::Kind::Nul;
  if (!goOn) {
    stopped_ = true;
    // Steps back over bytes already counted, to the start of the fault.
    offset_ = fault.byteOffset;
    return false;
  }
  Emit(kReplacement, out);
  return true;
}

void Utf8StreamDecoder::DecodeByte(unsigned char byte, std::u16string& out) {
  if (needed_ > 0) {
    if (byte >= lowerBound_ && byte <= upperBound_) {
      sequence_ += static_cast<char>(byte);
      ++offset_;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      value_ = (value_ << 6) | (byte & 0x3Fu);
      // E0, ED, F0 and F4 narrow only the byte right after the lead, so the full range returns
      // here.
      lowerBound_ = 0x80;
      upperBound_ = 0xBF;
      if (--needed_ == 0) {
        sequence_.clear();
        Emit(value_, out);
      }
      return;
    }
    // The sequence so far is one fault; the byte starts afresh.
    if (!Fault(InputFault::Kind::InvalidUtf8, out)) return;
  }

  sequence_.assign(1, static_cast<char>(byte));
  sequenceStart_ = offset_;
  sequenceLine_ = line_;
  if (byte == 0x00) {
    Fault(InputFault::Kind::Nul, out);
    return;
  }
  ++offset_;
  lowerBound_ = 0x80;
  upperBound_ = 0xBF;
  if (byte < 0x80) {
    sequence_.clear();
    Emit(byte, out);
    if (byte == '\n') ++line_;
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    value_ = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    value_ = byte & 0x0Fu;
    if (byte == 0xE0) lowerBound_ = 0xA0;  // no overlong forms
    if (byte == 0xED) upperBound_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    value_ = byte & 0x07u;
    if (byte == 0xF0) lowerBound_ = 0x90;  // no overlong forms
    if (byte == 0xF4) upperBound_ = 0x8F;  // nothing past U+10FFFF
  } else {
    // A continuation byte without a lead, or a byte UTF-8 never uses.
    Fault(InputFault::Kind::InvalidUtf8, out);
  }
}

void Utf8StreamDecoder::Emit(char32_t character, std::u16string& out) {
  if (character > 0xFFFF) {
    character -= 0x10000;
    // U+1F600 leaves 0xF600 here, giving D83D and then DE00.
    EmitUnit(static_cast<char16_t>(0xD800 + (character >> 10)), out);
    EmitUnit(static_cast<char16_t>(0xDC00 + (character & 0x3FF)), out);
    return;
  }
  EmitUnit(static_cast<char16_t>(character), out);
}

void Utf8StreamDecoder::EmitUnit(char16_t unit, std::u16string& out) {
  if (pendingCr_) {
    pendingCr_ = false;
    if (unit == u'\n') {
      // Only the first line end of the input decides this flag.
      if (!lineEndSeen_) crLfSeen_ = true;
      lineEndSeen_ = true;
      out += u'\n';
      return;
    }
    // The held CR stood alone, so CR CR LF becomes two LFs.
    lineEndSeen_ = true;
    out += u'\n';
  }
  if (unit == u'\r') {
    pendingCr_ = true;
    return;
  }
  if (unit == u'\n') lineEndSeen_ = true;
  out += unit;
}
