/*
 * Runs one translation through COM: joins the multithreaded apartment, activates the engine in the
 * local server, sets the HTML preference when asked, and calls the engine synchronously with a
 * report sink. Each COM call on the engine passes through one checker that turns a failing HRESULT
 * into an exception, so later steps can rely on earlier ones. While the translation runs, the
 * server calls back into the sink, which only prints; success or failure is judged by the call's
 * own result.
 */
#include "tools/ServerTranslation.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "platform/activation/ClassTable.h"
#include "server/ITranslationError.h"
#include "server/My_IDispatchImpl.h"
#include "server/TypeLibrary.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/process/EngineRemoting.h"
#include "server/typelib/ITranslationEngine.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

using namespace platform;

namespace {

// The engine's reports, one line each on standard error. The server calls it from its process.
class ServerReports final : public ComObject<ServerReports, My_IDispatchImpl<ITranslationError>> {
public:
  static std::span<const InterfaceMapEntry<ServerReports>> InterfaceMap() {
    // Both identifiers lead to the same ITranslationError interface, so a caller that asks for
    // plain IDispatch reaches the same object.
    static constexpr InterfaceMapEntry<ServerReports> map[] = {
        MapInterface<ServerReports, ITranslationError>(IID_ITranslationError),
        MapInterface<ServerReports, ITranslationError>(IID_IDispatch),
    };
    return map;
  }

  // The four VARIANT arguments are ignored. S_OK is returned whatever the severity, so a report by
  // itself never ends the translation here.
  HRESULT LogError(int32_t severityCode, int32_t errorCode, VARIANT, VARIANT, VARIANT, VARIANT,
                   BSTR messageSummary) override {
    const std::string summary = Utf16ToUtf8(BstrToString(messageSummary));
    std::fprintf(stderr, "translate: engine report (severity %d, code %d)%s%s\n", severityCode,
                 errorCode, summary.empty() ? "" : ": ", summary.c_str());
    return S_OK;
  }
};

class Apartment {
public:
  // A second join of the same kind returns S_FALSE, which counts as success and needs its own
  // CoUninitialize. A failed join must not be balanced, hence the flag.
  Apartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~Apartment() {
    if (joined_) CoUninitialize();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

private:
  bool joined_;
};

// Success codes other than S_OK pass too. A failure reads, for example, "translating failed with
// 0x80004005", with a hint added for the two activation errors.
void Check(HRESULT result, const char* what) {
  if (SUCCEEDED(result)) return;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  std::string message = std::string(what) + " failed with " + code;
  if (result == REGDB_E_CLASSNOTREG) {
    message += " (the translation server is not registered: run translation_server -RegServer)";
  } else if (result == CO_E_SERVER_EXEC_FAILURE) {
    message += " (the translation server could not be started)";
  }
  throw std::runtime_error(message);
}

}  // namespace

std::u16string TranslateThroughServer(std::u16string_view text, bool html) {
  // Declared first so that it is destroyed last: the interface pointers below must be released
  // before COM is left, also when Check throws.
  const Apartment apartment;
  InstallEngineRemoting();
  ComPtr<ITranslationEngine3> engine;
  Check(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                         IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive())),
        "creating the engine in the translation server");
  if (html) {
    ComPtr<IDispatch> preferences;
    Check(engine->get_Preferences(preferences.Receive()), "reading the engine's preferences");
    ComPtr<ITranslationPreferences2> settable;
    Check(QueryInterfaceInto(preferences.Get(), IID_ITranslationPreferences2, settable),
          "opening the preferences");
    // The temporary strings live until the end of the full expression, so they stay valid
    // throughout the call.
    Check(settable->put_Preference(ScopedBstr(kHTMLTag).Get(), ScopedBstr(u"1").Get()),
          "setting the HTML preference");
  }
  const ComPtr<ServerReports> reports = MakeComObject<ServerReports>();
  ComPtr<ITranslationEngine2> engine2;
  Check(QueryInterfaceInto(engine.Get(), IID_ITranslationEngine2, engine2), "opening the engine");
  ScopedBstr translated;
  Check(engine2->Translate1(ScopedBstr(text).Get(), static_cast<ITranslationError*>(reports.Get()),
                            translated.Receive()),
        "translating");
  // Copies the text out before the BSTR is freed on return.
  return BstrToString(translated.Get());
}
