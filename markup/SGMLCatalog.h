// The per-user SGML catalog: which markup scheme file serves which public document type.
#pragma once

#include <string>
#include <vector>

#include "core/system/RegistryInterface.h"

// The catalog lives under HKEY_CURRENT_USER\Software\ZEK\SGMLCatalog as pairs of string values
// numbered from 0 without gaps: "DocTypes<n>" (a public document type identifier) and
// "FilePath<n>" (its scheme file). The engine only reads it; opening the key creates the empty
// key path when it is missing (below an existing Software key).
class SGMLCatalogPrefFile : public RegistryInterface {
public:
  ~SGMLCatalogPrefFile() override;

  static constexpr const char* kKeyPath = "Software\\ZEK\\SGMLCatalog";

protected:
  platform::HKEY OpenKey() override;
  void CloseKey(platform::HKEY key) override;
};

// The document type identifiers of the catalog in number order, up to the first number whose
// "DocTypes" value cannot be read. Empty when the catalog cannot be opened.
std::vector<std::u16string> ReadSGMLCatalogDocTypes();

// The scheme file of the first catalog entry whose identifier equals docType exactly (letter
// case counts). False when there is none or its "FilePath" value cannot be read.
bool SGMLCatalogFindSchemeFile(const std::u16string& docType, std::string& path);
