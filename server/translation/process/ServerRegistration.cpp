// Writing and removing the server's registry entries through the platform registry.
#include "server/translation/process/ServerRegistration.h"

#include "platform/Registry.h"
#include "server/translation/engine/EngineDescription.h"

#include <cstdint>
#include <string>

using namespace platform;

namespace {

// Keeps the low 16 bits of the status as the code of a failure HRESULT: status 5 becomes
// 0x80070005.
HRESULT FromRegistryStatus(LSTATUS status) {
  return status == ERROR_SUCCESS
             ? S_OK
             : MakeHResult(0x80070000u | (static_cast<uint32_t>(status) & 0xFFFFu));
}

// The separator is added only between two non-empty parts, so an empty parent or child leaves the
// other part unchanged.
std::string Join(std::string_view parent, std::string_view child) {
  std::string path(parent);
  if (!path.empty() && !child.empty()) path += '\\';
  path += child;
  return path;
}

// One registration or removal run: every step is tried, and the first failure is kept.
class RegistryScript {
public:
  // Stores text as the named string value (null: the default value) of the key, creating the
  // key and its path.
  void SetString(HKEY root, const std::string& key, const char* valueName, std::string_view text) {
    HKEY opened = nullptr;
    // A failed creation skips the write and leaves its own status for Note below; otherwise the
    // status of the write replaces it.
    LSTATUS status = RegCreateKeyExA(root, key.c_str(), REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                     &opened, nullptr);
    if (status == ERROR_SUCCESS) {
      // A string_view need not end in a NUL, so the text is copied into a string that does. REG_SZ
      // data includes its terminator, hence the size plus one: "abc" is stored as 4 bytes.
      const std::string data(text);
      status = RegSetValueExA(opened, valueName, REG_SZ,
                              reinterpret_cast<const uint8_t*>(data.c_str()),
                              static_cast<uint32_t>(data.size() + 1));
      RegCloseKey(opened);
    }
    Note(status);
  }

  // Deletes the key with everything below it; a missing key is already deleted.
  void DeleteTree(HKEY root, const std::string& key) { Note(DeleteTreeStatus(root, key)); }

  // S_OK when every step so far succeeded, otherwise the failure noted first.
  HRESULT Result() const { return result_; }

private:
  // Works depth first, because RegDeleteKeyA does not delete a key that still has sub-keys. Each
  // level empties its own key through recursion and then deletes it; a failure anywhere below
  // stops the levels above and travels up unchanged.
  static LSTATUS DeleteTreeStatus(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    // Always the first sub-key: each one is gone before the next is asked for.
    std::string child;
    // The index stays at 0 because the remaining sub-keys move down after each deletion; counting
    // upwards would skip some. The normal way out is ERROR_NO_MORE_ITEMS, and a failed deletion
    // leaves by the break with its own status.
    while ((status = RegEnumKeyExA(opened, 0, child)) == ERROR_SUCCESS) {
      status = DeleteTreeStatus(root, Join(key, child));
      if (status != ERROR_SUCCESS) break;
    }
    // Closed on success and failure alike, and before the key itself is deleted.
    RegCloseKey(opened);
    if (status != ERROR_NO_MORE_ITEMS) return status;
    status = RegDeleteKeyA(root, key.c_str());
    // A key that vanished since it was opened counts as deleted, as a missing one does at the
    // start.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
  }

  void Note(LSTATUS status) {
    // Once a failure is held, later statuses are ignored; a success converts to S_OK and so
    // changes nothing.
    if (result_ == S_OK) result_ = FromRegistryStatus(status);
  }

  HRESULT result_ = S_OK;
};

std::string EngineDirectoryKey() { return Join(kEngineDirectoryParentKey, kEngineDirectoryName); }
std::string AppIdKey(std::string_view name) { return Join("AppID", name); }
std::string EngineClassKey() { return Join("CLSID", kEngineClassIdText); }

// The AppID is stored in both directions: the key named by the identifier holds the name, and the
// key named by the name holds the identifier.
void RegisterServerEntries(RegistryScript& script) {
  script.SetString(HKEY_CLASSES_ROOT, AppIdKey(kServerAppId), nullptr, kServerAppName);
  script.SetString(HKEY_CLASSES_ROOT, AppIdKey(kServerAppName), "AppID", kServerAppId);
  const std::string directory = EngineDirectoryKey();
  // Must come before the three writes below: it clears values left by an earlier registration, and
  // run later it would remove the new ones.
  script.DeleteTree(HKEY_LOCAL_MACHINE, directory);
  script.SetString(HKEY_LOCAL_MACHINE, directory, "SourceLanguage",
                   EngineDescription::kSourceLanguage);
  script.SetString(HKEY_LOCAL_MACHINE, directory, "TranslationLanguage",
                   EngineDescription::kTargetLanguage);
  script.SetString(HKEY_LOCAL_MACHINE, directory, "TranslationEngine",
                   EngineDescription::kEngineProgID);
}

// Both ProgIDs get the same class name and the same CLSID sub-key, so either one leads to the
// class. Their keys are overwritten in place, whereas the class key is deleted and rebuilt.
void RegisterEngineClassEntries(RegistryScript& script, std::string_view modulePath) {
  for (std::string_view progId :
       {EngineDescription::kEngineProgID, kEngineVersionIndependentProgID}) {
    const std::string key(progId);
    script.SetString(HKEY_CLASSES_ROOT, key, nullptr, kEngineClassName);
    script.SetString(HKEY_CLASSES_ROOT, Join(key, "CLSID"), nullptr, kEngineClassIdText);
  }
  const std::string classKey = EngineClassKey();
  // Removes old sub-keys as well as values, so it has to precede every write under the class key.
  script.DeleteTree(HKEY_CLASSES_ROOT, classKey);
  script.SetString(HKEY_CLASSES_ROOT, classKey, nullptr, kEngineClassName);
  script.SetString(HKEY_CLASSES_ROOT, classKey, "AppID", kServerAppId);
  script.SetString(HKEY_CLASSES_ROOT, Join(classKey, "ProgID"), nullptr,
                   EngineDescription::kEngineProgID);
  script.SetString(HKEY_CLASSES_ROOT, Join(classKey, "VersionIndependentProgID"), nullptr,
                   kEngineVersionIndependentProgID);
  script.SetString(HKEY_CLASSES_ROOT, Join(classKey, "LocalServer32"), nullptr, modulePath);
}

}  // namespace

// Both groups share one script, so a failure among the server entries does not stop the class
// entries from being written, yet it is the one returned.
HRESULT RegisterServer(std::string_view modulePath) {
  RegistryScript script;
  RegisterServerEntries(script);
  RegisterEngineClassEntries(script, modulePath);
  return script.Result();
}

// Deleting a ProgID's tree also takes the CLSID sub-key written under it. No deletion depends on
// another, so the rest are still tried after a failure.
HRESULT UnregisterServer() {
  RegistryScript script;
  script.DeleteTree(HKEY_LOCAL_MACHINE, EngineDirectoryKey());
  script.DeleteTree(HKEY_CLASSES_ROOT, AppIdKey(kServerAppId));
  script.DeleteTree(HKEY_CLASSES_ROOT, AppIdKey(kServerAppName));
  script.DeleteTree(HKEY_CLASSES_ROOT, std::string(EngineDescription::kEngineProgID));
  script.DeleteTree(HKEY_CLASSES_ROOT, std::string(kEngineVersionIndependentProgID));
  script.DeleteTree(HKEY_CLASSES_ROOT, EngineClassKey());
  return script.Result();
}
