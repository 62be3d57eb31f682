// Export of 10,000 entries to the exchange text, and import of that text into a new user
// dictionary.
#include <benchmark/benchmark.h>

#include "browsing/EntryFieldReaders.h"
#include "browsing/editing/RecordFromUDEntry.h"
#include "platform/CodePage.h"
#include "support/ExchangeFakes.h"
#include "support/TempDirectory.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/com/UDFileEJROT.h"
#include "userdict/exchange/DictionaryEntriesExporter.h"
#include "userdict/exchange/DictionaryEntriesImporter.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// Sizes the result list and both items-processed figures, so the reported rate counts entries and
// stays right when this number changes.
constexpr int kEntries = 10000;

class PlainExporter final : public DictionaryEntriesExporter {
public:
  using DictionaryEntriesExporter::DictionaryEntriesExporter;
};

// Import hands its entries to StoreEntry, which turns each into a record and adds it to the file.
// The file pointer is borrowed: no reference is taken here, so the caller must keep the file alive
// as long as the importer.
class FileImporter final : public DictionaryEntriesImporter {
public:
  FileImporter(IDispatch* browsing, IUDFile* file) : DictionaryEntriesImporter(browsing), file_(file) {}
  void StoreEntry(IDispatch* entry) override {
    const ComPtr<IUDEntryGroup> group(
        MakeComObject<COM_UDEntryGroup_EJ>(RecordFromUDEntry(entry, nullptr)).Get());
    // Only S_OK lets an entry through; any other answer, S_FALSE included, drops it without an
    // error.
    if (group->Validate(nullptr, entry) == S_OK) file_->AddEntry(group.Get(), nullptr);
  }

private:
  IUDFile* file_;
};

// Spells the number with letters, 0 as a up to 9 as j, so 407 gives "weah". Each index gets its
// own word, and none contains a digit.
std::u16string Word(int i) {
  std::u16string word = u"w";
  for (const char digit : std::to_string(i)) word += static_cast<char16_t>(u'a' + (digit - '0'));
  return word;
}

// Nouns with both forms, a gender, one atom and a learning count.
std::vector<ComPtr<IDispatch>> MakeResults(FakeExchangeBrowsing& browsing) {
  using E = IDictionaryLookupResultEntry_UDEntry;
  std::vector<ComPtr<IDispatch>> results;
  for (int i = 0; i < kEntries; ++i) {
    ComPtr<IDispatch> entry;
    browsing.NewEntry(entry.Receive());
    ComPtr<E> editable;
    QueryInterfaceInto(entry.Get(), IID_IDictionaryLookupResultEntry_UDEntry, editable);
    SetUDEntryText(editable.Get(), &E::put_SourcePartOfSpeech, u"Noun");
    SetUDEntryText(editable.Get(), &E::put_TranslationPartOfSpeech, u"Noun");
    // For entry 12 the source forms are "wbc" and "wbcs", and the translation is "twbc".
    SetUDEntryText(editable.Get(), &E::put_SourceInflection, u"Singular", Word(i));
    SetUDEntryText(editable.Get(), &E::put_SourceInflection, u"Plural", Word(i) + u"s");
    SetUDEntryText(editable.Get(), &E::put_TranslationInflection, u"Singular", u"t" + Word(i));
    SetUDEntryText(editable.Get(), &E::put_TranslationGender, u"Feminine");
    SetUDEntrySemanticSlot(editable.Get(), u"1", {u"vehicle"});
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    QueryInterfaceInto(entry.Get(), IID_IDictionaryLookupResultEntry_LearningData, learning);
    learning->put_LearningCount(ScopedBstr(u"Singular").Get(), 0.25f);
    results.emplace_back(static_cast<IDictionaryLookupResultEntry*>(new FakeLookupResultView(entry.Get())));
    results.back()->Release();  // the view started with one reference of its own
  }
  return results;
}

std::u16string ExportAll(const std::vector<ComPtr<IDispatch>>& results) {
  const ComPtr<IDispatch> schema(
      static_cast<IDictionaryBrowsingSchema*>(MakeComObject<DictionaryBrowsingSchema>().Get()));
  // Borrowed pointers: the caller's results hold the references until WriteDocument has returned.
  std::vector<IUnknown*> pointers;
  for (const auto& result : results) pointers.push_back(result.Get());
  PlainExporter exporter(schema.Get());
  return exporter.WriteDocument(pointers);
}

void BM_Export10000Entries(benchmark::State& state) {
  const ComPtr<FakeExchangeBrowsing> browsing = ComPtr<FakeExchangeBrowsing>::Adopt(new FakeExchangeBrowsing);
  const std::vector<ComPtr<IDispatch>> results = MakeResults(*browsing.Get());
  // The entries are built once, outside the loop, but the schema, the pointer list and the
  // exporter are made anew in each iteration and count towards the time.
  for (auto _ : state) benchmark::DoNotOptimize(ExportAll(results));
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Export10000Entries)->Unit(benchmark::kMillisecond);

void BM_Import10000EntriesIntoANewFile(benchmark::State& state) {
  const ComPtr<FakeExchangeBrowsing> browsing = ComPtr<FakeExchangeBrowsing>::Adopt(new FakeExchangeBrowsing);
  // The text is made once before timing, and the exported entries are released at the end of this
  // statement.
  const std::u16string text = ExportAll(MakeResults(*browsing.Get()));
  const TempDirectory directory;
  // Numbers the files Import0, Import1 and so on, so no iteration imports into a file that an
  // earlier one has filled.
  int round = 0;
  for (auto _ : state) {
    // Opening the file is kept out of the time. The importer and the file are released at the end
    // of the loop body, after timing has resumed, so that work is counted.
    state.PauseTiming();
    const ComPtr<IUDFile> file = OpenUserDictionaryFile(
        Utf8ToUtf16(directory.File("Import" + std::to_string(round++) + ".qbues")), 0);
    state.ResumeTiming();
    FileImporter importer(browsing->AsDispatch(), file.Get());
    importer.Import(text);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Import10000EntriesIntoANewFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
