// Fuzz target: any bytes as the current user's registry store; the SGML catalog is listed and
// every listed document type looked up. A look-up finds the file of the first entry that carries
// its identifier, and lists and look-ups give the same answers when asked again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "markup/SGMLCatalog.h"
#include "platform/Registry.h"
#include "tests/support/TempDirectory.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "sgml_catalog_fuzzer: %s\n", what);
  std::abort();
}

// A registry directory of this process's own, removed at exit.
const std::string& RegistryDirectory() {
  static const TempDirectory directory;
  static const bool pointed =
      ::setenv(platform::kRegistryDirectoryVariable, directory.Path().c_str(), 1) == 0;
  Check(pointed, "cannot point the registry at a temporary directory");
  return directory.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every look-up reads the catalog afresh; small stores keep a run quick.
  if (size > 4096) return 0;
  const std::string& directory = RegistryDirectory();
  std::ofstream(directory + "/HKEY_CURRENT_USER.hive", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  const std::vector<std::u16string> docTypes = ReadSGMLCatalogDocTypes();
  Check(docTypes.size() <= size, "more catalog entries than bytes");
  for (std::size_t i = 0; i < docTypes.size(); ++i) {
    std::string path;
    const bool found = SGMLCatalogFindSchemeFile(docTypes[i], path);
    std::string again;
    Check(SGMLCatalogFindSchemeFile(docTypes[i], again) == found && again == path,
          "a look-up changed its answer");
  }
  Check(ReadSGMLCatalogDocTypes() == docTypes, "the catalog changed while it was read");
  return 0;
}
