// Fuzz target: any bytes as UTF-16 exchange text imported into a store that converts and
// validates each entry and keeps nothing. Whatever the text, the import ends with an HRESULT.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "browsing/editing/RecordFromUDEntry.h"
#include "support/ExchangeFakes.h"
#include "userdict/exchange/DictionaryEntriesImporter.h"

namespace {

class RecordingStore final : public DictionaryEntriesImporter {
public:
  using DictionaryEntriesImporter::DictionaryEntriesImporter;
  void StoreEntry(platform::IDispatch* entry) override {
    try {
      const UDEntryInOSS_EX record = RecordFromUDEntry(entry, nullptr);
      record.Validate(nullptr);
      ++stored;
    } catch (int32_t) {
      // A refused entry is one outcome among others.
    }
  }
  std::size_t stored = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  const platform::ComPtr<FakeExchangeBrowsing> browsing =
      platform::ComPtr<FakeExchangeBrowsing>::Adopt(new FakeExchangeBrowsing);
  RecordingStore store(browsing->AsDispatch());
  try {
    store.Import(text);
  } catch (int32_t) {
    // Refused text or a refused value: the import ends with that HRESULT.
  }
  return 0;
}
