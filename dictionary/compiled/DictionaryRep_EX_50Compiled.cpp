// The compiled dictionary: opening and mapping its file, lookups through the one-entry cache,
// enumeration and the capability objects.
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"

#include <unistd.h>

#include <array>
#include <iterator>
#include <tuple>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/files/FileException.h"
#include "core/handles/SingleEltForwardIteratorRep_.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryIterators.h"
#include "dictionary/compiled/CompiledKeyOrder.h"
#include "dictionary/compiled/Dictionary50Compiled_AlmightyIdiomInterface.h"
#include "dictionary/compiled/Dictionary50Compiled_GrammaticalFormInterface.h"
#include "dictionary/compiled/Dictionary_EX_50CompiledMiscDictInfoIface.h"
#include "dictionary/compiled/Dictionary_EX_50Compiled_LearningInterface.h"
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/lookups/WordListLookups.h"

namespace fmt = CompiledDictionaryFormat;

namespace {

// A cached key shorter than this never starts a forward scan: short words begin too many keys
// for a scan to beat the binary search.
constexpr std::size_t kMinIncrementalKeyLength = 4;

// The threads' one-entry search caches: a slot per dictionary, for the few dictionaries the
// thread looked up last (a rewriting stack alternates between its members), the oldest slot
// given up for a new dictionary. Only the owning thread reads or writes them.
struct SearchCacheSlot {
  uint64_t dictionary = 0;  // serial; 0 for a free slot
  std::string key;          // the last key searched; empty at first
  uint32_t position = 0;    // where that search ended
};

constexpr std::size_t kSearchCacheSlots = 4;

struct ThreadSearchCache {
  std::array<SearchCacheSlot, kSearchCacheSlots> slots;
  std::size_t oldest = 0;

  SearchCacheSlot& For(uint64_t dictionary) {
    for (SearchCacheSlot& slot : slots) {
      if (slot.dictionary == dictionary) return slot;
    }
    SearchCacheSlot& slot = slots[oldest];
    oldest = (oldest + 1) % kSearchCacheSlots;
    slot.dictionary = dictionary;
    slot.key.clear();
    slot.position = 0;
    return slot;
  }
};

thread_local ThreadSearchCache threadSearchCache;

std::atomic<uint64_t> nextDictionarySerial{1};

// What callers of the opener expect when the file cannot be mapped.
class MappingFailed : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};

// Closes a descriptor unless it was handed on.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int descriptor) : descriptor_(descriptor) {}
  ~DescriptorGuard() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;
  int Release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// Reads the header through the descriptor, refuses a file whose magic differs before anything
// is mapped, then maps the whole file. The descriptor is closed on every failure.
platform::MappedFile MapCompiledDictionaryFile(int descriptor) {
  DescriptorGuard guard(descriptor);
  if (::lseek(descriptor, 0, SEEK_SET) != 0) {
    throw CorruptDictionary("the file cannot be read from its start (" +
                            std::string(std::strerror(errno)) + ")");
  }
  uint8_t header[fmt::kHeaderSize];
  std::size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = ::read(descriptor, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof header) {
    throw CorruptDictionary("the file is " + std::to_string(got) + " bytes, shorter than its " +
                            std::to_string(fmt::kHeaderSize) + "-byte header");
  }
  if (std::memcmp(header, fmt::MagicBytes().data(), fmt::kMagicSize) != 0) {
    throw CorruptDictionary("the file does not begin with the compiled dictionary format magic");
  }
  platform::MappedFile file;
  try {
    file = platform::MappedFile::MapDescriptor(descriptor);
  } catch (const std::system_error&) {
    throw MappingFailed();
  }
  guard.Release();  // the mapping owns it now
  // Offsets and counts are 32-bit words; a bigger file cannot be a compiled dictionary.
  if (file.Size() > UINT32_MAX) {
    throw CorruptDictionary("the file is " + std::to_string(file.Size()) +
                            " bytes, more than a compiled dictionary can address");
  }
  return file;
}

}  // namespace

Dictionary_EX OpenCompiledDictionary(int descriptor) {
  return Dictionary_EX(new DictionaryRep_EX_50Compiled(descriptor));
}

Dictionary_EX OpenCompiledDictionaryFile(int descriptor) {
  return OpenCompiledDictionary(descriptor);
}

void ThrowNotSupportedOnReadOnlyDictionary(DictionaryRep_<Entry_EX>* dictionary,
                                           const std::string& operation) {
  throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(Dictionary_EX(dictionary), operation);
}

// The image checks the stamp, the offsets and the arrays of the mapped bytes; if it throws, the
// mapping made before it is released with it.
DictionaryRep_EX_50Compiled::DictionaryRep_EX_50Compiled(int descriptor)
    : file_(MapCompiledDictionaryFile(descriptor)),
      image_(file_.Bytes()),
      serial_(nextDictionarySerial.fetch_add(1, std::memory_order_relaxed)) {}

