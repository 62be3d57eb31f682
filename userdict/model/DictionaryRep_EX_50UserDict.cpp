// The user dictionary: lookups with the no-longer-forms memory, walks and capabilities.
#include "userdict/model/DictionaryRep_EX_50UserDict.h"

#include <cstring>

#include "core/model/CapabilityNames.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/lookups/WordListLookupFactory.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "userdict/com/UDFile.h"
#include "userdict/model/UDStatisticsInterface.h"
#include "userdict/model/UserDictionaryCapabilities.h"
#include "userdict/model/UserDictionaryIterators.h"

using namespace platform;

namespace {

ForwardIterator<Entry_EX> NoEntries() {
  return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
}

// The file's calls return different iterator interfaces; the lookups need this common one and
// throw if it is not answered.
ComPtr<IUDEntryIterator> AsEntryIterator(IUnknown* object) {
  ComPtr<IUDEntryIterator> iterator;
  ThrowIfFailed(QueryInterfaceInto(object, IID_IUDEntryIterator, iterator));
  return iterator;
}

bool AtEndOf(IUDEntryIterator* iterator) {
  int32_t atEnd = 0;
  ThrowIfFailed(iterator->AtEnd(&atEnd));
  return atEnd != 0;
}

}  // namespace

// Tries Windows-1252 first and the system's ANSI code page second. If both conversions fail, the
// result is the empty string, not an error.
std::u16string WidenUserDictionaryWord(const std::string& word) {
  if (auto wide = MultiByteToWide(CP_WINDOWS_1252, word)) return *wide;
  return MultiByteToWide(CP_ACP, word).value_or(std::u16string());
}

Dictionary_EX NewUserDictionary_EX_50(IUnknown* file, bool editable) {
  return Dictionary_EX(new DictionaryRep_EX_50UserDict(file, editable));
}

DictionaryRep_EX_50UserDict::DictionaryRep_EX_50UserDict(IUnknown* file, bool editable)
    : editable_(editable), file_(file) {
  // Finds the concrete class behind the COM pointer. For a file object of another class the cast
  // gives null, and FileChanges then returns 0.
  fileObject_ = dynamic_cast<UDFile*>(file_.file.Get());
}

// Releases the capability objects in a fixed order while file_ is still alive, since members are
// destroyed after this body. The statistics object needs that, because its release commits the
// file.
DictionaryRep_EX_50UserDict::~DictionaryRep_EX_50UserDict() {
  browsing_.reset();
  misc_.reset();
  lowerCaseWords_.reset();
  canUseUpPeriod_.reset();
  singleWordsWithPeriods_.reset();
  statistics_.reset();  // commits the file
  inOrder_.reset();
}

// Takes the same lock as GetInterface. Switching off destroys the statistics object, so a pointer
// obtained earlier from GetInterface must no longer be used; switching on twice keeps the existing
// object. A dictionary with another kind of rep makes the cast throw std::bad_cast.
void DictionaryRep_EX_50UserDict::EnableStatistics(const Dictionary_EX& dictionary, bool on) {
  auto& rep = dynamic_cast<DictionaryRep_EX_50UserDict&>(*dictionary.GetRep());
  CriticalSectionHolder hold(rep.capabilityLock_);
  if (!on) {
    rep.statistics_.reset();
  } else if (rep.statistics_ == nullptr) {
    rep.statistics_ = std::make_unique<UDStatisticsInterface>(rep.file_);
  }
}

// Always throws, which is why the operations below that return a value can end with this call.
void DictionaryRep_EX_50UserDict::Refuse(const char* operation) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX(this), operation);
}

uint64_t DictionaryRep_EX_50UserDict::FileChanges() const {
  return fileObject_ != nullptr ? fileObject_->ChangeCount() : 0;
}

uint16_t DictionaryRep_EX_50UserDict::GetDictionaryNumber() { return number_; }
void DictionaryRep_EX_50UserDict::SetDictionaryNumber(uint16_t number) { number_ = number; }
CategoryMask DictionaryRep_EX_50UserDict::GetCategoryMask() { return {}; }
void DictionaryRep_EX_50UserDict::SetCategoryMask(const CategoryMask&) { Refuse("SetCategoryMask"); }
bool DictionaryRep_EX_50UserDict::IsEditable() { return editable_; }
void DictionaryRep_EX_50UserDict::SetUserValue(uint32_t value) { userValue_ = value; }
uint32_t DictionaryRep_EX_50UserDict::GetUserValue() { return userValue_; }

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::FindEntry(Entry_EX) {
  Refuse("FindEntry");
}
Entry_EX DictionaryRep_EX_50UserDict::AddEntry(const std::string&) { Refuse("AddEntry"); }
void DictionaryRep_EX_50UserDict::RemoveEntry(Entry_EX) { Refuse("RemoveEntry"); }

