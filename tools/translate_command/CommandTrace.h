// The translate command's --trace: a trace of every sentence that the engine's jobs translate,
// written to standard error or to a file.
#pragma once

#include <memory>

#include "tools/translate_command/StreamTranslation.h"

struct TranslateOptions;

// Makes the trace the options ask for (none for TraceRequest::None) and installs it for every job
// of the process, before the first. The grammar's line map names each rule's file and line; its
// compiler warnings open the trace. The built-in grammar's map is the program's own. Throws
// std::runtime_error when the trace file cannot be made.
void InstallCommandTrace(const TranslateOptions& options, const InstalledGrammar& grammar);
