// Writes the engine's UTF-16 text as UTF-8, with the input's own line ends and byte-order mark.
#pragma once

#include <string_view>

class ByteOutput;

// A surrogate pair cut between two writes is joined again; a lone surrogate is written as U+FFFD.
// Each write reaches a reader of a pipe or terminal at once.
class TextWriter {
public:
  explicit TextWriter(ByteOutput& output) : output_(output) {}

  // How the input was written; they take effect at the next write (the byte-order mark only
  // before the first).
  void SetCrLfLineEnds(bool on) { crLf_ = on; }
  void SetByteOrderMark(bool on) { byteOrderMark_ = on; }

  // Throws StreamError when the output cannot be written.
  void Write(std::u16string_view text);
  // Settles a surrogate still waiting for its pair (and the byte-order mark of an input without
  // text) and flushes.
  void Finish();

private:
  ByteOutput& output_;
  bool crLf_ = false;
  bool byteOrderMark_ = false;
  bool started_ = false;
  char16_t pendingHigh_ = 0;
};
