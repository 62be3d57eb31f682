// The translation engine's server: "translation_server -RegServer" writes its registry entries,
// "translation_server -UnregServer" removes them, and any other command line serves the engine
// until its last object is released.
#include "platform/FileSystem.h"
#include "platform/HResult.h"
#include "server/translation/process/TranslationServer.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const std::optional<std::string> executable = platform::GetExecutablePath();
  const std::string modulePath = executable ? *executable : std::string(argc > 0 ? argv[0] : "");
  const int result = RunTranslationServer(commandLine, modulePath);
  if (result == 0) return 0;
  // An exit status keeps only 8 bits, too few for an HRESULT: the whole code goes to standard
  // error and the status says only that it failed.
  std::fprintf(stderr, "translation_server: %s failed with 0x%08X\n", commandLine.c_str(),
               static_cast<unsigned>(result));
  return platform::FAILED(result) ? 1 : 0;
}
