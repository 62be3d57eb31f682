// Fuzz target: any bytes opened as a user-dictionary file. Opening either fails with a file or
// format error or gives a file whose entries can be walked, looked up, reopened and deleted; a
// deletion never harms a sound free list.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "UserDictionaryScratchFile.h"
#include "core/files/FileException.h"
#include "platform/HResult.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UDFile_EX_50.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "user_dictionary_fuzzer: %s\n", what);
  std::abort();
}

uint32_t GetU32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The free list is acyclic and names only free blocks inside the file.
bool FreeListSound(const char* path) {
  std::string bytes;
  if (std::FILE* in = std::fopen(path, "rb")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
    std::fclose(in);
  }
  if (bytes.size() < 8) return true;
  std::set<uint32_t> seen;
  for (uint32_t b = GetU32(bytes, 4); b != 0;) {
    const std::size_t at = std::size_t{b} * 64;
    if (at + 64 > bytes.size() || !seen.insert(b).second) return false;
    const uint32_t h = static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
                       (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16);
    if ((h & 7) != 2) return false;
    b = h >> 3;
  }
  return true;
}

// Opens the file and runs body on it; false when the file is refused as it may be.
template <class Body>
bool WithFile(const char* path, Body body) {
  try {
    UDFile_EX_50 file(path, 0);
    body(file);
    return true;
  } catch (const FileException&) {
  } catch (const MultiStreamFile::ShortReadError&) {
  } catch (const CorruptUDFile&) {
  } catch (const WrongFileVersion&) {
  } catch (const WrongLanguagePair&) {
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 15)) return 0;
  UserDictionaryScratchFile scratch;
  scratch.Fill(data, size);
  const bool listSound = FreeListSound(scratch.Path());

  UDEntryInOSS_EX victim;
  bool haveVictim = false;
  uint32_t count = 0;
  const bool opened = WithFile(scratch.Path(), [&](UDFile_EX_50& file) {
    count = file.EntryCount();
    uint32_t walked = 0;
    for (auto it = file.EntriesFrom(u""); !it.AtEnd(); it.Advance()) {
      const UDEntryInOSS_EX record = it.Current();
      ++walked;
      const std::u16string& headword = record.SourceInflection[record.Headword()];
      bool longer = false;
      file.LookupExact(headword, &longer);
      for (auto prefix = file.FindInflectionPrefix(headword, nullptr); !prefix.AtEnd();
           prefix.Advance()) {
        prefix.Current();
      }
      if (!haveVictim) {
        victim = record;
        haveVictim = true;
      }
    }
    Check(walked == count, "the walk and the entry count disagree");
  });
  if (!opened) return 0;

  // Rebuilt from the same bytes, the indexes are the same.
  WithFile(scratch.Path(), [&](UDFile_EX_50& file) {
    Check(file.EntryCount() == count, "reopening counts differently");
    if (!haveVictim) return;
    try {
      file.DeleteEntry(victim);
    } catch (const MultiStreamFile::NotEnoughSpaceException&) {
      return;
    }
    Check(file.EntryCount() == count - 1, "a deletion did not remove one entry");
  });
  if (listSound) Check(FreeListSound(scratch.Path()), "a deletion broke a sound free list");
  WithFile(scratch.Path(), [&](UDFile_EX_50& file) { file.EntriesFrom(u""); });
  return 0;
}
