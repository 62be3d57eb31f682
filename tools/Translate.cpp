// The translate command: English to Spanish as a Unix filter, through the engine object as any
// client's background translation goes. "translate --help" lists the options.
//
//   translate [--dictionary SYSTEM.sdes] [--technical FILE.tdes]... [--user-dictionary FILE.qbues]
//             [--grammar FILE] [--html | --sgml DOCTYPE] [--strict] [--progress]
//             [--trace[=rules]] [--trace-file TRACE] [-j N] [FILE]
//
// Long plain text is translated by worker processes, which are this program started again with
// kWorkerArgument first.
//
// Reads UTF-8 from FILE or standard input and writes UTF-8 to standard output as each paragraph
// is translated. Exit status 0 when all went well, 1 for an input, file or translation failure,
// 2 for a wrong command line.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/CommandTrace.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/ParallelTranslation.h"
#include "tools/translate_command/StartUpHeap.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"

namespace {

// How many worker processes translate the input: none (0) for this process (always for a
// document, --server or --trace). Without -j, plain
// text over kParallelInputBytes goes to one worker per processor; input typed at a terminal or
// arriving slowly through a pipe stays here, so that each line is translated as it comes.
// readAhead gets the bytes that were read to tell.
int WorkersFor(const TranslateOptions& options, ByteInput& input, std::string& readAhead) {
  // A trace follows the sentences in order in one process.
  if (options.document != DocumentKind::PlainText || options.server || options.jobs == 1 ||
      options.trace != TraceRequest::None) {
    return 0;
  }
  if (options.jobs > 1) return options.jobs;
  if (ProcessorsOnline() < 2) return 0;
  if (const std::optional<uint64_t> size = input.Size()) {
    return *size > kParallelInputBytes ? ProcessorsOnline() : 0;
  }
  const bool standardInput = options.input.empty() || options.input == "-";
  if (standardInput && ::isatty(0)) return 0;
  constexpr int kPauseMs = 250;
  while (readAhead.size() <= kParallelInputBytes) {
    if (!input.WaitReadable(kPauseMs)) return 0;
    std::string bytes(65536, '\0');
    bytes.resize(input.Read(bytes.data(), bytes.size()));
    if (bytes.empty()) return 0;
    readAhead += bytes;
  }
  return ProcessorsOnline();
}

// A worker of another translate command: the arguments after kWorkerArgument give its options.
int RunWorker(const std::vector<std::string>& arguments) {
  const TranslateCommandLine commandLine = ParseTranslateOptions(arguments, TranslateOptions{});
  if (!commandLine.error.empty()) {
    std::cerr << "translate worker: " << commandLine.error << "\n";
    return kExitUsage;
  }
  try {
    if (!commandLine.options.grammar.empty()) InstallGrammarFile(commandLine.options.grammar);
  } catch (const std::exception& error) {
    std::cerr << "translate worker: " << error.what() << "\n";
    return kExitInputError;
  }
  return RunTranslationWorker(commandLine.options);
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStartUpHeap();
  if (argc > 1 && std::string(argv[1]) == kWorkerArgument) {
    return RunWorker(std::vector<std::string>(argv + 2, argv + argc));
  }
  TranslateOptions defaults;
  defaults.systemDictionary = ENGINE_DEFAULT_SYSTEM_DICTIONARY;
  if (const char* fromEnvironment = std::getenv("ENGINE_SYSTEM_DICTIONARY");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    defaults.systemDictionary = fromEnvironment;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const TranslateCommandLine commandLine = ParseTranslateOptions(arguments, defaults);
  if (!commandLine.error.empty()) {
    std::cerr << "translate: " << commandLine.error << "\n"
              << "Try \"translate --help\" for the options.\n";
    return kExitUsage;
  }
  const TranslateOptions& options = commandLine.options;
  if (options.help) {
    std::cout << TranslateHelpText();
    std::cout.flush();
    return std::cout ? kExitSuccess : kExitInputError;
  }

  StandardErrorDiagnostics diagnostics;
  try {
    const std::unique_ptr<ByteInput> opened = OpenInput(options.input);
    std::string readAhead;
    const int workers = WorkersFor(options, *opened, readAhead);
    ReplayedInput input(std::move(readAhead), *opened);
    FileDescriptorOutput output(1, "standard output");
    if (workers > 0) {
      ParallelSettings settings;
      settings.workers = workers;
      return TranslateInParallel(options, input, output, diagnostics, settings);
    }
    InstalledGrammar grammar;
    if (!options.grammar.empty()) {
      grammar = InstallGrammarFile(options.grammar, options.trace != TraceRequest::None);
    }
    InstallCommandTrace(options, grammar);
    return TranslateStream(options, input, output, diagnostics);
  } catch (const std::exception& error) {
    diagnostics.Message(error.what());
    return kExitInputError;
  } catch (...) {
    diagnostics.Message("the grammar could not be loaded");
    return kExitInputError;
  }
}
