// The composite dictionary's operations.
#include "dictionary/composite/CompositeDictionaryRep_EX.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/model/CapabilityNames.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "dictionary/composite/CompositeIteratorRep.h"
#include "dictionary/composite/CompositeLookupIteratorRep.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/composite/LookupMemo.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/rulesets/RebuildAttempts.h"
#include "dictionary/lookups/WordListLookupFactory.h"

namespace {

// Passes on what a lookup tells its caller's callback (if any), and notes whether it was told.
class ToldLongerRecorder : public MaybeAnyLongerCallback {
 public:
  explicit ToldLongerRecorder(MaybeAnyLongerCallback* callback) : callback_(callback) {}

  void MaybeAnyLonger() override {
    told = true;
    if (callback_ != nullptr) callback_->MaybeAnyLonger();
  }

  bool told = false;

 private:
  MaybeAnyLongerCallback* callback_;
};

constexpr const char* kSpecialWordNames[7] = {
    kGrammaticalFormWordsInterfaceName,  kLowerCaseWordsInterfaceName,
    kCannotBeginSentInterfaceName,       kCannotEndSentInterfaceName,
    kCannotBeginAndEndSentInterfaceName, kCanUseUpPeriodInterfaceName,
    kSingleWordsWithPeriodsInterfaceName};

}  // namespace

CompositeDictionaryRep_EX::CompositeDictionaryRep_EX(std::vector<Dictionary_EX> members)
    : CompositeDictionaryRep_(std::move(members)) {}

CompositeDictionaryRep_EX::~CompositeDictionaryRep_EX() = default;

uint16_t CompositeDictionaryRep_EX::GetDictionaryNumber() {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "GetDictionaryNumber");
}

void CompositeDictionaryRep_EX::SetDictionaryNumber(uint16_t) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "SetDictionaryNumber");
}

CategoryMask CompositeDictionaryRep_EX::GetCategoryMask() {
  CategoryMask mask;
  for (const Dictionary_EX& member : GetMembers()) mask |= member.GetRep()->GetCategoryMask();
  return mask;
}

void CompositeDictionaryRep_EX::SetCategoryMask(const CategoryMask&) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "SetCategoryMask");
}

ForwardIterator<Entry_EX> CompositeDictionaryRep_EX::Lookup(const char* text, uint32_t length,
                                                            MaybeAnyLongerCallback* callback) {
  if (!memo_ || !memo_->Usable()) {
    return ForwardIterator<Entry_EX>(
        new CompositeIteratorRep<Entry_EX>(new CompositeLookupIteratorRep<Dictionary_EX>(
            Self(), GetMembers(), std::string(text, length), callback)));
  }
  const std::string_view word(text, length);
  if (const std::optional<bool> toldLonger = memo_->FindNothing(word)) {
    if (*toldLonger && callback != nullptr) callback->MaybeAnyLonger();
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  // The members tell the recorder, which the iterator keeps alive for as long as they may.
  auto recorder = std::make_shared<ToldLongerRecorder>(callback);
  ForwardIterator<Entry_EX> result(
      new CompositeIteratorRep<Entry_EX>(new CompositeLookupIteratorRep<Dictionary_EX>(
          Self(), GetMembers(), std::string(word), recorder.get(), recorder)));
  // An iterator at its end has looked up every member: the lookup has done all it will do.
  if (result.AtEnd()) memo_->RememberNothing(word, recorder->told);
  return result;
}

std::vector<Entry_EX> CompositeDictionaryRep_EX::LookupEveryEntry(
    const char* text, uint32_t length, MaybeAnyLongerCallback* callback) {
  if (!memo_ || !memo_->Usable()) return IteratorElements(Lookup(text, length, callback));
  const std::string_view word(text, length);
  if (const std::optional<LookupMemo::Outcome> known = memo_->Find(word)) {
    if (known->toldLonger && callback != nullptr) callback->MaybeAnyLonger();
    // Each lookup hands out entries of its own, as the compiled dictionaries make them.
    std::vector<Entry_EX> entries;
    entries.reserve(known->entries.size());
    for (const LookupMemo::FoundEntry& found : known->entries) {
      entries.push_back(found.dictionary->MakeEntry(found.record));
    }
    return entries;
  }
  // The iterator is read to its end here, so the recorder outlives it.
  ToldLongerRecorder recorder(callback);
  const uint64_t rebuildsBefore = RebuildAttempts();
  std::vector<Entry_EX> entries =
      IteratorElements(ForwardIterator<Entry_EX>(new CompositeIteratorRep<Entry_EX>(
          new CompositeLookupIteratorRep<Dictionary_EX>(Self(), GetMembers(), std::string(word),
                                                        &recorder))));
  // What found nothing is kept as Lookup keeps it. Entries are kept only when no acceptor built
  // anything (and the memo keeps only the compiled dictionaries' own): a later lookup would find
  // them again and change nothing, so skipping it leaves the temporary dictionaries as it would.
  if (entries.empty()) {
    memo_->RememberNothing(word, recorder.told);
  } else if (RebuildAttempts() == rebuildsBefore) {
    memo_->Remember(word, entries, recorder.told);
  }
  return entries;
}

ForwardIterator<Entry_EX> CompositeDictionaryRep_EX::LookupByPrefix(const std::string&) {
  return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
}

DictionaryInterface_* CompositeDictionaryRep_EX::GetInterface(const std::string& name) {
  for (std::size_t i = 0; i < lookups_.size(); ++i) {
    if (name != kSpecialWordNames[i]) continue;
    if (lookups_[i]) return lookups_[i].get();
    DictionaryInterface_* onlyAnswer = nullptr;
    for (const Dictionary_EX& member : GetMembers()) {
      DictionaryInterface_* answer = member.GetRep()->GetInterface(name);
      if (answer == nullptr) continue;
      if (onlyAnswer == nullptr) {
        onlyAnswer = answer;
        continue;
      }
      lookups_[i] = MakeSpecialWordLookup(name, this);
      return lookups_[i].get();
    }
    return onlyAnswer;
  }
  if (name == kAlmightyIdiomInterfaceName) {
    for (const Dictionary_EX& member : GetMembers()) {
      if (DictionaryInterface_* answer = member.GetRep()->GetInterface(name)) return answer;
    }
  }
  return nullptr;
}

bool CompositeDictionaryRep_EX::IsEditable() { return false; }

BidirectionalIterator<Entry_EX> CompositeDictionaryRep_EX::BeginEntries() {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "BeginEntries");
}

BidirectionalIterator<Entry_EX> CompositeDictionaryRep_EX::EndEntries() {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "EndEntries");
}

BidirectionalIterator<Entry_EX> CompositeDictionaryRep_EX::FindEntry(Entry_EX) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "FindEntry");
}

Entry_EX CompositeDictionaryRep_EX::AddEntry(const std::string&) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "AddEntry");
}

void CompositeDictionaryRep_EX::RemoveEntry(Entry_EX) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Self(), "RemoveEntry");
}

Dictionary_EX MakeCompositeDictionary(std::vector<Dictionary_EX> members) {
  return Dictionary_EX(new CompositeDictionaryRep_EX(std::move(members)));
}
