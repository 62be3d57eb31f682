// Test support: compiled dictionaries made at test time and opened through a descriptor.
#include "CompiledDictionaryFixture.h"

#include <fcntl.h>

#include <fstream>
#include <stdexcept>

#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/source/DictionarySourceParser.h"

// Takes a test dictionary from source text to an open model object. Each opener does one step and
// hands over to the next: source is parsed to a description, the description is written to bytes,
// the bytes go into a file, and the file is opened as a descriptor. A test can enter at whichever
// step suits its input, and failures to write or open the file are thrown.
std::string WriteFixtureFile(const TempDirectory& directory, const std::string& name,
                             const std::vector<uint8_t>& bytes) {
  const std::string path = directory.File(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here as well, because writing to such a stream leaves it in the failed
  // state.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

Dictionary_EX OpenCompiledFixture(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("cannot open " + path);
  // The descriptor is handed over and not closed here.
  return OpenCompiledDictionary(descriptor);
}

Dictionary_EX OpenCompiledBytes(const TempDirectory& directory, const std::vector<uint8_t>& bytes) {
  // The counter gives each image its own name, fixture1.tdes, fixture2.tdes and so on. With one
  // shared name, a second call would truncate the file of a dictionary that may still be open.
  static int serial = 0;
  return OpenCompiledFixture(
      WriteFixtureFile(directory, "fixture" + std::to_string(++serial) + ".tdes", bytes));
}

Dictionary_EX OpenCompiledDescription(const TempDirectory& directory,
                                      const CompiledDictionaryDescription& description) {
  return OpenCompiledBytes(directory, WriteCompiledDictionary(description));
}

Dictionary_EX OpenCompiledSource(const TempDirectory& directory, std::string_view source) {
  return OpenCompiledDescription(directory, ParseDictionarySource(source, "fixture.src"));
}
