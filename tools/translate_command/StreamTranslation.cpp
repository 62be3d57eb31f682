// The translate command's work.
#include "tools/translate_command/StreamTranslation.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarImageFile.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/GrammarTables.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "platform/ComObject.h"
#include "server/translation/background/BuiltInCoreSteps.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/EngineSession.h"
#include "tools/translate_command/JobClientObjects.h"
#include "tools/translate_command/ProgressMeter.h"
#include "tools/translate_command/TextWriter.h"
#include "tools/translate_command/TranslateOptions.h"

using namespace platform;

namespace {

// Runs a translation as a loop of jobs: the feed waits for text, a new source hands the job's text
// to the engine, and a new sink passes the Spanish to the writer. The feed, writer, meter and
// outcome are shared by all the jobs, so they are declared before the objects that refer to them.
// TranslateStream supplies the session and turns exceptions from the session or its jobs into a
// message and a failing exit status. InstallGrammarFile stands apart from this path and makes a
// grammar file the one that jobs use.
int Translate(EngineSession& session, const TranslateOptions& options, ByteInput& input,
              ByteOutput& output, Diagnostics& diagnostics, FeedSettings feedSettings) {
  // Read before the settings are moved into the feed below.
  const uint64_t reportedFaults = feedSettings.reportedFaults;
  InputFeed feed(input, std::move(feedSettings), diagnostics);
  TextWriter writer(output);
  ProgressMeter meter(diagnostics, feed, options.progress);
  RunOutcome outcome;
  const ComPtr<EngineReports> reports = MakeComObject<EngineReports>(
      diagnostics, feed, outcome,
      EngineReports::PathName{session.SystemDictionaryLink(), session.SystemDictionary()});

  // The failure is tested first, so no further input is waited for once a job has failed.
  while (!outcome.Failed() && feed.WaitForText()) {
    feed.StartJob();
    const ComPtr<FeedTranslationSource> source = MakeComObject<FeedTranslationSource>(feed);
    const ComPtr<WriterTranslationSink> sink =
        MakeComObject<WriterTranslationSink>(writer, feed, outcome);
    // Made after StartJob, because it takes the place where this job starts; the meter counts in
    // units of the whole input.
    const ComPtr<JobProgress> progress = MakeComObject<JobProgress>(meter, feed.JobStartUnits());
    session.RunJob(static_cast<ITranslationSource*>(source.Get()),
                   static_cast<ITranslationSink*>(sink.Get()), *progress.Get(),
                   static_cast<ITranslationError*>(reports.Get()));
  }
  // Progress ends before the closing messages below are printed.
  meter.End();

  // Runs after other failures too, so that text already translated is completed and flushed; only
  // a failed output is left alone. The byte-order mark is set here for an input that gave no text,
  // since the writer adds it only if nothing was written before.
  if (!outcome.OutputFailure()) {
    try {
      writer.SetByteOrderMark(feed.ByteOrderMark());
      writer.Finish();
    } catch (const StreamError& error) {
      outcome.OutputFailed(error.what());
    }
  }
  // With reportedFaults at 5, five replacements add nothing here and a sixth brings the total.
  if (feed.ReplacedSequences() > reportedFaults) {
    diagnostics.Message(std::to_string(feed.ReplacedSequences()) +
                        " invalid UTF-8 sequences in all were replaced by U+FFFD");
  }
  // An output failure takes precedence: a refusal by the feed is then not printed.
  if (const std::optional<std::string> failure = outcome.OutputFailure()) {
    diagnostics.Message(*failure);
    return kExitInputError;
  }
  if (feed.Refusal()) {
    diagnostics.Message(*feed.Refusal());
    return kExitInputError;
  }
  return outcome.Failed() ? kExitInputError : kExitSuccess;
}

}  // namespace

int TranslateStream(const TranslateOptions& options, ByteInput& input, ByteOutput& output,
                    Diagnostics& diagnostics, FeedSettings feed) {
  return TranslateStream(nullptr, options, input, output, diagnostics, std::move(feed));
}

int TranslateStream(EngineSession* session, const TranslateOptions& options, ByteInput& input,
                    ByteOutput& output, Diagnostics& diagnostics, FeedSettings feed) {
  feed.name = options.input.empty() || options.input == "-" ? "standard input" : options.input;
  feed.strict = options.strict;
  feed.cutIntoJobs = options.document == DocumentKind::PlainText;
  try {
    if (session != nullptr) return Translate(*session, options, input, output, diagnostics, std::move(feed));
    // Made inside the try, so a failure to start the engine also ends as a message and
    // kExitInputError.
    EngineSession own(options);
    return Translate(own, options, input, output, diagnostics, std::move(feed));
  } catch (const std::exception& error) {
    diagnostics.Message(error.what());
    return kExitInputError;
  } catch (...) {
    diagnostics.Message("the translation failed for a reason the engine did not name");
    return kExitInputError;
  }
}

InstalledGrammar InstallGrammarFile(const std::string& path, bool forTrace) {
  InstalledGrammar installed;
  // The name alone decides, case included: a path that does not end in ".grammar" is loaded as an
  // image.
  if (!path.ends_with(".grammar")) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open grammar image \"" + path + "\"");
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (file.bad()) throw std::runtime_error("cannot read grammar image \"" + path + "\"");
    try {
      InstallJobGrammar(LoadGrammarImage(image));
    } catch (const GrammarLoadError& e) {
      // Thrown again as the same type, now naming the file, so a handler for GrammarLoadError
      // still matches.
      throw GrammarLoadError("grammar image \"" + path + "\": " + e.what());
    }
    if (!forTrace) return installed;
    // A map left from another compilation would name the wrong lines.
    std::optional<GrammarLineMap> lines = ReadGrammarLineMapFile(GrammarLineMapPath(path));
    // A missing or unmatched map is no error: the grammar stays installed and lines stays null.
    if (lines && lines->imageDigest == GrammarImageDigest(image)) {
      installed.lines = std::make_shared<const GrammarLineMap>(std::move(*lines));
    }
    return installed;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the grammar " + path);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!forTrace) {
    InstallJobGrammar(CompileGrammarSource(path, text, GrammarSourceFiles()));
    return installed;
  }
  GrammarCompileNotes notes;
  InstallJobGrammar(CompileGrammarSource(path, text, GrammarSourceFiles(), &notes));
  installed.lines = std::make_shared<const GrammarLineMap>(std::move(notes.lineMap));
  installed.warnings = std::move(notes.warnings);
  return installed;
}
