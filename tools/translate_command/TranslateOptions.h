// The command line of the translate command: its options, their help text and its exit statuses.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Exit statuses of the translate command.
inline constexpr int kExitSuccess = 0;
// The input or a file could not be read or was refused, or the translation failed.
inline constexpr int kExitInputError = 1;
// The command line was wrong.
inline constexpr int kExitUsage = 2;

// Plain text longer than this is translated by worker processes unless -j says otherwise.
inline constexpr std::size_t kParallelInputBytes = 64 * 1024;

enum class DocumentKind { PlainText, HTML, SGML };

// What --trace asks for.
enum class TraceRequest { None, Rules, Full };

struct TranslateOptions {
  // The system dictionary (a compiled ".sdes" file).
  std::string systemDictionary;
  // Technical dictionaries (".tdes"), in the order given; they come after the system dictionary.
  std::vector<std::string> technicalDictionaries;
  // A user dictionary (".qbues"), or empty.
  std::string userDictionary;
  // A grammar source (".grammar") or a compiled grammar image; empty for the built-in grammar.
  std::string grammar;
  DocumentKind document = DocumentKind::PlainText;
  // The public document type identifier of an SGML document.
  std::string sgmlDocType;
  // Invalid UTF-8 stops the translation instead of being replaced.
  bool strict = false;
  // Progress on standard error even when it is not a terminal.
  bool progress = false;
  // Translate through the engine of the translation server (started when none runs) instead of
  // an engine of this process.
  bool server = false;
  // Worker processes for plain text; 0 for the default (one per processor for input over
  // kParallelInputBytes, else none), 1 for translating in this process.
  int jobs = 0;
  // A trace of each sentence on standard error, or in traceFile when it is named.
  TraceRequest trace = TraceRequest::None;
  std::string traceFile;
  bool help = false;
  // The input file; empty or "-" for standard input.
  std::string input;
};

// What the command line asked for; error is empty when it was well formed, otherwise it says
// what was wrong, naming the option.
struct TranslateCommandLine {
  TranslateOptions options;
  std::string error;
};

// Parses the arguments after the program name. defaults gives the values of options that are not
// named (the system dictionary). Options take their value as the next argument or after "=";
// "--" ends the options and "-" is standard input.
TranslateCommandLine ParseTranslateOptions(std::span<const std::string> arguments,
                                           TranslateOptions defaults);

// The usage text that --help prints: every option with what it does, the exit statuses and what
// the command does with layout and characters.
std::string TranslateHelpText();
