// Cuts the translate command's input, as bytes, into pieces that can be translated apart from
// each other: at paragraph ends (after a blank line), as the single-process feed ends its jobs,
// so that the pieces' translations put one after another are the translation of the whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct InputPiece {
  std::string bytes;
  // Where the piece starts in the whole input: its line (1 first) and byte offset.
  uint64_t firstLine = 1;
  uint64_t firstByte = 0;
  // Only the first piece starts the input.
  bool inputStart = false;
  // The whole input's line ends, once its first line end has been seen.
  std::optional<bool> crLfLineEnds;
};

class InputPieces {
public:
  // A piece ends at the first paragraph end after pieceBytes; a paragraph longer than
  // 8 * pieceBytes is cut at a line end, a line longer than 16 * pieceBytes at a space and one
  // without spaces after 32 * pieceBytes, between two characters.
  explicit InputPieces(std::size_t pieceBytes) : pieceBytes_(pieceBytes), aimBytes_(pieceBytes) {}

  // The next pieces end at the first paragraph end after bytes instead (at most pieceBytes), so
  // that the last pieces of an input can be short; the limits for long paragraphs and lines stay.
  void Aim(std::size_t bytes);

  void Add(std::string_view bytes);
  // No more bytes will come.
  void End() { ended_ = true; }
  // The next piece, when one can be cut from what has come so far (after End, the rest).
  std::optional<InputPiece> Next();

  // Bytes held that are not yet in a piece.
  std::size_t Held() const { return buffer_.size(); }

private:
  // Where a piece may end in the held bytes, or 0 for not yet.
  std::size_t Cut();
  void NoteLineEndStyle();

  std::size_t pieceBytes_;
  std::size_t aimBytes_;
  std::string buffer_;
  bool ended_ = false;
  bool started_ = false;
  uint64_t bufferLine_ = 1;
  uint64_t bufferByte_ = 0;
  // The held bytes before this are whole lines already searched for a paragraph end.
  std::size_t scanned_ = 0;
  std::optional<bool> crLf_;
};
