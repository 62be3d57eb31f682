// The translate command's input, read as it arrives and cut into jobs.
#include "tools/translate_command/InputFeed.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/Utf8StreamDecoder.h"

namespace {

// Turns input bytes into UTF-16 text and hands it out in chunks that are grouped into jobs.
// ReadMore strips a byte-order mark, tests the first bytes for binary data and decodes into
// pending_, from which NextChunk takes its chunks. An empty chunk ends a job or the input, and
// StartJob must be called before the next job's chunks. A fault that is refused stops further
// reading, but text already decoded is still handed out. Recorded line ends and checkpoints turn
// text offsets back into line numbers and byte counts.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The bytes C3 28 give "0xC3 0x28". The cast to unsigned char keeps C3 from being sign-extended to
// 0xFFFFFFC3 where char is signed.
std::string HexBytes(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    text += hex;
  }
  return text;
}

std::string Place(uint64_t line, uint64_t byteOffset) {
  return "line " + std::to_string(line) + ", byte offset " + std::to_string(byteOffset);
}

}  // namespace

// The decoder's callback holds this, so the feed must stay at its address. The later initializers
// read settings_, since the parameter has been moved from.
InputFeed::InputFeed(ByteInput& input, FeedSettings settings, Diagnostics& diagnostics)
    : input_(input),
      settings_(std::move(settings)),
      diagnostics_(diagnostics),
      decoder_(std::make_unique<Utf8StreamDecoder>(
          [this](const InputFault& fault) { return OnFault(fault); })),
      firstRead_(settings_.inputStart),
      jobStartLine_(settings_.firstLine) {}

InputFeed::~InputFeed() = default;

bool InputFeed::CrLfLineEnds() const { return settings_.crLfLineEnds.value_or(decoder_->CrLfSeen()); }

bool InputFeed::OnFault(const InputFault& fault) {
  const uint64_t offset =
      settings_.firstByte + fault.byteOffset + (byteOrderMark_ ? kByteOrderMark.size() : 0);
  const std::string place = Place(settings_.firstLine - 1 + fault.line, offset);
  if (fault.kind == InputFault::Kind::Nul) {
    Refuse(place + ": a NUL byte, which is not text; the input from there on was not translated");
    return false;
  }
  if (settings_.strict) {
    Refuse(place + ": invalid UTF-8 (" + HexBytes(fault.bytes) +
           "), refused with --strict; the input from there on was not translated");
    return false;
  }
  ++replaced_;
  if (replaced_ <= settings_.reportedFaults) {
    diagnostics_.Message(place + ": invalid UTF-8 (" + HexBytes(fault.bytes) +
                         ") replaced by U+FFFD");
  }
  // Equality makes this appear once: with reportedFaults 5, the sixth fault brings it and later
  // ones are silent.
  if (replaced_ == settings_.reportedFaults + 1) {
    diagnostics_.Message("further invalid UTF-8 is replaced by U+FFFD without a report");
  }
  return true;
}

void InputFeed::Refuse(std::string reason) {
  // The first reason is kept, and later ones are dropped.
  if (!refusal_) refusal_ = std::move(reason);
}

