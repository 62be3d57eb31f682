// An SGML catalog of a test's own: a registry in a temporary directory for as long as the object
// lives, in which document types can be listed with their scheme files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "markup/SGMLCatalog.h"
#include "platform/Registry.h"
#include "support/TempDirectory.h"

class ScopedSGMLCatalog {
 public:
  ScopedSGMLCatalog() {
    if (const char* saved = std::getenv(platform::kRegistryDirectoryVariable)) saved_ = saved;
    ::setenv(platform::kRegistryDirectoryVariable, directory_.Path().c_str(), 1);
  }
  ~ScopedSGMLCatalog() {
    if (saved_) {
      ::setenv(platform::kRegistryDirectoryVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(platform::kRegistryDirectoryVariable);
    }
  }
  ScopedSGMLCatalog(const ScopedSGMLCatalog&) = delete;
  ScopedSGMLCatalog& operator=(const ScopedSGMLCatalog&) = delete;

  // Makes docType the catalog's first entry, served by the scheme file at path.
  void List(const std::string& docType, const std::string& path) {
    using namespace platform;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SGMLCatalogPrefFile::kKeyPath, 0, KEY_WRITE, &key,
                              nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, text] :
         {std::pair<const char*, std::string>{"DocTypes0", docType}, {"FilePath0", path}}) {
      const std::string bytes = text + '\0';
      ASSERT_EQ(RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size())),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }

  // A file name in the catalog's directory, for scheme files.
  std::string File(const std::string& name) const { return directory_.File(name); }

 private:
  TempDirectory directory_;
  std::optional<std::string> saved_;
};