DictionaryRep_EX_50Compiled::~DictionaryRep_EX_50Compiled() = default;

uint16_t DictionaryRep_EX_50Compiled::GetDictionaryNumber() { return image_.DictionaryNumber(); }

void DictionaryRep_EX_50Compiled::SetDictionaryNumber(uint16_t) {
  ThrowNotSupportedOnReadOnlyDictionary(this, "SetDictionaryNumber");
}

CategoryMask DictionaryRep_EX_50Compiled::GetCategoryMask() {
  CategoryMask mask;
  for (std::size_t k = 0; k < 3; ++k) mask.words[k] = image_.CategoryMask()[k];
  return mask;
}

void DictionaryRep_EX_50Compiled::SetCategoryMask(const CategoryMask&) {
  ThrowNotSupportedOnReadOnlyDictionary(this, "SetCategoryMask");
}

bool DictionaryRep_EX_50Compiled::IsEditable() { return false; }

void DictionaryRep_EX_50Compiled::SetUserValue(uint32_t value) {
  userValue_.store(value, std::memory_order_relaxed);
}

uint32_t DictionaryRep_EX_50Compiled::GetUserValue() {
  return userValue_.load(std::memory_order_relaxed);
}

Entry_EX DictionaryRep_EX_50Compiled::MakeEntry(uint32_t record) {
  return Entry_EX(new EntryRep_EX_50Compiled(this, record));
}

const CompiledKeySampleIndex* DictionaryRep_EX_50Compiled::KeySamples() {
  if (keySamplesReady_.load(std::memory_order_acquire)) return keySamples_.get();
  // The first searches go through the file: a process that translates one sentence would pay
  // more for reading a sample of every key than its few searches cost.
  if (searchesBeforeSamples_.fetch_add(1, std::memory_order_relaxed) < kSearchesBeforeSamples) {
    return nullptr;
  }
  std::call_once(keySamplesMade_, [this] {
    keySamples_ = std::make_unique<CompiledKeySampleIndex>(image_);
    keySamplesReady_.store(true, std::memory_order_release);
  });
  return keySamples_.get();
}

uint32_t DictionaryRep_EX_50Compiled::SearchPosition(std::string_view word) {
  const uint32_t end = image_.KeyCount();
  SearchCacheSlot& cache = threadSearchCache.For(serial_);
  uint32_t position;
  // A word that extends the last one lies at or after where that search ended: every key before
  // that place is smaller than the last word over its length, and so than this one.
  if (cache.key.size() >= kMinIncrementalKeyLength && CompareCompiledKeys(cache.key, word) <= 0 &&
      CompiledKeyBeginsWith(word, cache.key)) {
    position = cache.position;
    while (position < end && image_.CompareKeyOver(position, word) < 0) ++position;
    // A scan that runs off the end leaves the cache as it was.
    if (position == end) return end;
  } else if (const CompiledKeySampleIndex* samples = KeySamples()) {
    position = samples->LowerBound(image_, word);
  } else {
    position = image_.KeyLowerBound(word);
  }
  cache.key.assign(word);
  cache.position = position;
  return position;
}

ForwardIterator<Entry_EX> DictionaryRep_EX_50Compiled::Lookup(const char* text, uint32_t length,
                                                              MaybeAnyLongerCallback* callback) {
  if (text == nullptr && length != 0) {
    throw std::invalid_argument("dictionary lookup of a null text");
  }
  std::string_view word(text == nullptr ? "" : text, length);
  word = word.substr(0, word.find('\0'));  // the text is a C string within its length

  uint32_t position = SearchPosition(word);
  const uint32_t end = image_.KeyCount();
  if (position == end) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);

  uint32_t matched = position;
  while (matched < end && image_.KeyEquals(matched, word)) ++matched;
  if (matched == position) {
    // Nothing equals the word, but a longer key may begin with it.
    if (callback != nullptr && image_.KeyBeginsWith(position, word)) callback->MaybeAnyLonger();
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  if (callback != nullptr) callback->MaybeAnyLonger();
  if (matched - position == 1) {
    return ForwardIterator<Entry_EX>(
        new SingleEltForwardIteratorRep_<Entry_EX>(MakeEntry(image_.KeyEntryAt(position))));
  }
  std::vector<Entry_EX> found;
  found.reserve(matched - position);
  for (uint32_t p = position; p < matched; ++p) found.push_back(MakeEntry(image_.KeyEntryAt(p)));
  return ForwardIterator<Entry_EX>(
      new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(std::move(found)));
}

