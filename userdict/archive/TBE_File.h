// The file layer under a translation-memory archive: positioned reads and writes of one open
// file, its commit to disk, and the lock that keeps other processes out while it changes.
#pragma once

#include "core/files/FileRangeLock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>

// Every operation throws TBEFileNotOpenErrorException when no file is open; a failing system
// call is thrown as the file error its errno selects (ThrowFileError, without a file name).
// Reads and writes take their offset with them, so threads that read one archive at the same
// time never move a shared position.
class TBE_File : public virtual FileRangeLock {
public:
  // The three archive failures; they carry no data.
  class TBEFileNotOpenErrorException {
  public:
    const char* what() const noexcept { return "the translation-memory archive is not open"; }
  };
  // The file's structure is damaged; the file has been marked for CheckAndRepair.
  class TBEBadFileErrorException {
  public:
    const char* what() const noexcept {
      return "the translation-memory archive is damaged and needs CheckAndRepair";
    }
  };
  class TBEOldArchiveFormatErrorException {
  public:
    const char* what() const noexcept {
      return "the translation-memory archive has an older format and must be converted";
    }
  };

  TBE_File() = default;
  ~TBE_File() override;
  TBE_File(const TBE_File&) = delete;
  TBE_File& operator=(const TBE_File&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  const std::string& FileName() const { return fileName_; }

  // Reads exactly n bytes at offset; reading past the end fails (FileException, code 0).
  void Read(uint64_t offset, void* buffer, std::size_t n);
  // Writes exactly n bytes at offset, growing the file when needed.
  void Write(uint64_t offset, const void* buffer, std::size_t n);
  // Commits everything written so far to disk.
  void Flush();
  uint64_t Length();
  // When open: clears the lock's handle, closes the file. In every case forgets the name.
  void Close();

  // Crash tests only (tests/userdict/archive/ArchiveCrashTest.cpp): called after every write
  // that reached the file.
  void SetWriteObserverForTesting(std::function<void()> observer) {
    writeObserver_ = std::move(observer);
  }

protected:
  // Takes over an open read-write descriptor.
  void Attach(int descriptor, std::string fileName);
  int Descriptor() const { return descriptor_; }

private:
  void RequireOpen() const;

  int descriptor_ = -1;
  std::string fileName_;
  // Reads share it; Close takes it alone, so no read ever uses a descriptor number that a close
  // has given back to the system.
  std::shared_mutex descriptorGuard_;
  std::function<void()> writeObserver_;
};
