// Fuzz target: any bytes loaded as a preferences stream; pairs that load are saved and load
// again to the same pairs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "platform/storage/MemoryStream.h"
#include "server/preferences/PreferencesStream.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, and unlike assert it still works in builds
// that define NDEBUG.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "preferences_stream_fuzzer: %s\n", what);
  std::abort();
}

// Writing leaves the stream position after the last byte, so the seek back to 0 is what lets a
// load see the data; with size 0 the write is skipped and the stream stays empty.
platform::ComPtr<platform::IStream> StreamOver(const void* bytes, uint32_t size) {
  platform::ComPtr<platform::IStream> stream;
  Check(platform::CreateMemoryStream(stream.Receive()) == platform::S_OK, "no memory stream");
  uint32_t written = 0;
  if (size > 0) Check(stream->Write(bytes, size, &written) == platform::S_OK, "write failed");
  Check(stream->Seek(0, platform::STREAM_SEEK_SET, nullptr) == platform::S_OK, "seek failed");
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The cap of 1,048,576 bytes also keeps the cast of size to uint32_t below lossless.
  if (size > (1u << 20)) return 0;
  // A marker pair, so that a failed load that clears or partly fills its output shows up in the
  // comparison.
  const PreferencePairs untouched = {{u"untouched", u"1"}};
  PreferencePairs pairs = untouched;
  // The temporary stream lives until the end of this full statement, so the raw pointer from Get()
  // outlasts the load.
  const platform::HRESULT loaded =
      LoadPreferencePairs(StreamOver(data, static_cast<uint32_t>(size)).Get(), &pairs);
  if (platform::FAILED(loaded)) {
    Check(pairs == untouched, "a failed load changed the pairs");
    return 0;
  }
  platform::ComPtr<platform::IStream> saved;
  Check(platform::CreateMemoryStream(saved.Receive()) == platform::S_OK, "no memory stream");
  const platform::HRESULT result = SavePreferencePairs(saved.Get(), pairs);
  // Pairs whose code page 932 copy outgrows the limit are refused, never saved half-way.
  if (result == platform::STG_E_WRITEFAULT) return 0;
  Check(result == platform::S_OK, "loaded pairs do not save");
  Check(saved->Seek(0, platform::STREAM_SEEK_SET, nullptr) == platform::S_OK, "seek failed");
  PreferencePairs again;
  Check(LoadPreferencePairs(saved.Get(), &again) == platform::S_OK, "a saved stream does not load");
  // Pairs are compared, not bytes, so the saved stream may differ from the input.
  Check(again == pairs, "a saved stream loads to other pairs");
  return 0;
}
