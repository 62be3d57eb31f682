// Messages and progress of the translate command.
#include "tools/translate_command/Diagnostics.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Writes messages and progress to standard error, or records them in lists. Both kinds of report
// are made under a lock, so calls from several threads do not mix. On a terminal, progressShown_
// remembers that an unfinished progress line stands there, and the next message, report or
// EndProgress erases it first.
void WriteStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

Diagnostics::~Diagnostics() = default;

StandardErrorDiagnostics::StandardErrorDiagnostics() : terminal_(::isatty(STDERR_FILENO) == 1) {}

// The caller must hold lock_, which is not recursive and so cannot be taken again here.
void StandardErrorDiagnostics::ClearProgressLine() {
  if (!progressShown_) return;
  // Back to the line's start, then erase to its end.
  WriteStandardError("\r\x1b[K");
  progressShown_ = false;
}

void StandardErrorDiagnostics::Message(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  ClearProgressLine();
  WriteStandardError("translate: " + text + "\n");
}

void StandardErrorDiagnostics::Progress(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (terminal_) {
    ClearProgressLine();
    // Without a line end the cursor stays on this line, where the carriage return of
    // ClearProgressLine can reach its start.
    WriteStandardError("translate: " + text);
    progressShown_ = true;
  } else {
    WriteStandardError("translate: " + text + "\n");
  }
}

void StandardErrorDiagnostics::EndProgress() {
  const std::lock_guard<std::mutex> hold(lock_);
  ClearProgressLine();
}

void RecordedDiagnostics::Message(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  messages_.push_back(text);
}

void RecordedDiagnostics::Progress(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  progress_.push_back(text);
}

// Returns a copy made under the lock, so the caller can read it while other threads add messages.
std::vector<std::string> RecordedDiagnostics::Messages() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}

std::vector<std::string> RecordedDiagnostics::ProgressReports() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return progress_;
}
