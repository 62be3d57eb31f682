// A translation-memory archive: records of a key and three texts in one big-endian file, found
// by their whole key (letters a to z compared without case) through two tries kept in the file.
// The layout is described in userdict/archive/ArchiveLayout.h.
#pragma once

#include "core/files/FileException.h"
#include "userdict/archive/TBEHelpers.h"
#include "userdict/archive/TBE_File.h"
#include "userdict/archive/TMARecord.h"

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <string>

namespace archive_internal {
class ArchiveStore;
}

// Threads of one process that share an archive object are kept apart by an in-process
// reader-writer lock (finds share it; changes, checks and conversions hold it alone). Processes
// are kept apart by the file's range lock: every operation enters it shared, and changing ones
// exclusively too, before it reads the file; a file held elsewhere throws LockAttemptFailed.
//
// Every change runs inside an update that sets the file's update flag, so a file left by a crash
// reads as unfinished; operations other than CheckAndRepair refuse such a file
// (TBEBadFileErrorException) until it has been checked. Damage found while reading throws
// TBEBadFileErrorException after marking the file unfinished and closing it.
class TBE_Archive : public TBE_File {
public:
  // A rebuild that the file helper did not allow; code 0 and the file's name.
  class TBEFileRebuildErrorException : public FileException {
  public:
    explicit TBEFileRebuildErrorException(const std::string& fileName)
        : FileException(fileName.c_str(), 0) {}
  };
  // Open found a file that is not an archive this code can read; what() says why.
  class TBENotAnArchiveErrorException : public FileException {
  public:
    TBENotAnArchiveErrorException(const std::string& fileName, const std::string& reason);
    const char* what() const noexcept { return what_.c_str(); }

  private:
    std::string what_;
  };
  // A conversion backup was asked for a file whose name does not end in ".tma".
  class TBEBackupNameErrorException : public FileException {
  public:
    explicit TBEBackupNameErrorException(const std::string& fileName);
    const char* what() const noexcept { return what_.c_str(); }

  private:
    std::string what_;
  };

  // Null helpers stand for the process-wide ones (ProcessBusyIndicator, ProcessFileHelper).
  explicit TBE_Archive(TBE_BusyIndicator* busyIndicator = nullptr,
                       TBEFile_Helper* fileHelper = nullptr);
  ~TBE_Archive() override;

  // Opens the archive for reading and writing; a missing file is created as an empty archive
  // (made complete beside it and then linked into place, so no half-made archive is ever seen).
  // The header is read and checked first: a file shorter than the header, without the archive
  // signature, or of a newer format version throws TBENotAnArchiveErrorException; system
  // failures throw the file error of their errno with the name. A file of an older version
  // opens, for CheckAndRepair to convert.
  void Open(const std::string& fileName);

  // True when a record with exactly this key (after normalisation) exists. key is normalised in
  // place (spaces and the case of a to z); record receives the record at which the search in the
  // forward or backward trie ended, hit or not, and is left alone when the archive is empty.
  bool FindRecord(std::string& key, TMARecord& record, bool forward);

  // Stores record, or replaces the stored record with the same key. False, with nothing written,
  // when the record is not storable (NormalizeArchiveRecord). key is normalised in place; the
  // tries always use the record's own key. On success record is reloaded from the file.
  bool AddRecord(std::string& key, TMARecord& record);

  // Replaces the record that record's forward node leads to. False, with nothing written, when
  // the record is not storable or its forward node is no node of the table or a free one. The new texts always go into a fresh area
  // before the old one is freed, so an interruption leaves the old or the new record. On success
  // record is reloaded from the file.
  bool UpdateRecord(TMARecord& record);

  // Removes the stored record that record's forward node leads to, when its key matches
  // record's key; then clears record's nodes. False when no such record is stored.
  bool DeleteRecord(TMARecord& record);

  // Mode 1 checks only; mode 2 also converts an older version in place; any other mode keeps a
  // backup ("<name>35.tma" for "<name>.tma") before converting. A current-format file has its
  // tries rebuilt from its record areas (damage found there is asked about through the file
  // helper; when records would be dropped, a copy "<name>.damaged-XXXXXX" is kept first). An
  // older file in mode 1 throws TBEOldArchiveFormatErrorException and is left as it is.
  // Conversion writes the new archive into a temporary file in the archive's directory and
  // renames it over the old one. False when the rebuild or conversion failed; a failed
  // conversion leaves the old file unchanged.
  bool CheckAndRepair(int32_t mode);

  // Update protocol: the outermost BeginUpdate sets the update flag and commits it, the
  // outermost EndUpdate commits the changes and clears it. MarkUnclean sets the flag whatever
  // happens and, outside a check, closes the file.
  void BeginUpdate();
  void EndUpdate();
  void MarkUnclean();

  uint32_t UpdateDepth() const { return updateDepth_; }
  bool IsChecking() const { return checking_; }
  TBE_BusyIndicator& BusyIndicator() { return *busyIndicator_; }
  TBEFile_Helper& FileHelper() { return *fileHelper_; }

private:
  friend class archive_internal::ArchiveStore;

  bool RebuildTries();
  bool ConvertOldArchive(bool keepBackup);
  void KeepDamagedCopy();

  TBE_BusyIndicator* busyIndicator_;
  TBEFile_Helper* fileHelper_;
  std::atomic<uint32_t> updateDepth_{0};
  std::atomic<bool> checking_{false};
  std::shared_mutex threadLock_;
};
