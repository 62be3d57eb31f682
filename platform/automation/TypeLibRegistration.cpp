// The TypeLib and Interface keys of a library.
#include "platform/automation/TypeLibRegistration.h"

#include "platform/ComPtr.h"
#include "platform/Registry.h"
#include "platform/remoting/RuntimeDirectory.h"

#include <strings.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Wraps a registry status as an HRESULT. The mask keeps only the low 16 bits, so the status cannot
// disturb the 0x8007 above them: status 5 becomes 0x80070005.
HRESULT FromStatus(LSTATUS status) {
  return status == ERROR_SUCCESS
             ? S_OK
             : MakeHResult(0x80070000u | (static_cast<uint32_t>(status) & 0xFFFFu));
}

// Keeps ASCII units and puts a question mark for each other UTF-16 unit, since the registry calls
// here take byte strings. A character stored as a surrogate pair becomes two question marks.
std::string Narrow(BSTR text) {
  std::string narrow;
  for (const char16_t unit : BstrToString(text)) {
    narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return narrow;
}

// Both parts are decimal without padding, so 2 and 10 give "2.10". UnRegisterTypeLib compares this
// text exactly with the stored Version values, so registration and removal must go on sharing it.
std::string VersionText(uint16_t major, uint16_t minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

// Reads a text value under HKEY_CLASSES_ROOT; a null valueName asks for the key's default value. A
// missing key or value, a type other than REG_SZ and empty data all give nullopt.
std::optional<std::string> StringValue(const std::string& key, const char* valueName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<uint8_t> data(256);
  uint32_t size = static_cast<uint32_t>(data.size());
  uint32_t type = 0;
  LSTATUS status = RegQueryValueExA(opened, valueName, &type, data.data(), &size);
  // The first call has put the needed byte count in size, so the second asks again with a buffer
  // of that length.
  if (status == ERROR_MORE_DATA) {
    data.resize(size);
    status = RegQueryValueExA(opened, valueName, &type, data.data(), &size);
  }
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS || type != REG_SZ || size == 0) return std::nullopt;
  // The size counts the terminating zero, which is dropped here: "1.0" is stored as 4 bytes and
  // gives 3 characters. The check for 0 above keeps the subtraction from wrapping.
  return std::string(reinterpret_cast<const char*>(data.data()), size - 1);
}

// Asking for the child at index 0 is enough. A key that cannot be opened answers false, the same
// as a key without children.
bool HasSubKeys(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  std::string child;
  const bool has = RegEnumKeyExA(opened, 0, child) == ERROR_SUCCESS;
  RegCloseKey(opened);
  return has;
}

}  // namespace

