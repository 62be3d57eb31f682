// The translate command's client objects.
#include "tools/translate_command/JobClientObjects.h"

#include <array>

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "server/ErrorSeverity.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/TerminalConsumerFromITranslationSink.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/InputFeed.h"
#include "tools/translate_command/ProgressMeter.h"
#include "tools/translate_command/TextWriter.h"

using namespace platform;

// Joins one engine job to the feed, the writer and standard error. The engine pulls chunks of text
// through the source and pushes translated sentences into the sink, while progress counts and
// error reports go to their own objects. The feed is shared: the source advances it, and the sink
// and the reports ask it about line ends and line numbers. A failed write is noted in the shared
// outcome, which then turns away later sentences and silences later reports.
void RunOutcome::OutputFailed(std::string message) {
  const std::lock_guard<std::mutex> hold(lock_);
  // The first failure is kept, as later ones tend to follow from it.
  if (!outputFailure_) outputFailure_ = std::move(message);
}

std::optional<std::string> RunOutcome::OutputFailure() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return outputFailure_;
}

bool RunOutcome::Failed() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return engineFailed_ || outputFailure_.has_value();
}

std::span<const InterfaceMapEntry<FeedTranslationSource>> FeedTranslationSource::InterfaceMap() {
  using Self = FeedTranslationSource;
  // Static because the returned span points into it. Both ids lead to the same base.
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationSource>(IID_ITranslationSource),
      MapInterface<Self, ITranslationSource>(IID_IDispatch),
  }};
  return map;
}

HRESULT FeedTranslationSource::ReadCharacters(BSTR* data) {
  return RunForResult([&]() -> HRESULT {
    if (data == nullptr) return E_POINTER;
    const std::u16string chunk = feed_.NextChunk();
    *data = SysAllocStringLen(chunk.data(), static_cast<uint32_t>(chunk.size()));
    // An empty chunk still yields a non-null BSTR, so null here means that the allocation failed,
    // not that the job ended.
    if (*data == nullptr) throw E_OUTOFMEMORY;
    return S_OK;
  });
}

std::span<const InterfaceMapEntry<WriterTranslationSink>> WriterTranslationSink::InterfaceMap() {
  using Self = WriterTranslationSink;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationSink>(IID_ITranslationSink),
      MapInterface<Self, ITranslationSink>(IID_IDispatch),
  }};
  return map;
}

HRESULT WriterTranslationSink::WriteCharacters(BSTR data) {
  // After one failed write nothing more reaches the writer, so the output has no gap with later
  // sentences behind it.
  if (outcome_.OutputFailure()) return E_FAIL;
  try {
    // Passed on before each write because the feed learns both only while reading.
    writer_.SetByteOrderMark(feed_.ByteOrderMark());
    writer_.SetCrLfLineEnds(feed_.CrLfLineEnds());
    writer_.Write(BstrToString(data));
    return S_OK;
  } catch (const StreamError& error) {
    outcome_.OutputFailed(error.what());
    return E_FAIL;
  } catch (...) {
    outcome_.OutputFailed("cannot write the translation");
    return E_FAIL;
  }
}

std::span<const InterfaceMapEntry<JobProgress>> JobProgress::InterfaceMap() {
  using Self = JobProgress;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ISimpleTranslationProgress>(IID_ISimpleTranslationProgress),
      MapInterface<Self, ISimpleTranslationProgress>(IID_IDispatch),
  }};
  return map;
}

HRESULT JobProgress::get_NotificationFrequency(float* pVal) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = meter_.ReportInterval();
  return S_OK;
}

HRESULT JobProgress::NoteBytesProcessed(int32_t nCharacters) {
  // The engine counts within the job: with 1000 units in earlier jobs, a count of 50 is noted as
  // 1050.
  meter_.Note(jobStart_ + static_cast<uint32_t>(nCharacters));
  return S_OK;
}

HRESULT JobProgress::Done(int32_t) {
  // Set however the job ended, or WaitDone would block after a failed one.
  done_.Set();
  return S_OK;
}

std::span<const InterfaceMapEntry<EngineReports>> EngineReports::InterfaceMap() {
  using Self = EngineReports;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationError>(IID_ITranslationError),
      MapInterface<Self, ITranslationError>(IID_IDispatch),
  }};
  return map;
}

HRESULT EngineReports::LogError(int32_t severityCode, int32_t errorCode, VARIANT, VARIANT arg2,
                                VARIANT, VARIANT, BSTR messageSummary) {
  const bool error = severityCode >= ErrorSeverity::Error;
  // Recorded before the return below, so that an error whose message is dropped still fails the
  // run.
  if (error) outcome_.EngineFailed();
  // A job that ended because the output could not be written says nothing new.
  if (outcome_.OutputFailure()) return S_OK;
  std::string text = messageSummary != nullptr ? Utf16ToUtf8(BstrToString(messageSummary)) : "";
  if (text.empty()) {
    text = "the engine reported code " + std::to_string(errorCode) + " (severity " +
           std::to_string(severityCode) + ")";
  }
  // An empty name would match at every position and the loop would never end.
  if (!systemDictionary_.engines.empty()) {
    // The search resumes behind the inserted name, so a user's path that contains the engine's is
    // not replaced again.
    for (std::size_t at = text.find(systemDictionary_.engines); at != std::string::npos;
         at = text.find(systemDictionary_.engines, at + systemDictionary_.users.size())) {
      text.replace(at, systemDictionary_.engines.size(), systemDictionary_.users);
    }
  }
  // The type is checked first because ulVal is valid only for VT_UI4; it holds an offset within
  // the job's text.
  if (errorCode == TerminalConsumerFromITranslationSink::kSentenceWarningCode && arg2.vt == VT_UI4) {
    text = "line " + std::to_string(feed_.LineInJob(arg2.ulVal)) + ": " + text;
  }
  diagnostics_.Message(text);
  return S_OK;
}
