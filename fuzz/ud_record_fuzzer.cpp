// Fuzz target: any bytes as one user-dictionary record stream. A stream that reads writes back
// to bytes that read as the same record and write back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "UserDictionaryScratchFile.h"
#include "core/files/FileException.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UDEntryInOSS_EX.h"

namespace {

// Aborting is what makes the fuzzer keep the input as a failing one; a plain return would count as
// a pass.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "ud_record_fuzzer: %s\n", what);
  std::abort();
}

// Write names no stream, so it must directly follow CreateStream; the caller passes the returned
// id to SelectStream before reading.
uint32_t StoreStream(MultiStreamFile& file, const void* data, size_t size) {
  const uint32_t id = file.CreateStream();
  file.Write(data, static_cast<uint32_t>(size), nullptr);
  file.Flush();
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  UserDictionaryScratchFile scratch;
  scratch.Remove();
  MultiStreamFile file(0x2FAD1820, scratch.Path(), 1);
  file.Flush();
  const uint32_t id = StoreStream(file, data, size);
  file.SelectStream(id);
  UDEntryInOSS_EX record;
  // Only these two exceptions count as a refusal of bad bytes. Anything else that Read throws
  // leaves the function and ends the run as a failure.
  try {
    record.Read(file);
  } catch (const UDEntryBadFormatException&) {
    return 0;
  } catch (const CorruptUDFile&) {
    return 0;
  }
  record.Validate(nullptr);
  const std::string written = record.Encode();
  const uint32_t again = StoreStream(file, written.data(), written.size());
  file.SelectStream(again);
  UDEntryInOSS_EX back;
  // Outside the try block on purpose: bytes that Encode produced must be readable, so an exception
  // here is a failure too.
  back.Read(file);
  Check(back.Encode() == written, "a written record reads back differently");
  UDEntryInOSS_EX tidied = back;
  tidied.Normalize();
  tidied.Validate(nullptr);
  return 0;
}
