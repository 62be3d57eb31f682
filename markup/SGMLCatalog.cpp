// Reading the per-user SGML catalog from the registry.
#include "markup/SGMLCatalog.h"

#include <cstdint>

namespace {

// Finds the scheme file for a document type in numbered registry values. The lookup first reads
// the whole identifier list, then uses the position of the match as the number of the path value
// to read. Identifiers and path are read through separate SGMLCatalogPrefFile objects, which
// supply the key through OpenKey and CloseKey.
constexpr platform::REGSAM kAccess = platform::KEY_READ | platform::KEY_WRITE;

std::string ValueName(const char* prefix, std::size_t number) {
  return prefix + std::to_string(number);
}

}  // namespace

SGMLCatalogPrefFile::~SGMLCatalogPrefFile() = default;

// Walks down one level at a time and returns a handle that has to be given to CloseKey, or null on
// failure.
platform::HKEY SGMLCatalogPrefFile::OpenKey() {
  using namespace platform;
  HKEY software = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, kAccess, &software) != ERROR_SUCCESS) {
    return nullptr;
  }
  HKEY vendor = nullptr;
  const LSTATUS vendorStatus =
      RegCreateKeyExA(software, "ZEK", REG_OPTION_NON_VOLATILE, kAccess, &vendor, nullptr);
  // Closed before the status is checked, so the failure return does not leave the parent handle
  // open.
  RegCloseKey(software);
  if (vendorStatus != ERROR_SUCCESS) return nullptr;
  HKEY catalog = nullptr;
  const LSTATUS catalogStatus =
      RegCreateKeyExA(vendor, "SGMLCatalog", REG_OPTION_NON_VOLATILE, kAccess, &catalog, nullptr);
  RegCloseKey(vendor);
  if (catalogStatus != ERROR_SUCCESS) return nullptr;
  return catalog;
}

void SGMLCatalogPrefFile::CloseKey(platform::HKEY key) { platform::RegCloseKey(key); }

std::vector<std::u16string> ReadSGMLCatalogDocTypes() {
  SGMLCatalogPrefFile catalog;
  std::vector<std::u16string> docTypes;
  for (std::size_t number = 0;; ++number) {
    std::u16string docType;
    // With DocTypes0, DocTypes1 and DocTypes3 present, reading stops at 2 and returns two entries.
    if (!catalog.ReadWideString(ValueName("DocTypes", number).c_str(), docType)) break;
    docTypes.push_back(std::move(docType));
  }
  return docTypes;
}

bool SGMLCatalogFindSchemeFile(const std::u16string& docType, std::string& path) {
  const std::vector<std::u16string> docTypes = ReadSGMLCatalogDocTypes();
  for (std::size_t number = 0; number < docTypes.size(); ++number) {
    if (docTypes[number] != docType) continue;
    SGMLCatalogPrefFile catalog;
    // The first match decides: if its path cannot be read, later duplicates are not tried.
    return catalog.ReadString(ValueName("FilePath", number).c_str(), path);
  }
  return false;
}
