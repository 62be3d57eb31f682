// The translate command: English to Spanish as a Unix filter, through the engine object as any
// client's background translation goes. "translate --help" lists the options.
//
//   translate [--dictionary SYSTEM.sdes] [--technical FILE.tdes]... [--user-dictionary FILE.qbues]
//             [--grammar FILE] [--html | --sgml DOCTYPE] [--strict] [--progress] [FILE]
//
// Reads UTF-8 from FILE or standard input and writes UTF-8 to standard output as each paragraph
// is translated. Exit status 0 when all went well, 1 for an input, file or translation failure,
// 2 for a wrong command line.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"

int main(int argc, char** argv) {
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
    if (!options.grammar.empty()) InstallGrammarFile(options.grammar);
    const std::unique_ptr<ByteInput> input = OpenInput(options.input);
    FileDescriptorOutput output(1, "standard output");
    return TranslateStream(options, *input, output, diagnostics);
  } catch (const std::exception& error) {
    diagnostics.Message(error.what());
    return kExitInputError;
  } catch (...) {
    diagnostics.Message("the grammar could not be loaded");
    return kExitInputError;
  }
}
