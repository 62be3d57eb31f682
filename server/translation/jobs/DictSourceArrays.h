// Word source records as the ten parallel arrays of the client interfaces: the shared word
// entries, the source words and the target words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Variant.h"
#include "server/translation/jobs/DictSourceRecord.h"

struct SharedWordEntry {
  uint32_t dictID = 0;
  uint32_t dictWordLen = 0;

  friend bool operator==(const SharedWordEntry&, const SharedWordEntry&) = default;
};

// One source or target word: its range, its part of speech and the index of its shared entry.
struct WordSpan {
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t partOfSpeech = 0;
  uint32_t whichSharedWordEntry = 0;

  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

struct DictSourceLists {
  std::vector<SharedWordEntry> sharedEntries;
  std::vector<WordSpan> sourceWords;
  std::vector<WordSpan> targetWords;
};

// One entry per record (a record without an entry gives 0 and 0), one source word per source
// range and one target word per target range, each naming its record's index.
DictSourceLists DictSourceToArrays(const std::vector<DictSourceRecord>& records);

// One record per shared entry, in order, with the ranges of the words that name it in array
// order; its source and target part of speech are those of the last such word (0 without one).
// A word that names no entry is dropped.
std::vector<DictSourceRecord> DictSourceFromArrays(const DictSourceLists& lists);

// The ten arrays in the order of the client interfaces: sharedWordEntryArray_DictID,
// sharedWordEntryArray_DictWordLen, srcWordsArray_Start, srcWordsArray_Length,
// srcWordsArray_PartOfSpeech, srcWordsArray_WhichSharedWordEntry, trgWordsArray_Start,
// trgWordsArray_Length, trgWordsArray_PartOfSpeech, trgWordsArray_WhichSharedWordEntry.
inline constexpr std::size_t kDictSourceArrayCount = 10;
using DictSourceArrayOut = std::array<platform::VARIANT*, kDictSourceArrayCount>;
using DictSourceArrayIn = std::array<const platform::VARIANT*, kDictSourceArrayCount>;

// Each list becomes a new VT_UI4 array with lower bound 0 (possibly empty) in its VARIANT, whose
// old content is cleared. Throws E_OUTOFMEMORY when an array cannot be made, or the HRESULT of
// another failing array call.
void PackDictSourceArrays(const std::vector<DictSourceRecord>& records,
                          const DictSourceArrayOut& out);

// Replaces records with the records of the arrays. Each VARIANT must hold a one-dimensional
// array, whose elements are read as 32-bit words; the two entry arrays must agree in count, and
// so must the four arrays of each word list; otherwise E_INVALIDARG, with records unchanged.
void UnpackDictSourceArrays(std::vector<DictSourceRecord>& records, const DictSourceArrayIn& in);

// Ten VARIANTs cleared on every exit path, for the callers that pack or receive the arrays.
class DictSourceVariants {
public:
  DictSourceVariants() = default;
  DictSourceVariants(const DictSourceVariants&) = delete;
  DictSourceVariants& operator=(const DictSourceVariants&) = delete;
  ~DictSourceVariants() { Clear(); }

  DictSourceArrayOut Out();
  DictSourceArrayIn In() const;
  platform::VARIANT& operator[](std::size_t index) { return values_[index]; }
  void Clear();

private:
  std::array<platform::VARIANT, kDictSourceArrayCount> values_{};
};
