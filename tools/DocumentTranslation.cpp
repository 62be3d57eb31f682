/*
 * Runs one HTML document through the translation engine inside this process and returns the result
 * as a UTF-16 string. Scoped objects first put the chosen dictionary where the engine looks for it
 * and join COM; then the engine is made, its preferences are set, and a single call translates the
 * text. Reports that the engine makes during that call go to a callback object, which prints them,
 * while a failed HRESULT becomes an exception. The order of the local objects matters, because
 * they are undone in reverse: COM objects go first, then the apartment, then the temporary
 * directory.
 */
#include "tools/DocumentTranslation.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/ITranslationError.h"
#include "server/My_IDispatchImpl.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

using namespace platform;

namespace {

// The engine's reports, one line each on standard error.
class StandardErrorReports final : public ComObject<StandardErrorReports, My_IDispatchImpl<ITranslationError>> {
public:
  static std::span<const InterfaceMapEntry<StandardErrorReports>> InterfaceMap() {
    using Self = StandardErrorReports;
    // Static, because the returned span only points at the table and must outlive the call. Both
    // identifiers lead to the same interface, so a caller that asks for plain IDispatch also gets
    // the error interface.
    static constexpr InterfaceMapEntry<Self> map[] = {
        MapInterface<Self, ITranslationError>(IID_ITranslationError),
        MapInterface<Self, ITranslationError>(IID_IDispatch),
    };
    return map;
  }

  // A null summary is treated as empty, and the colon is printed only when there is text to follow
  // it. The four VARIANT arguments are ignored.
  HRESULT LogError(int32_t severityCode, int32_t errorCode, VARIANT, VARIANT, VARIANT, VARIANT,
                   BSTR messageSummary) override {
    const std::string summary = messageSummary != nullptr ? Utf16ToUtf8(BstrToString(messageSummary)) : "";
    std::fprintf(stderr, "translate: engine report (severity %d, code %d)%s%s\n", severityCode, errorCode,
                 summary.empty() ? "" : ": ", summary.c_str());
    // Success in every case, so that printing a report is not itself a failure to the caller.
    return S_OK;
  }
};

// The engine finds its system dictionary under a fixed name in its program directory: a
// temporary directory holding a link of that name to the chosen file stands in for it.
class ProgramDirectoryWithDictionary {
public:
  explicit ProgramDirectoryWithDictionary(const std::string& dictionaryPath) {
    // mkdtemp replaces the six X's in this buffer, so pattern holds the real directory name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "translate-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    directory_ = pattern;
    // The target must be absolute: a relative link would be resolved from the temporary directory,
    // not from the directory the user named the file in.
    std::filesystem::create_symlink(std::filesystem::absolute(dictionaryPath),
                                    directory_ / kSystemDictionaryFileName);
    // The environment belongs to the whole process, so only one of these objects can be in force
    // at a time.
    setenv("ENGINE_PROGRAM_DIR", directory_.c_str(), 1);
  }
  ~ProgramDirectoryWithDictionary() {
    unsetenv("ENGINE_PROGRAM_DIR");
    std::error_code ignored;
    // Removes the link, not the dictionary it points to. The error_code form keeps the destructor
    // from throwing.
    std::filesystem::remove_all(directory_, ignored);
  }
  // A copy would remove the directory while the other object still needed it.
  ProgramDirectoryWithDictionary(const ProgramDirectoryWithDictionary&) = delete;
  ProgramDirectoryWithDictionary& operator=(const ProgramDirectoryWithDictionary&) = delete;

private:
  std::filesystem::path directory_;
};

class Apartment {
public:
  // S_FALSE, for a thread that had already joined, also counts as success and needs its own
  // CoUninitialize. A failed call must not be matched by one, hence the flag.
  Apartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~Apartment() {
    if (joined_) CoUninitialize();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

private:
  bool joined_;
};

// Only negative results throw; S_FALSE passes. 0x80004005, for instance, ends the message with
// "failed with 0x80004005".
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    throw std::runtime_error(std::string(what) + " failed with " + code);
  }
}

void SetPreference(IDispatch* preferences, std::u16string_view tag, std::u16string_view value) {
  ComPtr<ITranslationPreferences2> object;
  Check(QueryInterfaceInto(preferences, IID_ITranslationPreferences2, object), "opening the preferences");
  const ScopedBstr tagText(tag);
  const ScopedBstr valueText(value);
  Check(object->put_Preference(tagText.Get(), valueText.Get()), "setting a preference");
}

}  // namespace

std::u16string TranslateHTMLDocument(std::u16string_view document, const std::string& dictionaryPath) {
  const ProgramDirectoryWithDictionary programDirectory(dictionaryPath);
  const Apartment apartment;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<IDispatch> preferences;
  Check(engine->get_Preferences(preferences.Receive()), "making the default preferences");
  SetPreference(preferences.Get(), kHTMLTag, u"1");
  // The document comes back as UTF-8, and its character-set declaration says so.
  SetPreference(preferences.Get(), kHTMLCharsetTag, u"utf-8");

  const ComPtr<StandardErrorReports> reports = MakeComObject<StandardErrorReports>();
  const ScopedBstr source(document);
  // Frees the returned string on leaving the function; the result is copied out of it before that.
  ScopedBstr translated;
  Check(engine->Translate1(source.Get(), static_cast<ITranslationError*>(reports.Get()), translated.Receive()),
        "translating the document");
  return BstrToString(translated.Get());
}
