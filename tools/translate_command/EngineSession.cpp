// The translate command's engine and preferences.
#include "tools/translate_command/EngineSession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/preferences/ITranslationPreferences.h"
#include "markup/SGMLCatalog.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "platform/ProgramDirectory.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/preferences/PreferenceTags.h"
#include "platform/activation/ClassTable.h"
#include "server/TypeLibrary.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/process/EngineRemoting.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/JobClientObjects.h"
#include "tools/translate_command/TranslateOptions.h"

using namespace platform;

namespace {

// Sets up a translation engine for one run and drives jobs through it. The constructor checks the
// dictionaries and the document type before it changes anything. It then links the system
// dictionary into a temporary directory, names that directory in the environment, creates the
// engine here or in the server, and fills its preferences. RunJob starts one job and blocks until
// it is done. The destructor releases the engine first, then leaves the apartment, clears the
// variable and removes the directory.
std::string HResultText(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

// Only failure codes throw; success codes other than S_OK pass. A failure reads like "opening the
// engine failed with 0x80004002".
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(std::string(what) + " failed with " + HResultText(result));
}

// A dictionary the engine would fail to open is named here, with the reason in words.
void CheckReadable(const std::string& path, const char* what) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    throw StreamError(std::string("cannot read the ") + what + " " + path + ": " + std::strerror(errno));
  }
  struct stat status {};
  // Opening a directory read-only succeeds, so only this test tells it from a file.
  const bool directory = ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
  ::close(descriptor);
  if (directory) throw StreamError(std::string("the ") + what + " " + path + " is a directory");
}

// A relative link target would be resolved from the link's own directory, and a relative
// preference from the working directory of whichever process reads it.
std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

void SetPreference(IDispatch* preferences, std::u16string_view tag, std::u16string_view value) {
  ComPtr<ITranslationPreferences2> object;
  Check(QueryInterfaceInto(preferences, IID_ITranslationPreferences2, object), "opening the preferences");
  // The two strings are held here until put_Preference has returned.
  const ScopedBstr tagText(tag);
  const ScopedBstr valueText(value);
  Check(object->put_Preference(tagText.Get(), valueText.Get()), "setting a preference");
}

// The engine of this process, or of the translation server.
ComPtr<ITranslationEngine2> CreateEngine(bool server) {
  ComPtr<ITranslationEngine2> engine;
  if (!server) {
    const ComPtr<TranslationEngine> local = MakeComObject<TranslationEngine>();
    Check(QueryInterfaceInto(local->AsDispatch(), IID_ITranslationEngine2, engine), "opening the engine");
    return engine;
  }
  InstallEngineRemoting();
  const HRESULT created = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                                           IID_ITranslationEngine2,
                                           reinterpret_cast<void**>(engine.Receive()));
  // Told apart before Check, whose message would give only the result's number.
  if (created == REGDB_E_CLASSNOTREG) {
    throw std::runtime_error(
        "the translation server is not registered (run translation_server -RegServer)");
  }
  Check(created, "starting the translation server");
  return engine;
}

}  // namespace

EngineSession::EngineSession(const TranslateOptions& options) {
  CheckReadable(options.systemDictionary, "system dictionary");
  for (const std::string& technical : options.technicalDictionaries) {
    CheckReadable(technical, "technical dictionary");
  }
  if (!options.userDictionary.empty()) CheckReadable(options.userDictionary, "user dictionary");
  // Checked before the temporary directory exists, so a throw here leaves nothing to undo.
  if (options.document == DocumentKind::SGML) {
    std::string scheme;
    if (!SGMLCatalogFindSchemeFile(Utf8ToUtf16(options.sgmlDocType), scheme)) {
      throw std::runtime_error("the SGML catalog has no entry for the document type \"" +
                               options.sgmlDocType +
                               "\", so its markup cannot be told from its text");
    }
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "translate-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name only after this
  // call.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("cannot make a temporary directory: ") + std::strerror(errno));
  }
  programDirectory_ = pattern;
  // From here on there is a directory to remove. As the destructor does not run when the
  // constructor throws, the handler below undoes the steps itself.
  try {
    systemDictionary_ = options.systemDictionary;
    systemDictionaryLink_ = (programDirectory_ / kSystemDictionaryFileName).string();
    std::filesystem::create_symlink(Absolute(options.systemDictionary), systemDictionaryLink_);
    ::setenv(kProgramDirectoryVariable, programDirectory_.c_str(), 1);
    // S_FALSE, for an apartment already joined, counts as success too and also needs its
    // CoUninitialize. After a failure the flag stays false and no such call is made.
    joinedApartment_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));

    engine_ = CreateEngine(options.server);
    ComPtr<IDispatch> preferences;
    Check(engine_->get_Preferences(preferences.Receive()), "making the engine's preferences");
    // The system dictionary is the default preferences' first; the others follow it.
    int32_t number = 1;
    // Numbers run on without gaps: two technical dictionaries take 1 and 2, and the user
    // dictionary then takes 3.
    for (const std::string& technical : options.technicalDictionaries) {
      SetPreference(preferences.Get(), DictionaryTag(number++), Utf8ToUtf16(Absolute(technical)));
    }
    if (!options.userDictionary.empty()) {
      SetPreference(preferences.Get(), DictionaryTag(number++),
                    Utf8ToUtf16(Absolute(options.userDictionary)));
    }
    // Lines that begin with "-" or ">" are list items and quotations of a text, not the quote
    // marks of an e-mail to be blanked.
    SetPreference(preferences.Get(), kHandleInputEMailPrefixesTag, u"0");
    if (options.document == DocumentKind::HTML) {
      SetPreference(preferences.Get(), kHTMLTag, u"1");
      // The document comes back as UTF-8, and its character-set declaration says so.
      SetPreference(preferences.Get(), kHTMLCharsetTag, u"utf-8");
    }
    if (options.document == DocumentKind::SGML) {
      SetPreference(preferences.Get(), kSGMLTag, u"1");
      SetPreference(preferences.Get(), kSGMLPublicDocTypeIDTag, Utf8ToUtf16(options.sgmlDocType));
    }
  } catch (...) {
    // The engine must go before CoUninitialize. The local preferences pointer has already been
    // released by the unwinding.
    engine_.Reset();
    if (joinedApartment_) CoUninitialize();
    ::unsetenv(kProgramDirectoryVariable);
    std::error_code ignored;
    // The error_code form reports failure without throwing, so the rethrow below still passes on
    // the first error.
    std::filesystem::remove_all(programDirectory_, ignored);
    throw;
  }
}

EngineSession::~EngineSession() {
  engine_.Reset();
  if (joinedApartment_) CoUninitialize();
  ::unsetenv(kProgramDirectoryVariable);
  std::error_code ignored;
  // This removes the link itself, not the dictionary it points to. The error_code form keeps a
  // failure from throwing out of the destructor.
  std::filesystem::remove_all(programDirectory_, ignored);
}

void EngineSession::RunJob(IUnknown* source, IUnknown* sink, JobProgress& progress,
                           IUnknown* errorInterface) {
  ComPtr<IDispatch> translation;
  // A refused start throws here, so WaitDone is reached only for a job that was accepted.
  // translation is held across the wait and released after it.
  Check(engine_->StartTranslation(source, sink,
                                  static_cast<ISimpleTranslationProgress*>(&progress),
                                  errorInterface, translation.Receive()),
        "starting a translation");
  // The worker calls Done after a finished and after a failed job alike.
  progress.WaitDone();
  // Its destruction waits for the worker to let go of the client objects.
  translation.Reset();
}