// The file is searched for the first length characters, while the memory works on the whole text
// up to its terminator, so text must be null-terminated. The lock covers the memory and the search
// together.
ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::Lookup(const char* text, uint32_t length,
                                                              MaybeAnyLongerCallback* callback) {
  const std::string word(text, length);
  const std::string whole(text);
  CriticalSectionHolder hold(lookupLock_);
  // A text that extends a word after which the file held no longer forms cannot be there.
  if (!rememberedInvalid_ && rememberedAtChange_ == FileChanges() &&
      whole.compare(0, remembered_.size(), remembered_) == 0 &&
      whole.size() != remembered_.size()) {
    return NoEntries();
  }
  IUDFileTranslation& translation = file_.TranslationOrThrow();
  // Read before the search, so a change made while it runs leaves the memory with an old count and
  // the next lookup searches again.
  const uint64_t changesBefore = FileChanges();
  ScopedBstr wide(WidenUserDictionaryWord(word));
  ComPtr<IUDEntryIterator> found;
  int32_t longer = 0;
  ThrowIfFailed(translation.FindInflectionPrefix(wide.Get(), found.Receive(), &longer));
  const ComPtr<IUDEntryIterator> iterator = AsEntryIterator(found.Get());
  if (longer == 0) {
    rememberedInvalid_ = false;
    remembered_ = whole;
    rememberedAtChange_ = changesBefore;
  } else {
    rememberedInvalid_ = true;
  }
  // Comes before the test for an empty result, since longer forms can exist when the word itself
  // has no entry. The callback runs with lookupLock_ held.
  if (longer != 0 && callback != nullptr) callback->MaybeAnyLonger();
  if (AtEndOf(iterator.Get())) return NoEntries();
  return ForwardIterator<Entry_EX>(new MatchingInflectionIteratorRep_Entry_EX_50UserDict(
      Dictionary_EX(this), file_, iterator.Get(), word));
}

// Neither uses nor updates the memory of Lookup. The call demands the longer flag, but it is
// ignored here.
ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::LookupByPrefix(const std::string& prefix) {
  IUDFileTranslation& translation = file_.TranslationOrThrow();
  ScopedBstr wide(WidenUserDictionaryWord(prefix));
  ComPtr<IUDEntryBidirectionalIterator> found;
  int32_t longer = 0;
  ThrowIfFailed(translation.InflectionsFrom(wide.Get(), found.Receive(), &longer));
  const ComPtr<IUDEntryIterator> iterator = AsEntryIterator(found.Get());
  if (AtEndOf(iterator.Get())) return NoEntries();
  return ForwardIterator<Entry_EX>(new LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(
      Dictionary_EX(this), file_, iterator.Get(), prefix));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::BeginEntries() {
  ComPtr<IUDEntryBidirectionalIterator> walk;
  ThrowIfFailed(file_.FileOrThrow().AllEntries(walk.Receive()));
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_50UserDict(Dictionary_EX(this), file_, walk.Get()));
}

// Makes its own walk and moves it to the entry count: 3 entries give position 3, and an empty file
// gives 0.
BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::EndEntries() {
  ComPtr<IUDEntryBidirectionalIterator> walk;
  ThrowIfFailed(file_.FileOrThrow().AllEntries(walk.Receive()));
  int32_t count = 0;
  ThrowIfFailed(walk->Count(&count));
  ThrowIfFailed(walk->SetPosition(static_cast<uint32_t>(count)));
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_50UserDict(Dictionary_EX(this), file_, walk.Get()));
}

// Apart from the statistics, each capability is created at its first request and kept. The
// returned pointer stays owned by this object, so callers must not delete it. The lock keeps two
// threads from creating the same one twice.
DictionaryInterface_* DictionaryRep_EX_50UserDict::GetInterface(const std::string& name) {
  CriticalSectionHolder hold(capabilityLock_);
  // Null until EnableStatistics has switched it on; asking for it does not create it.
  if (name == kDictionaryLearningInterfaceName) return statistics_.get();
  auto specialWords = [&](std::unique_ptr<DictionaryInterface_>& slot) {
    if (slot == nullptr) slot = MakeSpecialWordLookup(name, this);
    return slot.get();
  };
  if (name == kLowerCaseWordsInterfaceName) return specialWords(lowerCaseWords_);
  if (name == kCanUseUpPeriodInterfaceName) return specialWords(canUseUpPeriod_);
  if (name == kSingleWordsWithPeriodsInterfaceName) return specialWords(singleWordsWithPeriods_);
  if (name == kInOrderDictionaryIteratorInterfaceName) {
    if (inOrder_ == nullptr) {
      inOrder_ = std::make_unique<Dict_UD50_InOrderDictionaryIteratorInterface>(this, file_);
    }
    return inOrder_.get();
  }
  if (name == kUDBrowsingAndEditingInterfaceName) {
    if (browsing_ == nullptr) {
      ComPtr<IDispatch> dispatch;
      // A failed query is not an error here: the interface is then created with a null dispatch
      // pointer.
      if (file_.given) QueryInterfaceInto(file_.given.Get(), IID_IDispatch, dispatch);
      browsing_ = std::make_unique<Dict_EX50_UDBrowsingAndEditingInterface>(dispatch.Get());
    }
    return browsing_.get();
  }
  if (name == kMiscelaneousDictionaryInfoInterfaceName) {
    if (misc_ == nullptr) misc_ = std::make_unique<Dictionary_EX_UD_MiscDictInfoIface>(file_);
    return misc_.get();
  }
  // An unknown name gives null instead of a throw, so callers can probe for a capability.
  return nullptr;
}