ForwardIterator<Entry_EX> DictionaryRep_EX_50Compiled::LookupByPrefix(const std::string& prefix) {
  const std::string_view word = std::string_view(prefix).substr(0, prefix.find('\0'));
  const uint32_t position = SearchPosition(word);
  if (position == image_.KeyCount()) {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  return ForwardIterator<Entry_EX>(new LookupByPrefixOnDemandIteratorRep_EX_50Compiled(
      Dictionary_EX(this), std::string(word), position));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50Compiled::BeginEntries() {
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_50Compiled(Dictionary_EX(this), 0));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50Compiled::EndEntries() {
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_50Compiled(Dictionary_EX(this), image_.EntryCount()));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50Compiled::FindEntry(Entry_EX entry) {
  const uint32_t count = image_.EntryCount();
  uint32_t position = 0;
  // A compiled entry equals only an entry of its own dictionary with the same record, so for one
  // of those comparing record offsets is the same test without making an entry per position.
  if (const auto* compiled = dynamic_cast<const EntryRep_EX_50Compiled*>(entry.GetRep())) {
    if (compiled->Owner() != this) position = count;
    while (position < count && image_.EntryOrderAt(position) != compiled->Record()) ++position;
  } else {
    for (BidirectionalIterator<Entry_EX> at = BeginEntries(); !at.AtEnd();
         at.Advance(), ++position) {
      if (entry.GetRep()->Equals(at.Current().GetRep())) break;
    }
  }
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_50Compiled(Dictionary_EX(this), position));
}

Entry_EX DictionaryRep_EX_50Compiled::AddEntry(const std::string&) {
  ThrowNotSupportedOnReadOnlyDictionary(this, "AddEntry");
}

void DictionaryRep_EX_50Compiled::RemoveEntry(Entry_EX) {
  ThrowNotSupportedOnReadOnlyDictionary(this, "RemoveEntry");
}

DictionaryInterface_* DictionaryRep_EX_50Compiled::LearningInterface() {
  if (!learning_) learning_ = std::make_unique<Dictionary_EX_50Compiled_LearningInterface>();
  return learning_.get();  // its DictionaryInterface_ base
}

DictionaryInterface_* DictionaryRep_EX_50Compiled::GetInterface(const std::string& name) {
  static const char* const kNames[] = {
      kDictionaryLearningInterfaceName,    kMiscelaneousDictionaryInfoInterfaceName,
      kAlmightyIdiomInterfaceName,         kGrammaticalFormWordsInterfaceName,
      kLowerCaseWordsInterfaceName,        kCannotBeginSentInterfaceName,
      kCannotEndSentInterfaceName,         kCannotBeginAndEndSentInterfaceName,
      kCanUseUpPeriodInterfaceName,        kSingleWordsWithPeriodsInterfaceName};
  static_assert(std::size(kNames) == std::tuple_size_v<decltype(published_)>);
  std::size_t slot = 0;
  while (slot < std::size(kNames) && name != kNames[slot]) ++slot;
  if (slot == std::size(kNames)) return nullptr;
  // An object once made stays until the dictionary dies.
  if (DictionaryInterface_* made = published_[slot].load(std::memory_order_acquire)) return made;
  platform::CriticalSectionHolder hold(interfaceLock_);
  DictionaryInterface_* made = MakeInterface(name);
  published_[slot].store(made, std::memory_order_release);
  return made;
}

DictionaryInterface_* DictionaryRep_EX_50Compiled::MakeInterface(const std::string& name) {
  if (name == kDictionaryLearningInterfaceName) return LearningInterface();
  if (name == kMiscelaneousDictionaryInfoInterfaceName) {
    if (!dictionaryInfo_) {
      dictionaryInfo_ = std::make_unique<Dictionary_EX_50CompiledMiscDictInfoIface>(
          image_.EntryCount(), static_cast<uint32_t>(image_.Size()));
    }
    return dictionaryInfo_.get();
  }
  if (name == kAlmightyIdiomInterfaceName) {
    if (!image_.HasAlmightyIdiomTable()) return nullptr;
    if (!almightyIdioms_) {
      almightyIdioms_ = std::make_unique<Dictionary50Compiled_AlmightyIdiomInterface>(image_);
    }
    return almightyIdioms_.get();
  }
  if (name == kGrammaticalFormWordsInterfaceName) {
    if (!grammaticalForms_) {
      grammaticalForms_ = std::make_unique<Dictionary50Compiled_GrammaticalFormInterface>(image_);
    }
    return grammaticalForms_.get();
  }
  const auto lookupOverThis = [this](auto& object) -> DictionaryInterface_* {
    using Object = typename std::remove_reference_t<decltype(object)>::element_type;
    if (!object) object = std::make_unique<Object>(this);
    return object.get();
  };
  if (name == kLowerCaseWordsInterfaceName) return lookupOverThis(lowerCaseWords_);
  if (name == kCannotBeginSentInterfaceName) return lookupOverThis(cannotBeginSent_);
  if (name == kCannotEndSentInterfaceName) return lookupOverThis(cannotEndSent_);
  if (name == kCannotBeginAndEndSentInterfaceName) return lookupOverThis(cannotBeginAndEndSent_);
  if (name == kCanUseUpPeriodInterfaceName) return lookupOverThis(canUseUpPeriod_);
  if (name == kSingleWordsWithPeriodsInterfaceName) return lookupOverThis(singleWordsWithPeriods_);
  return nullptr;
}