// Collects the values in memory and writes them in one call at the end, so the early returns leave
// the registry as it was.
HRESULT RegisterTypeLib(ITypeLib* library, const std::string& fullPath,
                        const std::string& helpDirectory) {
  if (library == nullptr) return E_INVALIDARG;
  TLIBATTR* attributes = nullptr;
  HRESULT result = library->GetLibAttr(&attributes);
  if (FAILED(result)) return result;
  // The copy is taken before the record goes back, because the library may free it in
  // ReleaseTLibAttr.
  const TLIBATTR libraryAttributes = *attributes;
  library->ReleaseTLibAttr(attributes);

  const std::string libid = remoting::GuidText(libraryAttributes.guid);
  const std::string version =
      VersionText(libraryAttributes.wMajorVerNum, libraryAttributes.wMinorVerNum);
  const std::string versionKey = "TypeLib\\" + libid + "\\" + version;
  ScopedBstr name;
  ScopedBstr help;
  library->GetDocumentation(-1, name.Receive(), help.Receive(), nullptr, nullptr);
  char locale[16];
  std::snprintf(locale, sizeof locale, "%x", libraryAttributes.lcid);

  // One change of the store for the whole library: a registration is hundreds of values.
  std::vector<RegistryStringSetting> settings;
  auto set = [&](const std::string& key, const char* valueName, const std::string& text) {
    settings.push_back({key, valueName == nullptr ? std::string() : valueName, text});
  };
  set(versionKey, nullptr, Narrow(help.Get() != nullptr ? help.Get() : name.Get()));
  set(versionKey + "\\FLAGS", nullptr, "0");
  set(versionKey + "\\HELPDIR", nullptr, helpDirectory);
  set(versionKey + "\\" + locale + "\\win32", nullptr, fullPath);

  const std::string marshaller = remoting::GuidText(CLSID_PSOAInterface);
  const uint32_t count = library->GetTypeInfoCount();
  for (uint32_t index = 0; index < count; ++index) {
    TYPEKIND kind = TKIND_INTERFACE;
    // Only interfaces get an Interface key; classes are passed over, as is a type whose kind
    // cannot be read.
    if (FAILED(library->GetTypeInfoType(index, &kind)) ||
        (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH)) {
      continue;
    }
    ComPtr<ITypeInfo> info;
    if (FAILED(library->GetTypeInfo(index, info.Receive()))) continue;
    TYPEATTR* typeAttributes = nullptr;
    if (FAILED(info->GetTypeAttr(&typeAttributes))) continue;
    const GUID iid = typeAttributes->guid;
    info->ReleaseTypeAttr(typeAttributes);
    ScopedBstr interfaceName;
    library->GetDocumentation(static_cast<int32_t>(index), interfaceName.Receive(), nullptr,
                              nullptr, nullptr);
    const std::string key = "Interface\\" + remoting::GuidText(iid);
    set(key, nullptr, Narrow(interfaceName.Get()));
    set(key + "\\ProxyStubClsid32", nullptr, marshaller);
    set(key + "\\ProxyStubClsid", nullptr, marshaller);
    set(key + "\\TypeLib", nullptr, libid);
    set(key + "\\TypeLib", "Version", version);
  }
  return FromStatus(RegSetStringValuesA(HKEY_CLASSES_ROOT, settings));
}

// Finds the interfaces by what their registry keys say and needs no library object for it. The
// whole version key goes, with the entries of every locale under it.
HRESULT UnRegisterTypeLib(const GUID& libid, uint16_t majorVersion, uint16_t minorVersion, LCID,
                          SYSKIND) {
  const std::string libidText = remoting::GuidText(libid);
  const std::string version = VersionText(majorVersion, minorVersion);
  // The interfaces' keys say which library they belong to.
  std::vector<std::string> owned;
  HKEY interfaces = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "Interface", 0, KEY_READ, &interfaces) == ERROR_SUCCESS) {
    std::string child;
    // Keys are only gathered in this loop. Deleting one here would shift the indexes of those
    // after it, and the enumeration could skip some.
    for (uint32_t index = 0; RegEnumKeyExA(interfaces, index, child) == ERROR_SUCCESS; ++index) {
      const std::string key = "Interface\\" + child;
      const std::optional<std::string> library = StringValue(key + "\\TypeLib", nullptr);
      const std::optional<std::string> libraryVersion = StringValue(key + "\\TypeLib", "Version");
      // Registry names compare without regard to case; so do the identities written into them.
      if (library && libraryVersion && *libraryVersion == version &&
          strcasecmp(library->c_str(), libidText.c_str()) == 0) {
        owned.push_back(key);
      }
    }
    RegCloseKey(interfaces);
  }
  const std::string libraryKey = "TypeLib\\" + libidText;
  owned.push_back(libraryKey + "\\" + version);
  HRESULT result = FromStatus(RegDeleteTreesA(HKEY_CLASSES_ROOT, owned));
  // The check comes after the deletion, so the version just removed no longer counts. If 1.0 goes
  // while 1.1 is still registered, the library's key stays.
  if (SUCCEEDED(result) && !HasSubKeys(libraryKey)) {
    result = FromStatus(RegDeleteTreesA(HKEY_CLASSES_ROOT, {libraryKey}));
  }
  return result;
}

}  // namespace platform
