// The translate command's work, apart from its command line: English from a byte input to Spanish
// on a byte output through the engine, job after job, with every problem reported.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grammar/GrammarLineMap.h"
#include "tools/translate_command/InputFeed.h"

class ByteInput;
class ByteOutput;
class Diagnostics;
class EngineSession;
struct TranslateOptions;

// Translates the input into the output and returns the command's exit status (kExitSuccess or
// kExitInputError). The feed settings tune how the input is cut into jobs; their name, strict and
// cutIntoJobs fields are taken from the options. Messages go to diagnostics; nothing is thrown
// for bad input, a missing file or a failing engine.
int TranslateStream(const TranslateOptions& options, ByteInput& input, ByteOutput& output,
                    Diagnostics& diagnostics, FeedSettings feed = {});
// The same through an engine session that outlives the call (made for options), so that one
// process can translate many inputs with one engine; with no session, one is made for the call.
int TranslateStream(EngineSession* session, const TranslateOptions& options, ByteInput& input,
                    ByteOutput& output, Diagnostics& diagnostics, FeedSettings feed);

// What is known of an installed grammar's source.
struct InstalledGrammar {
  // Where its tree rules were written: from the compilation of a source, or the map that
  // compile-grammar left beside an image (IMAGE.lines) when it describes that image; else null.
  std::shared_ptr<const GrammarLineMap> lines;
  // The compiler's warnings about a source.
  std::vector<std::string> warnings;
};

// Makes the grammar in the file (a ".grammar" source, compiled here, or a compiled image) the one
// that the engine's jobs translate with; with forTrace, also finds its line map and the
// compiler's warnings. Throws std::runtime_error (or the grammar's own load errors) when it cannot
// be read.
InstalledGrammar InstallGrammarFile(const std::string& path, bool forTrace = false);