bool InputFeed::RefuseBinary(const std::string& head) {
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    Refuse(settings_.name + " is UTF-16 text, and translate reads UTF-8 (iconv -f UTF-16 -t UTF-8 "
           "converts it): nothing was translated");
    return true;
  }
  // Text has few control characters and is mostly valid UTF-8; executables, images and
  // compressed data are full of NUL bytes and of bytes that UTF-8 never puts together.
  uint64_t nul = 0;
  uint64_t control = 0;
  for (const char byte : head) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0) {
      ++nul;
    } else if ((value < 0x20 && value != '\t' && value != '\n' && value != '\v' && value != '\f' &&
                value != '\r' && value != '\b' && value != 0x1B) ||
               value == 0x7F) {
      ++control;
    }
  }
  uint64_t invalid = 0;
  // A decoder of its own, so that this trial neither reaches OnFault nor raises replaced_.
  Utf8StreamDecoder counter([&](const InputFault& fault) {
    invalid += fault.bytes.size();
    return true;
  });
  std::u16string ignored;
  std::size_t start = 0;
  // NUL bytes stop a decoder: count the stretches between them.
  while (start <= head.size()) {
    // find gives npos when no NUL is left, and min turns that into the head's size. start then
    // becomes size + 1, which ends the loop.
    const std::size_t nulAt = std::min(head.find('\0', start), head.size());
    counter.Decode(std::string_view(head).substr(start, nulAt - start), ignored);
    start = nulAt + 1;
  }
  const uint64_t size = head.size();
  // Text may hold up to 1% NUL bytes and 30% suspicious bytes in all. Of 1000 bytes, 10 NULs and a
  // total of 300 pass, while 11 NULs or a total of 301 are refused.
  if (nul * 100 <= size && (nul + control + invalid) * 10 <= size * 3) return false;
  Refuse(settings_.name + " looks like binary data, not text: nothing was translated");
  return true;
}

void InputFeed::ReadMore() {
  if (!readBuffer_) readBuffer_.reset(new char[settings_.readBytes]);
  std::size_t count = 0;
  try {
    count = input_.Read(readBuffer_.get(), settings_.readBytes);
  } catch (const StreamError& error) {
    Refuse(error.what());
    return;
  }
  std::string bytes(readBuffer_.get(), count);
  if (firstRead_) {
    head_ += bytes;
    // The first bytes may be the start of a byte-order mark that the next read completes.
    if (count > 0 && head_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(head_)) {
      return;
    }
    firstRead_ = false;
    // Takes everything kept so far, not just the last read, or the start of a mark split over two
    // reads would be lost.
    bytes = std::move(head_);
    if (bytes.starts_with(kByteOrderMark)) {
      byteOrderMark_ = true;
      bytes.erase(0, kByteOrderMark.size());
    }
    if (!bytes.empty() && RefuseBinary(bytes)) return;
  }
  if (count == 0) {
    // Even with a count of 0 there can be bytes here, from a partial mark held back earlier. They
    // must be decoded before Finish.
    decoder_->Decode(bytes, pending_);
    decoder_->Finish(pending_);
    ended_ = true;
  } else {
    decoder_->Decode(bytes, pending_);
  }
  // Pairs all the units decoded so far with the input bytes behind them, for BytesBehind.
  checkpoints_.push_back({delivered_ + pending_.size(),
                          decoder_->BytesTaken() + (byteOrderMark_ ? kByteOrderMark.size() : 0)});
}

bool InputFeed::WaitForText() {
  for (;;) {
    if (!pending_.empty()) return true;
    if (ended_ || refusal_) return false;
    ReadMore();
  }
}

void InputFeed::StartJob() {
  jobStartLine_ += jobLineEnds_.size();
  jobLineEnds_.clear();
  jobStartUnits_ = delivered_;
  jobUnits_ = 0;
  jobEnding_ = false;
}

std::size_t InputFeed::Deliverable() const {
  if (ended_ || refusal_) return pending_.size();
  const std::size_t lastLineEnd = pending_.rfind(u'\n');
  // Of a pending "ab\ncd", 3 units can go and "cd" waits for its line end.
  if (lastLineEnd != std::u16string::npos) return lastLineEnd + 1;
  // A line longer than a chunk goes in pieces; a shorter one waits for its end.
  return pending_.size() >= settings_.chunkUnits ? pending_.size() : 0;
}

