// How far the translate command has got, on standard error: on long input when that is a
// terminal, or always when asked for.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class Diagnostics;
class InputFeed;

class ProgressMeter {
public:
  // diagnostics and feed are not owned and must outlive the meter. forced: report even when
  // standard error is no terminal, and from the start.
  ProgressMeter(Diagnostics& diagnostics, const InputFeed& feed, bool forced);

  // Seconds between the engine's reports; negative when progress is never shown.
  float ReportInterval() const;
  // The engine has translated this many units of the whole input.
  void Note(uint64_t unitsTranslated);
  // The translation is over: a progress line on a terminal is cleared.
  void End();

  // "1.2 of 5.0 MB translated (24%)" ("12 of 35 kB" below a megabyte), or "1.2 MB translated"
  // when the whole size is not known.
  static std::string Describe(uint64_t bytesDone, std::optional<uint64_t> bytesTotal);

private:
  Diagnostics& diagnostics_;
  const InputFeed& feed_;
  bool enabled_;
  bool forced_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_;
  bool shown_ = false;
  std::mutex lock_;
};
