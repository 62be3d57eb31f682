// The temporary dictionary: entries in a case-folded ordered multiset.
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/text/CaseFolding.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/handles/SingleEltForwardIteratorRep_.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/temporary/TemporaryDictionaryIterators.h"

namespace {

// Lookups compare at most this many characters of the looked-up text.
constexpr uint32_t kMaxLookupKeyLength = 1023;

std::string_view HeadwordOf(const Entry_EX& entry) {
  // Every entry of a temporary dictionary is made by AddEntry.
  return static_cast<const EntryRep_EX_Temporary*>(entry.GetRep())->Headword();
}

int CompareFolded(std::string_view a, std::string_view b) {
  return CompareRangesNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

}  // namespace

bool DictionaryRep_EX_Temporary::EntryOrder::operator()(const Entry_EX& a,
                                                        const Entry_EX& b) const {
  return CompareFolded(HeadwordOf(a), HeadwordOf(b)) < 0;
}

bool DictionaryRep_EX_Temporary::EntryOrder::operator()(const Entry_EX& a,
                                                        std::string_view b) const {
  return CompareFolded(HeadwordOf(a), b) < 0;
}

bool DictionaryRep_EX_Temporary::EntryOrder::operator()(std::string_view a,
                                                        const Entry_EX& b) const {
  return CompareFolded(a, HeadwordOf(b)) < 0;
}

Dictionary_EX MakeTemporaryDictionary() { return Dictionary_EX(new DictionaryRep_EX_Temporary); }

DictionaryRep_EX_Temporary::DictionaryRep_EX_Temporary()
    : lifeline_(this), lookupPosition_(entries_.end()) {}

DictionaryRep_EX_Temporary::~DictionaryRep_EX_Temporary() {
  // Entries that outlive the dictionary must find it gone while the weights and entries are let
  // go below, and afterwards.
  lifeline_.Clear();
  learning_.reset();
  entries_.clear();
}

uint16_t DictionaryRep_EX_Temporary::GetDictionaryNumber() { return number_; }
void DictionaryRep_EX_Temporary::SetDictionaryNumber(uint16_t number) { number_ = number; }

CategoryMask DictionaryRep_EX_Temporary::GetCategoryMask() { return categoryMask_; }
void DictionaryRep_EX_Temporary::SetCategoryMask(const CategoryMask& mask) { categoryMask_ = mask; }

uint32_t DictionaryRep_EX_Temporary::GetUserValue() { return userValue_; }
void DictionaryRep_EX_Temporary::SetUserValue(uint32_t value) { userValue_ = value; }

bool DictionaryRep_EX_Temporary::IsEditable() { return true; }

ForwardIterator<Entry_EX> DictionaryRep_EX_Temporary::Lookup(const char* text, uint32_t length,
                                                             MaybeAnyLongerCallback* callback) {
  // This dictionary does not look for longer headwords, so it always says one may exist.
  if (callback != nullptr) callback->MaybeAnyLonger();
  if (text == nullptr && length != 0)
    throw std::invalid_argument("dictionary lookup of a null text");
  const std::string_view key(text == nullptr ? "" : text, std::min(length, kMaxLookupKeyLength));

  lookupPosition_ = entries_.lower_bound(key);
  auto last = lookupPosition_;
  while (last != entries_.end() && CompareFolded(HeadwordOf(*last), key) == 0) ++last;
  // Most words have no entry or one: those need no list.
  if (last == lookupPosition_) {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  if (std::next(lookupPosition_) == last) {
    return ForwardIterator<Entry_EX>(new SingleEltForwardIteratorRep_<Entry_EX>(*lookupPosition_));
  }
  return ForwardIterator<Entry_EX>(new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(
      std::vector<Entry_EX>(lookupPosition_, last)));
}

ForwardIterator<Entry_EX> DictionaryRep_EX_Temporary::LookupByPrefix(const std::string& prefix) {
  std::vector<Entry_EX> found;
  for (const Entry_EX& entry : entries_) {
    const std::string_view headword = HeadwordOf(entry);
    if (headword.size() >= prefix.size() &&
        CompareFolded(headword.substr(0, prefix.size()), prefix) == 0) {
      found.push_back(entry);
    }
  }
  return ForwardIterator<Entry_EX>(
      new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(found));
}

DictionaryInterface_* DictionaryRep_EX_Temporary::GetInterface(const std::string& name) {
  if (name != kDictionaryLearningInterfaceName) return nullptr;
  if (!learning_) learning_ = std::make_unique<TempDict_EX_DictionaryLearningInterface>();
  return learning_.get();
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::BeginEntries() {
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_Temporary(Dictionary_EX(this), entries_.begin()));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::EndEntries() {
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_Temporary(Dictionary_EX(this), entries_.end()));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::FindEntry(Entry_EX entry) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&entry](const Entry_EX& held) {
    return entry.GetRep()->Equals(held.GetRep());
  });
  return BidirectionalIterator<Entry_EX>(
      new EntryIteratorRep_Entry_EX_Temporary(Dictionary_EX(this), found));
}

Entry_EX DictionaryRep_EX_Temporary::AddEntry(const std::string& headword) {
  Entry_EX entry(new EntryRep_EX_Temporary(lifeline_.MakeBackPointer(), headword));
  // After a Lookup of this headword the position found is usually where it belongs; it is a valid
  // hint only when the headword lies strictly between the neighbours there, since an equal
  // headword must go after the entries it equals.
  const EntryOrder less;
  const bool hintFits =
      !entries_.empty() &&
      (lookupPosition_ == entries_.begin() || less(*std::prev(lookupPosition_), entry)) &&
      (lookupPosition_ == entries_.end() || less(entry, *lookupPosition_));
  if (hintFits) {
    entries_.insert(lookupPosition_, entry);
  } else {
    entries_.insert(entry);
  }
  return entry;
}

void DictionaryRep_EX_Temporary::RemoveEntry(Entry_EX entry) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&entry](const Entry_EX& held) {
    return entry.GetRep()->Equals(held.GetRep());
  });
  if (found == entries_.end()) return;
  if (found == lookupPosition_) lookupPosition_ = entries_.end();
  entries_.erase(found);
}