// Returns how many pending units still belong to this job, or 0 to go on. The larger the job, the
// weaker the break that ends it: a blank line, then any line end, then a space or tab.
std::size_t InputFeed::JobBoundary(std::size_t available) const {
  if (!settings_.cutIntoJobs) return 0;
  // Whether the line being scanned started at a line start, and holds only blanks so far.
  bool wholeLine = lastDelivered_ == u'\n';
  bool blank = wholeLine;
  for (std::size_t i = 0; i < available; ++i) {
    const char16_t unit = pending_[i];
    const std::size_t units = jobUnits_ + i + 1;
    if (unit == u'\n') {
      // With jobParagraphUnits 1000, a higher jobLineUnits, jobUnits_ 996 and a pending
      // "ab\n\ncd", the second line end is unit 1000 on a blank line, so the result is 4.
      if (units >= settings_.jobParagraphUnits && blank) return i + 1;
      if (units >= settings_.jobLineUnits) return i + 1;
      wholeLine = blank = true;
      continue;
    }
    if (unit == u' ' || unit == u'\t') {
      if (units >= settings_.jobMostUnits) return i + 1;
      continue;
    }
    blank = false;
  }
  // Far past the limit without a space: the job ends after this chunk wherever it is.
  if (jobUnits_ + available >= settings_.jobMostUnits + settings_.chunkUnits) {
    return std::min(available, settings_.chunkUnits);
  }
  return 0;
}

// If the cut would fall inside a pair, the chunk is one unit shorter and the pair opens the next
// chunk. A single unit is not cut back, since an empty chunk would mean the end of the job.
std::u16string InputFeed::Hand(std::size_t units) {
  // A surrogate pair stays in one chunk.
  if (units > 1 && units < pending_.size() && IsHighSurrogate(pending_[units - 1])) --units;
  std::u16string chunk = pending_.substr(0, units);
  pending_.erase(0, units);
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    if (chunk[i] == u'\n') jobLineEnds_.push_back(static_cast<uint32_t>(jobUnits_ + i));
  }
  jobUnits_ += chunk.size();
  delivered_ += chunk.size();
  if (!chunk.empty()) lastDelivered_ = chunk.back();
  return chunk;
}

std::u16string InputFeed::NextChunk() {
  if (jobEnding_) return {};
  for (;;) {
    const std::size_t available = Deliverable();
    if (available > 0) {
      std::size_t take = std::min(available, settings_.chunkUnits);
      const std::size_t boundary = JobBoundary(available);
      // A boundary beyond this chunk is not lost: the next call scans again, with jobUnits_ and
      // lastDelivered_ carrying the state over.
      if (boundary > 0 && boundary <= take) {
        take = boundary;
        jobEnding_ = true;
      }
      return Hand(take);
    }
    if (ended_ || refusal_) return {};
    // A pause in the input ends a job that has text and stands at a line end, so that a slow
    // source gets its translation without waiting for more. An unfinished line stays in pending_
    // for the next job.
    if (settings_.cutIntoJobs && jobUnits_ > 0 && lastDelivered_ == u'\n' &&
        !input_.WaitReadable(settings_.pauseMs)) {
      return {};
    }
    ReadMore();
  }
}

uint64_t InputFeed::LineInJob(uint64_t offset) const {
  const auto before = std::lower_bound(jobLineEnds_.begin(), jobLineEnds_.end(), offset);
  return jobStartLine_ + static_cast<uint64_t>(before - jobLineEnds_.begin());
}

// Between checkpoints of 0 units at byte 0 and 100 units at byte 150, 50 units give byte 75. Units
// past the last checkpoint give that checkpoint's bytes.
uint64_t InputFeed::BytesBehind(uint64_t units) const {
  Checkpoint previous{0, byteOrderMark_ ? kByteOrderMark.size() : 0};
  for (const Checkpoint& checkpoint : checkpoints_) {
    if (checkpoint.units >= units) {
      // Happens for units 0 when the first checkpoint has no text either; the division below would
      // then be by zero.
      if (checkpoint.units == previous.units) return checkpoint.bytes;
      // Bytes per unit are taken as even inside one read.
      return previous.bytes + (checkpoint.bytes - previous.bytes) * (units - previous.units) /
                                  (checkpoint.units - previous.units);
    }
    previous = checkpoint;
  }
  return previous.bytes;
}

std::optional<uint64_t> InputFeed::TotalBytes() const { return input_.Size(); }
