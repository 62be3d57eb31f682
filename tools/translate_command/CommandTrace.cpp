// The translate command's trace.
#include "tools/translate_command/CommandTrace.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "grammar/GrammarLoadError.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "server/translation/background/BuiltInCoreSteps.h"
#include "tools/translate_command/TranslateOptions.h"
#include "translator/trace/SentenceTraceWriter.h"

namespace {

// The trace file lives as long as the writer, which the engine's core keeps to the end.
struct FileTrace {
  // Builds the sentence trace that the options ask for and installs it for the engine's jobs. The
  // detail and the rule line map are settled first, then the destination, which is a truncated
  // file or standard error. Compiler warnings and any note about a missing line map are written
  // before the trace is installed, so they come ahead of its sentences. For a file, the stream is
  // declared before the writer that uses it, and so is also destroyed after it.
  FileTrace(const std::string& path, TraceDetail detail, std::shared_ptr<const GrammarLineMap> lines)
      : file(path, std::ios::binary | std::ios::trunc), writer(file, detail, std::move(lines)) {}
  std::ofstream file;
  SentenceTraceWriter writer;
};

}  // namespace

void InstallCommandTrace(const TranslateOptions& options, const InstalledGrammar& grammar) {
  if (options.trace == TraceRequest::None) return;
  const TraceDetail detail =
      options.trace == TraceRequest::Rules ? TraceDetail::kRulesOnly : TraceDetail::kFull;
  std::shared_ptr<const GrammarLineMap> lines = grammar.lines;
  std::string note;
  if (options.grammar.empty()) {
    try {
      // If loading throws, the assignment does not happen: lines keeps the grammar's own map, and
      // the trace goes on with a note.
      lines = std::make_shared<const GrammarLineMap>(LoadBuiltInGrammarLineMap());
    } catch (const GrammarLoadError& error) {
      note = std::string("rules are named by number: ") + error.what() + "\n";
    }
  } else if (!lines) {
    note = "rules are named by number: no line map of " + options.grammar +
           " describes it (compile-grammar writes one beside the image)\n";
  }
  std::shared_ptr<SentenceTrace> trace;
  std::ostream* out = &std::cerr;
  if (!options.traceFile.empty()) {
    auto file = std::make_shared<FileTrace>(options.traceFile, detail, lines);
    if (!file->file) {
      throw std::runtime_error("cannot write the trace file " + options.traceFile + ": " +
                               std::strerror(errno));
    }
    out = &file->file;
    // This pointer leads to the writer but shares ownership of the whole FileTrace, so the stream
    // stays open as long as the trace is held.
    trace = std::shared_ptr<SentenceTrace>(file, &file->writer);
  } else {
    trace = std::make_shared<SentenceTraceWriter>(std::cerr, detail, lines);
  }
  for (const std::string& warning : grammar.warnings) *out << warning << "\n";
  *out << note;
  InstallJobTrace(std::move(trace));
}
