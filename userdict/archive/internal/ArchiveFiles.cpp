// Temporary files, copies and renames for archives.
#include "userdict/archive/internal/ArchiveFiles.h"

#include "core/files/FileException.h"
#include "core/text/StringUtilities.h"
#include "userdict/archive/TBE_Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace archive_internal {

namespace {

// "words.tma" gives ".", "/words.tma" gives "/" and "/a/words.tma" gives "/a".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncDirectoryOf(const std::string& path) {
  // A failure can at worst bring back the old name after a crash; the data is committed.
  const int folder = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, const std::string& tag,
                          std::string& temporaryName) {
  temporaryName = path + tag + "XXXXXX";
  errno = 0;
  // mkostemp replaces the six X in place, so temporaryName ends up with the real name. Being in
  // path's directory, the file can later be renamed over path within one file system.
  const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
  if (descriptor < 0) ThrowFileError(temporaryName.c_str());
  return descriptor;
}

// Reads and writes at explicit offsets, so neither descriptor's own position matters or moves.
void CopyWholeFile(int from, int to) {
  std::vector<char> block(32768);
  off_t offset = 0;
  for (;;) {
    errno = 0;
    const ssize_t count = ::pread(from, block.data(), block.size(), offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowFileError(nullptr);
    if (count == 0) break;
    ssize_t done = 0;
    // pwrite may take fewer bytes than asked; the loop goes on behind those already written.
    while (done < count) {
      errno = 0;
      const ssize_t written = ::pwrite(to, block.data() + done, count - done, offset + done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        // A write of 0 bytes sets no errno, so one is supplied for the exception.
        if (written == 0) errno = EIO;
        ThrowFileError(nullptr);
      }
      done += written;
    }
    offset += count;
  }
  errno = 0;
  if (::fsync(to) != 0) ThrowFileError(nullptr);
}

void RenameIntoPlace(const std::string& from, const std::string& to) {
  errno = 0;
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileError(to.c_str());
  SyncDirectoryOf(to);
}

bool LinkWithoutReplacing(const std::string& from, const std::string& to) {
  errno = 0;
  // link itself fails when the name is taken, so there is no gap between a test and the creation.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    ThrowFileError(to.c_str());
  }
  SyncDirectoryOf(to);
  return true;
}

std::string ConversionBackupName(const std::string& fileName) {
  // The length test also refuses a bare ".tma"; "Words.TMA" gives "Words35.tma".
  if (fileName.size() <= 4 || !EndsWithNoCase(fileName, ".tma")) {
    throw TBE_Archive::TBEBackupNameErrorException(fileName);
  }
  return fileName.substr(0, fileName.size() - 4) + "35.tma";
}

}  // namespace archive_internal
