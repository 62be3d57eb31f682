// Dictionary files for the tests of opening a preferences object's dictionaries: a program
// directory with the system dictionary, technical dictionaries and user dictionaries, all in one
// temporary directory. The program directory variable points there while the object lives.
#pragma once

#include "support/TempDirectory.h"

#include "dictionary/compiled/CompiledDictionaryDescription.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "platform/CodePage.h"
#include "platform/ProgramDirectory.h"
#include "userdict/com/UDFileEJROT.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

class DictionarySetFiles {
public:
  static constexpr uint16_t kSystemNumber = 1;

  DictionarySetFiles() {
    if (const char* saved = std::getenv(platform::kProgramDirectoryVariable)) saved_ = saved;
    ::setenv(platform::kProgramDirectoryVariable, directory_.Path().c_str(), 1);
    WriteCompiled("Quenbrook E to S Dictionary.sdes", kSystemNumber, 3);
  }
  ~DictionarySetFiles() {
    if (saved_) {
      ::setenv(platform::kProgramDirectoryVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(platform::kProgramDirectoryVariable);
    }
  }
  DictionarySetFiles(const DictionarySetFiles&) = delete;
  DictionarySetFiles& operator=(const DictionarySetFiles&) = delete;

  const std::string& Directory() const { return directory_.Path(); }
  std::string File(const std::string& name) const { return directory_.File(name); }

  // A compiled dictionary of the given number with entries named "w0", "w1", ...
  std::string WriteCompiled(const std::string& name, uint16_t number, uint32_t entries) {
    CompiledDictionaryDescription description;
    description.dictionaryNumber = number;
    for (uint32_t i = 0; i < entries; ++i) {
      EntryDescription entry;
      entry.headword = "w" + std::to_string(i);
      entry.finePOSes.emplace_back();
      description.entries.push_back(entry);
    }
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
    const std::string path = directory_.File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
  }

  // A new, empty user dictionary file (created and closed at once).
  std::string CreateUserDictionary(const std::string& name) {
    const std::string path = directory_.File(name);
    OpenUserDictionaryFile(platform::Utf8ToUtf16(path), /*mode=*/0);
    return path;
  }

private:
  TempDirectory directory_;
  std::optional<std::string> saved_;
};
