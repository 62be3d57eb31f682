// Fuzz target: any bytes opened as a translation-memory archive, checked and repaired, then
// searched, added to and deleted from. Refusals are fine; once a check has succeeded, the
// archive must work without finding damage.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/FileException.h"
#include "core/files/FileRangeLock.h"
#include "userdict/archive/ArchiveKey.h"
#include "userdict/archive/TBE_Archive.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "archive_fuzzer: %s\n", what);
  std::abort();
}

// A key made of input bytes, so that searches meet the stored keys now and then.
std::string KeyFrom(const uint8_t* data, size_t size, size_t start) {
  std::string key;
  for (size_t i = start; i < size && key.size() < 12; i += 7) {
    const char c = static_cast<char>(data[i]);
    if (c != '\0') key += c;
  }
  return key.empty() ? std::string("key") : key;
}

// Runs the operations; true when the archive was checked and repaired.
bool Exercise(const std::string& path, const uint8_t* data, size_t size) {
  TBE_Archive archive;
  archive.Open(path);
  // Older versions are converted, now and then with a backup.
  const int32_t mode = size % 5 == 0 ? 0 : 2;
  if (!archive.CheckAndRepair(mode)) return false;
  // A checked archive is sound: nothing below may report damage.
  try {
    for (size_t start = 0; start < 4; ++start) {
      TMARecord found;
      std::string key = KeyFrom(data, size, start);
      archive.FindRecord(key, found, start % 2 == 0);
      TMARecord record(KeyFrom(data, size, start + 1), "text", "", "");
      TMARecord tidy = record;
      const bool storable = NormalizeArchiveRecord(tidy);
      std::string addKey = record.Text(0);
      Check(archive.AddRecord(addKey, record) == storable, "a record is judged differently");
      if (!storable) continue;
      std::string again = record.Text(0);
      Check(archive.FindRecord(again, found, start % 2 != 0), "an added record is not found");
      if (start % 2 == 0) Check(archive.DeleteRecord(found), "a found record is not deleted");
    }
  } catch (const TBE_File::TBEBadFileErrorException&) {
    Check(false, "a checked archive reports damage");
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  char pattern[] = "/tmp/archive-fuzz-XXXXXX";
  const char* directory = ::mkdtemp(pattern);
  if (directory == nullptr) return 0;
  const std::string path = std::string(directory) + "/memory.tma";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    Exercise(path, data, size);
  } catch (const FileException&) {
  } catch (const TBE_File::TBEBadFileErrorException&) {
  } catch (const TBE_File::TBEOldArchiveFormatErrorException&) {
  } catch (const TBE_File::TBEFileNotOpenErrorException&) {
  } catch (const LockAttemptFailed&) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  return 0;
}
