// The engine object of one run of the translate command, with preferences that name the run's
// dictionaries and document kind, as a client of the translation server sets them up.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Com.h"
#include "platform/ComPtr.h"

struct ITranslationEngine2;
class JobProgress;
struct TranslateOptions;

class EngineSession {
public:
  // Checks that every dictionary file can be read (and, for an SGML document, that the SGML
  // catalog names a markup scheme for its document type) and sets the engine up. Throws
  // StreamError or std::runtime_error with a message that names what is wrong.
  //
  // The engine finds its system dictionary under a fixed name in its program directory: the
  // session makes a temporary directory with a link of that name to the chosen file and names it
  // in $ENGINE_PROGRAM_DIR while it lives, so only one session may live at a time.
  //
  // With options.server the engine is created in the translation server's process (which
  // inherits $ENGINE_PROGRAM_DIR when this session starts it); the client objects of the jobs
  // are called back from there.
  explicit EngineSession(const TranslateOptions& options);
  ~EngineSession();
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  // Runs one background translation between the client objects and returns once the engine has
  // said it is done. Throws std::runtime_error when the engine refuses to start it.
  void RunJob(platform::IUnknown* source, platform::IUnknown* sink, JobProgress& progress,
              platform::IUnknown* errorInterface);

  // The path under which the engine knows the system dictionary, and the path the user gave.
  const std::string& SystemDictionaryLink() const { return systemDictionaryLink_; }
  const std::string& SystemDictionary() const { return systemDictionary_; }

private:
  std::filesystem::path programDirectory_;
  std::string systemDictionaryLink_;
  std::string systemDictionary_;
  bool joinedApartment_ = false;
  platform::ComPtr<ITranslationEngine2> engine_;
};
