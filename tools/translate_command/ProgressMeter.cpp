// Progress of the translate command.
#include "tools/translate_command/ProgressMeter.h"

#include <algorithm>
#include <cstdio>

#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/InputFeed.h"

namespace {

// Short input finishes before anyone asks how far it is.
constexpr std::chrono::milliseconds kQuietStart{1000};
// A terminal line is rewritten at most this often; a line of its own is written at most this often.
constexpr std::chrono::milliseconds kInPlaceEvery{250};
constexpr std::chrono::milliseconds kLineEvery{1000};
constexpr float kEngineReportSeconds = 0.25f;

// Bytes in kB below a megabyte, in MB with one decimal from there.
std::string Amount(uint64_t bytes, uint64_t scale) {
  char text[32];
  if (scale < 1000000) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

const char* Unit(uint64_t scale) { return scale < 1000000 ? " kB" : " MB"; }

}  // namespace

ProgressMeter::ProgressMeter(Diagnostics& diagnostics, const InputFeed& feed, bool forced)
    : diagnostics_(diagnostics),
      feed_(feed),
      enabled_(forced || diagnostics.ShowsProgressInPlace()),
      forced_(forced),
      start_(std::chrono::steady_clock::now()) {}

float ProgressMeter::ReportInterval() const { return enabled_ ? kEngineReportSeconds : -1.0f; }

std::string ProgressMeter::Describe(uint64_t bytesDone, std::optional<uint64_t> bytesTotal) {
  if (!bytesTotal || *bytesTotal == 0) {
    return Amount(bytesDone, bytesDone) + Unit(bytesDone) + " translated";
  }
  const uint64_t done = std::min(bytesDone, *bytesTotal);
  return Amount(done, *bytesTotal) + " of " + Amount(*bytesTotal, *bytesTotal) + Unit(*bytesTotal) +
         " translated (" + std::to_string(done * 100 / *bytesTotal) + "%)";
}

void ProgressMeter::Note(uint64_t unitsTranslated) {
  if (!enabled_) return;
  const std::lock_guard<std::mutex> hold(lock_);
  const auto now = std::chrono::steady_clock::now();
  if (!forced_ && now - start_ < kQuietStart) return;
  const auto every = diagnostics_.ShowsProgressInPlace() ? kInPlaceEvery : kLineEvery;
  if (shown_ && now - lastShown_ < every) return;
  diagnostics_.Progress(Describe(feed_.BytesBehind(unitsTranslated), feed_.TotalBytes()));
  shown_ = true;
  lastShown_ = now;
}

void ProgressMeter::End() {
  if (shown_) diagnostics_.EndProgress();
}
