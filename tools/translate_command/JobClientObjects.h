// The client objects that the translate command hands the engine for each job, as any client of
// a background translation does: a source that reads the input as it arrives, a sink that
// writes each sentence as it comes, a progress object that tells when the job is done, and an
// error object that puts the engine's reports on standard error.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/ComObject.h"
#include "platform/ManualResetEvent.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/ITranslationError.h"
#include "server/My_IDispatchImpl.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/ITranslationSource.h"

class Diagnostics;
class InputFeed;
class ProgressMeter;
class TextWriter;

// What the objects of a run learned that the command's exit status depends on. Touched by the
// job's worker thread and read by the command between jobs.
class RunOutcome {
public:
  void OutputFailed(std::string message);
  void EngineFailed() { engineFailed_ = true; }
  std::optional<std::string> OutputFailure() const;
  bool Failed() const;

private:
  mutable std::mutex lock_;
  std::optional<std::string> outputFailure_;
  bool engineFailed_ = false;
};

// Hands the engine the feed's chunks of the current job; an empty chunk ends the job.
class FeedTranslationSource final
    : public platform::ComObject<FeedTranslationSource, My_IDispatchImpl<ITranslationSource>> {
public:
  explicit FeedTranslationSource(InputFeed& feed) : feed_(feed) {}
  static std::span<const platform::InterfaceMapEntry<FeedTranslationSource>> InterfaceMap();

  platform::HRESULT ReadCharacters(platform::BSTR* data) override;

private:
  InputFeed& feed_;
};

// Writes each sentence through the writer, with the input's line ends and byte-order mark. A
// failing write is kept in the outcome and ends the job with E_FAIL.
class WriterTranslationSink final
    : public platform::ComObject<WriterTranslationSink, My_IDispatchImpl<ITranslationSink>> {
public:
  WriterTranslationSink(TextWriter& writer, const InputFeed& feed, RunOutcome& outcome)
      : writer_(writer), feed_(feed), outcome_(outcome) {}
  static std::span<const platform::InterfaceMapEntry<WriterTranslationSink>> InterfaceMap();

  platform::HRESULT WriteCharacters(platform::BSTR data) override;

private:
  TextWriter& writer_;
  const InputFeed& feed_;
  RunOutcome& outcome_;
};

// Passes the engine's progress notes on to the meter and lets WaitDone return once the job is
// over.
class JobProgress final
    : public platform::ComObject<JobProgress, My_IDispatchImpl<ISimpleTranslationProgress>> {
public:
  // jobStart: the units of the input handed to earlier jobs.
  JobProgress(ProgressMeter& meter, uint64_t jobStart) : meter_(meter), jobStart_(jobStart) {}
  static std::span<const platform::InterfaceMapEntry<JobProgress>> InterfaceMap();

  platform::HRESULT get_NotificationFrequency(float* pVal) override;
  platform::HRESULT NoteBytesProcessed(int32_t nCharacters) override;
  platform::HRESULT Done(int32_t terminatedNormally) override;

  void WaitDone() { done_.Wait(); }

private:
  ProgressMeter& meter_;
  uint64_t jobStart_;
  platform::ManualResetEvent done_{false};
};

// Each report of the engine is a message; an error (rather than a warning) fails the run.
// A sentence warning is placed by its line in the input, and a path the engine knows under
// another name (the system dictionary in its program directory) is given as the user named it.
class EngineReports final
    : public platform::ComObject<EngineReports, My_IDispatchImpl<ITranslationError>> {
public:
  struct PathName {
    std::string engines;
    std::string users;
  };

  EngineReports(Diagnostics& diagnostics, const InputFeed& feed, RunOutcome& outcome,
                PathName systemDictionary)
      : diagnostics_(diagnostics),
        feed_(feed),
        outcome_(outcome),
        systemDictionary_(std::move(systemDictionary)) {}
  static std::span<const platform::InterfaceMapEntry<EngineReports>> InterfaceMap();

  platform::HRESULT LogError(int32_t severityCode, int32_t errorCode, platform::VARIANT arg1,
                             platform::VARIANT arg2, platform::VARIANT arg3,
                             platform::VARIANT arg4, platform::BSTR messageSummary) override;

private:
  Diagnostics& diagnostics_;
  const InputFeed& feed_;
  RunOutcome& outcome_;
  PathName systemDictionary_;
};
