// The input in pieces for workers that translate side by side.
#include "tools/translate_command/InputPieces.h"

#include <algorithm>

namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void InputPieces::Add(std::string_view bytes) {
  buffer_.append(bytes);
  NoteLineEndStyle();
}

void InputPieces::NoteLineEndStyle() {
  if (crLf_) return;
  // As the decoder tells it: the first line end, CR LF or not (a lone CR or LF).
  const std::size_t end = buffer_.find_first_of("\r\n");
  if (end == std::string::npos) return;
  if (buffer_[end] == '\n') {
    crLf_ = false;
  } else if (end + 1 < buffer_.size()) {
    crLf_ = buffer_[end + 1] == '\n';
  }
}

void InputPieces::Aim(std::size_t bytes) {
  bytes = std::clamp<std::size_t>(bytes, 1, pieceBytes_);
  if (bytes == aimBytes_) return;
  aimBytes_ = bytes;
  // A blank line passed over before may lie past the new aim.
  scanned_ = 0;
}

std::size_t InputPieces::Cut() {
  // The earliest of the places where a piece may end; bytes still to come lie past all of them,
  // so the cuts do not depend on how the input arrives.
  std::size_t cut = std::string::npos;
  // The first paragraph end past the aim: the line end of a line of blanks only.
  std::size_t lineStart = scanned_;
  for (;;) {
    const std::size_t lineEnd = buffer_.find('\n', lineStart);
    if (lineEnd == std::string::npos) break;
    const bool blank = std::all_of(buffer_.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                   buffer_.begin() + static_cast<std::ptrdiff_t>(lineEnd), IsBlank);
    if (blank && lineEnd + 1 >= aimBytes_) {
      cut = lineEnd + 1;
      break;
    }
    lineStart = lineEnd + 1;
  }
  if (cut == std::string::npos) scanned_ = lineStart;
  // A paragraph far too long: at a line end.
  const std::size_t lineEnd = buffer_.find('\n', 8 * pieceBytes_ - 1);
  if (lineEnd != std::string::npos) cut = std::min(cut, lineEnd + 1);
  // A line far too long: after a space.
  const std::size_t space = buffer_.find_first_of(" \t", 16 * pieceBytes_ - 1);
  if (space != std::string::npos) cut = std::min(cut, space + 1);
  // Without a space: between two characters (and not inside a CR LF).
  if (cut == std::string::npos && buffer_.size() > 32 * pieceBytes_) {
    cut = 32 * pieceBytes_;
    while (cut > 1 && (IsContinuationByte(buffer_[cut]) || buffer_[cut - 1] == '\r')) --cut;
  }
  return cut == std::string::npos ? 0 : cut;
}

std::optional<InputPiece> InputPieces::Next() {
  if (buffer_.empty()) return std::nullopt;
  std::size_t cut = Cut();
  if (cut == 0) {
    if (!ended_) return std::nullopt;
    cut = buffer_.size();
  }
  InputPiece piece;
  piece.bytes = buffer_.substr(0, cut);
  buffer_.erase(0, cut);
  piece.firstLine = bufferLine_;
  piece.firstByte = bufferByte_;
  piece.inputStart = !started_;
  piece.crLfLineEnds = crLf_;
  started_ = true;
  bufferLine_ += static_cast<uint64_t>(std::count(piece.bytes.begin(), piece.bytes.end(), '\n'));
  bufferByte_ += piece.bytes.size();
  scanned_ = 0;
  return piece;
}
