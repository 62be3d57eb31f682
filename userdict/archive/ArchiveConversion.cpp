// Conversion of archives of older format versions into a new current-format file.
#include "userdict/archive/TBE_Archive.h"

#include "core/text/StringUtilities.h"
#include "userdict/archive/ArchiveLayout.h"
#include "userdict/archive/internal/ArchiveFiles.h"
#include "userdict/archive/internal/ArchiveStore.h"
#include "userdict/archive/internal/RangeLockHolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

using namespace archive_layout;

namespace {

// The record of an old-layout area: four text lengths (NUL included) at offset 12, the texts
// back to back from offset 20. Nothing when the texts do not fit the area or lack their NULs.
std::optional<TMARecord> ParseOldRecordArea(const std::vector<uint8_t>& area) {
  if (area.size() < kOldAreaTexts) return std::nullopt;
  TMARecord record;
  std::size_t position = kOldAreaTexts;
  for (int i = 0; i < 4; ++i) {
    const uint16_t length = GetU16BigEndian(&area[kOldAreaTextLengths + 2 * i]);
    if (length == 0 || position + length > area.size()) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(&area[position]);
    if (text[length - 1] != '\0' || std::memchr(text, 0, length - 1) != nullptr) {
      return std::nullopt;
    }
    record.MutableText(i).assign(text, length - 1);
    position += length;
  }
  return record;
}

uint32_t ReadU32At(TBE_File& file, uint64_t offset) {
  uint8_t bytes[4];
  file.Read(offset, bytes, sizeof bytes);
  return GetU32BigEndian(bytes);
}

// Adds every record of the old file to target; false when the walk meets damage (an area of
// size 0, or one that passes the end of the file or does not parse).
bool CopyOldRecords(TBE_File& old, TBE_Archive& target, TBE_BusyIndicator& busy) {
  const uint64_t length = old.Length();
  const uint64_t areaStart = ReadU32At(old, kNodeTableEndOffset);
  if (areaStart < kHeaderSize || areaStart > length) return false;
  // The old free list is only read: the old file stays exactly as it was until it is replaced.
  std::set<uint64_t> freeAreas;
  for (uint64_t area = ReadU32At(old, kOldFreeAreaOffset); area != 0;
       area = ReadU32At(old, area + kAreaNextFree)) {
    if (area < areaStart || area + 8 > length || !freeAreas.insert(area).second) return false;
  }
  target.BeginUpdate();
  uint64_t position = areaStart;
  while (position < length) {
    busy.Tick();
    if (position + 4 > length) return false;
    uint8_t head[4];
    old.Read(position, head, sizeof head);
    const uint16_t size = GetU16BigEndian(head);
    if (size == 0 || position + size > length) return false;
    if (GetU16BigEndian(head + kAreaState) != kStateFree && freeAreas.count(position) == 0) {
      std::vector<uint8_t> bytes(size);
      old.Read(position, bytes.data(), size);
      std::optional<TMARecord> record = ParseOldRecordArea(bytes);
      if (!record) return false;
      // Records that are not storable (no key, no text) are left behind, as adding refuses them.
      std::string key = record->Text(0);
      target.AddRecord(key, *record);
    }
    position += size;
  }
  target.EndUpdate();
  return true;
}

}  // namespace

bool TBE_Archive::ConvertOldArchive(bool keepBackup) {
  std::unique_lock threads(threadLock_);
  const std::string fileName = FileName();
  struct stat status {};
  if (::fstat(Descriptor(), &status) != 0) ThrowFileError(fileName.c_str());
  {
    archive_internal::RangeLockHolder hold(*this, /*exclusive=*/true);
    if (keepBackup) {
      const std::string backupName = archive_internal::ConversionBackupName(fileName);
      errno = 0;
      // An existing backup is never overwritten: it may be the only copy of older data.
      const int backup = ::open(backupName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                status.st_mode & 0777);
      if (backup < 0) throw FileException(backupName.c_str(), errno);
      try {
        archive_internal::CopyWholeFile(Descriptor(), backup);
      } catch (...) {
        ::close(backup);
        throw;
      }
      ::close(backup);
    }

    std::string temporaryName;
    const int fresh =
        archive_internal::CreateTemporaryBeside(fileName, ".convert-", temporaryName);
    bool converted = false;
    try {
      ::fchmod(fresh, status.st_mode & 07777);
      TBE_BusyIndicator& busy = *busyIndicator_;
      const uint32_t token = busy.Begin();
      try {
        TBE_Archive target(busyIndicator_, fileHelper_);
        target.Attach(fresh, temporaryName);
        archive_internal::ArchiveStore(target).CreateEmpty();
        converted = CopyOldRecords(*this, target, busy);
        target.Close();
      } catch (...) {
        busy.End(token);
        throw;
      }
      busy.End(token);
      if (converted) archive_internal::RenameIntoPlace(temporaryName, fileName);
    } catch (...) {
      ::unlink(temporaryName.c_str());
      throw;
    }
    if (!converted) {
      ::unlink(temporaryName.c_str());
      return false;
    }
  }
  // The name now leads to the new file; this object follows it there.
  Close();
  updateDepth_ = 0;
  errno = 0;
  const int descriptor = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) ThrowFileError(fileName.c_str());
  Attach(descriptor, fileName);
  return true;
}
