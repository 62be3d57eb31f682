// The translate command's input as the engine's jobs take it: UTF-8 read as it arrives, decoded
// with every fault reported, and handed out in chunks of whole lines. Plain text is cut into
// jobs at paragraph ends, so that memory stays flat however long the input is, and at pauses of
// the input after a line end, so that what was typed is translated before more arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ByteInput;
class Diagnostics;
struct InputFault;
class Utf8StreamDecoder;

struct FeedSettings {
  // The input's name in messages ("standard input" or its path).
  std::string name = "standard input";
  // Invalid UTF-8 stops the input instead of being replaced.
  bool strict = false;
  // Plain text: jobs end at paragraph ends and pauses. Documents are one job.
  bool cutIntoJobs = true;
  // The most UTF-16 units in one chunk.
  std::size_t chunkUnits = 16384;
  // Once a job holds this many units it ends after the next blank line ...
  std::size_t jobParagraphUnits = 32768;
  // ... after this many at the next line end ...
  std::size_t jobLineUnits = 131072;
  // ... and after this many at the next space, or where it is.
  std::size_t jobMostUnits = 262144;
  // A job that has handed out a whole line ends when no more input comes for this long.
  int pauseMs = 250;
  std::size_t readBytes = 65536;
  // Invalid UTF-8 is reported one by one this many times, then only counted.
  uint64_t reportedFaults = 10;

  // For a piece of a larger input translated on its own: the line (1 first) and byte offset at
  // which the piece starts, so that messages name places in the whole input ...
  uint64_t firstLine = 1;
  uint64_t firstByte = 0;
  // ... whether it starts the input (only the start may hold a byte-order mark and is checked for
  // binary data) ...
  bool inputStart = true;
  // ... and the whole input's line ends (CR LF or not), when the input's first line end is known.
  std::optional<bool> crLfLineEnds;
};

class InputFeed {
public:
  // input and diagnostics are not owned and must outlive the feed.
  InputFeed(ByteInput& input, FeedSettings settings, Diagnostics& diagnostics);
  ~InputFeed();
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  // Waits until there is text for a job; false when none will come (the end of the input, or a
  // refusal).
  bool WaitForText();
  // Starts counting a new job's chunks.
  void StartJob();
  // The next chunk of the current job, empty when the job ends here: at the end of the input, at
  // a refusal, after a paragraph end once the job is long enough, or at a pause after a line end.
  std::u16string NextChunk();

  // Why the input was refused (binary data, a NUL byte, invalid UTF-8 with strict, a read error),
  // or nothing. Text before the refused place has been handed out.
  const std::optional<std::string>& Refusal() const { return refusal_; }
  // Ill-formed UTF-8 sequences replaced so far.
  uint64_t ReplacedSequences() const { return replaced_; }
  // The input began with a UTF-8 byte-order mark (which is not handed out).
  bool ByteOrderMark() const { return byteOrderMark_; }
  // The input's first line end was CR LF (every line end is handed out as LF).
  bool CrLfLineEnds() const;

  // The line (1 first) of a UTF-16 offset in the text the current job was handed.
  uint64_t LineInJob(uint64_t offset) const;
  // Units handed out before the current job.
  uint64_t JobStartUnits() const { return jobStartUnits_; }
  // About how many input bytes lie behind the first units handed out.
  uint64_t BytesBehind(uint64_t units) const;
  // The input's size when known beforehand.
  std::optional<uint64_t> TotalBytes() const;

private:
  struct Checkpoint {
    uint64_t units;  // units decoded
    uint64_t bytes;  // bytes read for them
  };

  void ReadMore();
  bool OnFault(const InputFault& fault);
  // Refuses binary data by a look at the first bytes; true when refused.
  bool RefuseBinary(const std::string& head);
  void Refuse(std::string reason);
  // How many pending units may be handed out now: whole lines, a chunk of an overlong line, or
  // everything once the input is over.
  std::size_t Deliverable() const;
  // Where the current job should end within the first available pending units, or 0 for not
  // there.
  std::size_t JobBoundary(std::size_t available) const;
  std::u16string Hand(std::size_t units);

  ByteInput& input_;
  FeedSettings settings_;
  Diagnostics& diagnostics_;
  std::unique_ptr<Utf8StreamDecoder> decoder_;

  std::u16string pending_;
  bool ended_ = false;
  bool firstRead_;
  std::string head_;  // first bytes, held until a byte-order mark can be told
  // What each read fills, left uninitialised: a short input then touches one page of it.
  std::unique_ptr<char[]> readBuffer_;
  bool byteOrderMark_ = false;
  std::optional<std::string> refusal_;
  uint64_t replaced_ = 0;

  uint64_t delivered_ = 0;
  uint64_t jobStartUnits_ = 0;
  uint64_t jobStartLine_;
  std::size_t jobUnits_ = 0;
  bool jobEnding_ = false;
  char16_t lastDelivered_ = u'\n';
  std::vector<uint32_t> jobLineEnds_;  // offsets of the LFs handed to the current job
  std::vector<Checkpoint> checkpoints_;
};
