// The compiled dictionary: a read-only dictionary file (system .sdes, technical .tdes) mapped into
// memory and read in place.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/model/Dictionary_EX.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledKeySampleIndex.h"
#include "dictionary/model/DictionaryRep_EX.h"
#include "platform/CriticalSection.h"
#include "platform/MappedFile.h"

class Dictionary50Compiled_AlmightyIdiomInterface;
class Dictionary50Compiled_GrammaticalFormInterface;
class Dictionary_EX_50CompiledMiscDictInfoIface;
class Dictionary_EX_50Compiled_LearningInterface;
class CannotBeginSentInterface_Lookup;
class CannotEndSentInterface_Lookup;
class CannotBeginAndEndSentInterface_Lookup;
class CanUseUpPeriodInterface_Lookup;
class SingleWordsWithPeriodsInterface_Lookup;
class LowerCaseWordsInterface_Lookup;

// Builds a compiled dictionary over a descriptor opened read-only and returns the only handle.
// The dictionary owns the descriptor from the call on and closes it when it is destroyed, and on
// every failure too. Throws CorruptDictionary (code 0, no name) when the header cannot be read,
// its magic or stamp differs, an array offset the header must give is 0, or an array it gives
// lies outside the file; std::bad_alloc ("bad allocation") when the file cannot be mapped. A
// failure leaves no descriptor and no mapping behind.
Dictionary_EX OpenCompiledDictionary(int descriptor);

// The opener the engine uses once it has resolved and opened a dictionary path: the dictionary
// of OpenCompiledDictionary, whose exceptions pass unchanged.
Dictionary_EX OpenCompiledDictionaryFile(int descriptor);

// Throws NotSupportedOnReadOnlyDictionary<Dictionary_EX> holding a handle to the dictionary;
// operation names what was refused. Every write to a compiled dictionary or its entries ends here.
[[noreturn]] void ThrowNotSupportedOnReadOnlyDictionary(DictionaryRep_<Entry_EX>* dictionary,
                                                        const std::string& operation);

// Keys are matched with the letters A-Z folded to a-z and every other byte as it is (the order
// the file is sorted by). Lookup answers every entry whose key equals the word, in key order, and
// tells the callback when it found something or when a key begins with the word. A one-entry
// cache remembers where the last search ended: a word that extends the previous one (of four
// characters or more) is found by a short scan forward from there instead of a binary search.
// Each thread keeps its own cache (for the few dictionaries it looked up last), since the run of
// ever longer lookups that it serves comes from one caller on one thread.
// A text given to Lookup or LookupByPrefix ends at its first NUL byte; its length is not limited.
//
// Every write (SetDictionaryNumber, SetCategoryMask, AddEntry, RemoveEntry, and every write to an
// entry) throws NotSupportedOnReadOnlyDictionary<Dictionary_EX> and changes nothing.
//
// Entries, iterators and the entries' fine parts of speech and paraphrases hold a counted handle
// of the dictionary, so the mapped file stays readable as long as any of them is kept. Capability
// objects are owned by the dictionary and must not be used after its last handle is gone.
//
// Threads: lookups may run on several threads at once and share no writable state: the search
// cache is the thread's own. The interface lock guards the making of capability objects.
// Everything else reads the mapped file, which never changes, without locks. A damaged record met
// while answering throws CorruptDictionary.
class DictionaryRep_EX_50Compiled : public DictionaryRep_EX {
 public:
  // See OpenCompiledDictionary.
  explicit DictionaryRep_EX_50Compiled(int descriptor);
  ~DictionaryRep_EX_50Compiled() override;

  DictionaryRep_EX_50Compiled(const DictionaryRep_EX_50Compiled&) = delete;
  DictionaryRep_EX_50Compiled& operator=(const DictionaryRep_EX_50Compiled&) = delete;

  uint16_t GetDictionaryNumber() override;
  void SetDictionaryNumber(uint16_t number) override;
  CategoryMask GetCategoryMask() override;
  void SetCategoryMask(const CategoryMask& mask) override;
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override;
  // In key order, each entry made as the iterator reaches it; an empty prefix gives every entry.
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsEditable() override;
  // In the file's entry order.
  BidirectionalIterator<Entry_EX> BeginEntries() override;
  BidirectionalIterator<Entry_EX> EndEntries() override;
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void RemoveEntry(Entry_EX entry) override;
  // The dialect whose renderings the entries read; 0 at first. Any thread may set it.
  void SetUserValue(uint32_t value) override;
  uint32_t GetUserValue() override;

  const CompiledDictionaryImage& Image() const { return image_; }

  // A new entry for the entry record at offset.
  Entry_EX MakeEntry(uint32_t record);

  // A number that no other compiled dictionary of the process has had.
  uint64_t Serial() const { return serial_; }

 private:
  // The first key position not smaller than the word over its length (the key count when there
  // is none), through the one-entry cache.
  uint32_t SearchPosition(std::string_view word);
  // The sample of the keys; null for the first kSearchesBeforeSamples searches.
  const CompiledKeySampleIndex* KeySamples();
  static constexpr uint32_t kSearchesBeforeSamples = 256;

  // The file-backed learning capability, made without a weights file on the first request.
  DictionaryInterface_* LearningInterface();
  // GetInterface's work under the interface lock: the object of the name, made if need be.
  DictionaryInterface_* MakeInterface(const std::string& name);

  // Every lookup reads these; they start a cache line of their own, away from the use count
  // that entries made on other threads keep changing.
  alignas(64) platform::MappedFile file_;
  CompiledDictionaryImage image_;

  // Names this dictionary in the threads' search caches; never given to another dictionary, so
  // a slot left by a destroyed one is never taken for a new one at the same address.
  const uint64_t serial_;

  // Made once kSearchesBeforeSamples searches went without it (so that opening stays a matter of
  // the header, and a short run reads no sample of every key).
  std::once_flag keySamplesMade_;
  std::unique_ptr<CompiledKeySampleIndex> keySamples_;
  std::atomic<bool> keySamplesReady_{false};
  std::atomic<uint32_t> searchesBeforeSamples_{0};

  // Capability objects, made on their first request under the interface lock.
  std::unique_ptr<Dictionary_EX_50Compiled_LearningInterface> learning_;
  std::unique_ptr<Dictionary_EX_50CompiledMiscDictInfoIface> dictionaryInfo_;
  std::unique_ptr<Dictionary50Compiled_AlmightyIdiomInterface> almightyIdioms_;
  std::unique_ptr<Dictionary50Compiled_GrammaticalFormInterface> grammaticalForms_;
  std::unique_ptr<LowerCaseWordsInterface_Lookup> lowerCaseWords_;
  std::unique_ptr<CannotBeginSentInterface_Lookup> cannotBeginSent_;
  std::unique_ptr<CannotEndSentInterface_Lookup> cannotEndSent_;
  std::unique_ptr<CannotBeginAndEndSentInterface_Lookup> cannotBeginAndEndSent_;
  std::unique_ptr<CanUseUpPeriodInterface_Lookup> canUseUpPeriod_;
  std::unique_ptr<SingleWordsWithPeriodsInterface_Lookup> singleWordsWithPeriods_;
  platform::CriticalSection interfaceLock_;
  // The objects made so far, by the place of their name in the list of names: rebuilding an
  // entry asks for the learning capability once per translation, on every thread, so a request
  // for an object that exists takes no lock.
  std::array<std::atomic<DictionaryInterface_*>, 10> published_{};

  std::atomic<uint32_t> userValue_{0};
};
