// compile-dictionary: builds a compiled dictionary file (.sdes, .tdes) from its text source.
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/source/DictionarySourceParser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowErrno("cannot open \"" + path + "\"");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowErrno("cannot read \"" + path + "\"");
  return text;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes under a temporary name beside the output and renames it into place once it is on disk,
// so that a failed or interrupted run never leaves a half-written dictionary behind.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp-XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) ThrowErrno("cannot create a temporary file beside \"" + path + "\"");
  try {
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno("cannot write \"" + temporary + "\"");
      written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the mode a plain create would have.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(descriptor, 0666 & ~mask) != 0) ThrowErrno("cannot set the permissions of \"" + temporary + "\"");
    if (fsync(descriptor) != 0) ThrowErrno("cannot flush \"" + temporary + "\" to disk");
    if (close(descriptor) != 0) {
      ThrowErrno("cannot close \"" + temporary + "\"");
    }
  } catch (...) {
    close(descriptor);
    unlink(temporary.c_str());
    throw;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    ThrowErrno("cannot rename \"" + temporary + "\" to \"" + path + "\"");
  }
  const int directory = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (directory >= 0) {
    fsync(directory);  // makes the rename itself durable; a failure here loses nothing written
    close(directory);
  }
}

// Refuses to write over the source: the compiled file would replace the only copy of its text.
// Compared by device and inode, so every spelling and hard link of the source is caught.
void RefuseOutputThatIsTheSource(const std::string& source, const std::string& output) {
  struct stat in {};
  struct stat out {};
  if (stat(source.c_str(), &in) != 0 || stat(output.c_str(), &out) != 0) return;
  if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    throw std::runtime_error("the output \"" + output + "\" is the source file itself; write the compiled dictionary to another file");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--help") == 0) {
    std::cerr << "usage: compile-dictionary SOURCE OUTPUT\n"
                 "Compiles a dictionary source (see docs/dictionary-source-format.md) into a compiled\n"
                 "dictionary file, conventionally named .sdes (system) or .tdes (technical).\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  try {
    RefuseOutputThatIsTheSource(source, output);
    const CompiledDictionaryDescription description = ParseDictionarySource(ReadWholeFile(source), source);
    WriteFileAtomically(output, WriteCompiledDictionary(description));
    return 0;
  } catch (const DictionarySourceError& error) {
    std::cerr << error.what() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "compile-dictionary: " << error.what() << "\n";
  }
  return 1;
}
