// Word source records and the ten parallel arrays of the client interfaces.
#include "server/translation/jobs/DictSourceArrays.h"

#include <optional>

#include "platform/HResult.h"
#include "server/translation/jobs/SafeArrayView.h"

using namespace platform;

// Converts word source records to flat lists and ten parallel VARIANT arrays, and back again.
// Packing turns the records into lists, the lists into columns and each column into one array;
// unpacking reads the arrays in groups of two, four and four and rebuilds the records from the
// lists. What ties a word to its record throughout is an index into the shared entries, so their
// order must not change on the way. DictSourceVariants holds the ten VARIANTs and lends out their
// addresses for both directions.
DictSourceLists DictSourceToArrays(const std::vector<DictSourceRecord>& records) {
  DictSourceLists lists;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const DictSourceRecord& record = records[k];
    const auto which = static_cast<uint32_t>(k);
    // A record without info still pushes an entry, since skipping it would shift the index of each
    // later record. The zeros are written out because GetDictID would answer kUnknownDictID here.
    lists.sharedEntries.push_back(record.HasInfo()
                                      ? SharedWordEntry{record.GetDictID(), record.GetDictWordLen()}
                                      : SharedWordEntry{0, 0});
    // For example, record 1 with part of speech 5 and the ranges {0, 3} and {8, 2} gives the words
    // {0, 3, 5, 1} and {8, 2, 5, 1}.
    for (const TextRange& range : record.sourceRanges) {
      lists.sourceWords.push_back({range.start, range.length, record.GetSrcPOS(), which});
    }
    for (const TextRange& range : record.targetRanges) {
      lists.targetWords.push_back({range.start, range.length, record.GetTrgPOS(), which});
    }
  }
  return lists;
}

std::vector<DictSourceRecord> DictSourceFromArrays(const DictSourceLists& lists) {
  const std::size_t count = lists.sharedEntries.size();
  std::vector<std::vector<TextRange>> sources(count);
  std::vector<std::vector<TextRange>> targets(count);
  std::vector<uint32_t> sourcePOS(count, 0);
  std::vector<uint32_t> targetPOS(count, 0);
  for (const WordSpan& word : lists.sourceWords) {
    // The index may come straight from a client's array, and without this test it could write past
    // the vectors. With two entries, index 1 is kept and index 2 is dropped.
    if (word.whichSharedWordEntry >= count) continue;
    sources[word.whichSharedWordEntry].push_back({word.start, word.length});
    sourcePOS[word.whichSharedWordEntry] = word.partOfSpeech;
  }
  for (const WordSpan& word : lists.targetWords) {
    if (word.whichSharedWordEntry >= count) continue;
    targets[word.whichSharedWordEntry].push_back({word.start, word.length});
    targetPOS[word.whichSharedWordEntry] = word.partOfSpeech;
  }

  std::vector<DictSourceRecord> records;
  records.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const SharedWordEntry& entry = lists.sharedEntries[k];
    // Each record gets an entry here, even one of zeros. A record packed without info therefore
    // comes back with HasInfo true and dictionary ID 0.
    records.emplace_back(std::move(sources[k]), std::move(targets[k]),
                         WordEntryInfo{entry.dictID, entry.dictWordLen, sourcePOS[k], targetPOS[k]});
  }
  return records;
}

void PackDictSourceArrays(const std::vector<DictSourceRecord>& records,
                          const DictSourceArrayOut& out) {
  const DictSourceLists lists = DictSourceToArrays(records);
  std::array<std::vector<uint32_t>, kDictSourceArrayCount> columns;
  for (const SharedWordEntry& entry : lists.sharedEntries) {
    columns[0].push_back(entry.dictID);
    columns[1].push_back(entry.dictWordLen);
  }
  // first is the column of the start values, and the other three fields follow it: 2 fills columns
  // 2 to 5, and 6 fills columns 6 to 9.
  const auto words = [&columns](const std::vector<WordSpan>& spans, std::size_t first) {
    for (const WordSpan& word : spans) {
      columns[first].push_back(word.start);
      columns[first + 1].push_back(word.length);
      columns[first + 2].push_back(word.partOfSpeech);
      columns[first + 3].push_back(word.whichSharedWordEntry);
    }
  };
  words(lists.sourceWords, 2);
  words(lists.targetWords, 6);
  // The arrays are replaced one after another, so a throw part of the way leaves the earlier
  // VARIANTs with their new content.
  for (std::size_t i = 0; i < kDictSourceArrayCount; ++i) BuildSafeArrayOfUI4(columns[i], out[i]);
}

namespace {

// The words of the arrays in[first] .. in[first + count - 1], which must agree in count.
std::vector<std::vector<uint32_t>> ReadColumns(const DictSourceArrayIn& in, std::size_t first,
                                               std::size_t count) {
  std::vector<std::vector<uint32_t>> columns;
  for (std::size_t i = first; i < first + count; ++i) {
    if (in[i] == nullptr) throw E_INVALIDARG;
    const SafeArrayView view(*in[i]);
    columns.push_back(view.ReadWords());
    // The first column is compared with itself and passes; each later one must match its length.
    if (columns.back().size() != columns.front().size()) throw E_INVALIDARG;
  }
  return columns;
}

// Only the first column's size bounds the loop, so the four columns must be equally long, as
// ReadColumns ensures.
std::vector<WordSpan> WordsOf(const std::vector<std::vector<uint32_t>>& columns) {
  std::vector<WordSpan> words;
  for (std::size_t i = 0; i < columns[0].size(); ++i) {
    words.push_back({columns[0][i], columns[1][i], columns[2][i], columns[3][i]});
  }
  return words;
}

}  // namespace

void UnpackDictSourceArrays(std::vector<DictSourceRecord>& records, const DictSourceArrayIn& in) {
  // All ten arrays are read and checked before records is assigned at the end, which is why a
  // throw leaves it untouched. Counts need to agree within a group only: two entries may go with
  // five source words and no target words.
  const auto shared = ReadColumns(in, 0, 2);
  const auto source = ReadColumns(in, 2, 4);
  const auto target = ReadColumns(in, 6, 4);
  DictSourceLists lists;
  for (std::size_t i = 0; i < shared[0].size(); ++i) {
    lists.sharedEntries.push_back({shared[0][i], shared[1][i]});
  }
  lists.sourceWords = WordsOf(source);
  lists.targetWords = WordsOf(target);
  records = DictSourceFromArrays(lists);
}

// The pointers lead into values_, so they must not be used after this object is gone.
DictSourceArrayOut DictSourceVariants::Out() {
  DictSourceArrayOut out;
  for (std::size_t i = 0; i < kDictSourceArrayCount; ++i) out[i] = &values_[i];
  return out;
}

DictSourceArrayIn DictSourceVariants::In() const {
  DictSourceArrayIn in;
  for (std::size_t i = 0; i < kDictSourceArrayCount; ++i) in[i] = &values_[i];
  return in;
}

void DictSourceVariants::Clear() {
  // VariantClear leaves the VARIANT empty, so the destructor can clear again after an explicit
  // call.
  for (VARIANT& value : values_) VariantClear(&value);
}
