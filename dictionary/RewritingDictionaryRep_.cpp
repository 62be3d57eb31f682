// The rewriting lookup: candidates from the rule sets, entries from the wrapped dictionary,
// judged by every level's acceptor.
#include "dictionary/RewritingDictionaryRep_.h"

#include <optional>
#include <utility>

#include "core/EmptyForwardIteratorRep_.h"
#include "core/IteratorAtEnd.h"
#include "dictionary/DictionaryDestroyed.h"
#include "dictionary/DictionaryRep_EX_Temporary.h"
#include "dictionary/EntryRep_EX.h"
#include "dictionary/NotSupportedOnDictionary.h"
#include "dictionary/RuleApplicationResult.h"

// One per lookup. levels_[0] is the word with the trivial acceptor; levels_[k + 1] holds what rule
// set k made of the current candidate of levels_[k]. The newest level is at the back.
template <class D>
class RewritingDictionaryRep_<D>::EntryResultIteratorRep : public ForwardIteratorRep_<Entry_EX> {
 public:
  EntryResultIteratorRep(const D& wrapped, const D& temporary,
                         const std::vector<RuleSet<Entry_EX>>& ruleSets,
                         std::weak_ptr<EntryOriginMap> originMap, MaybeAnyLongerCallback* callback,
                         const std::string& word)
      : wrapped_(wrapped),
        temporary_(temporary),
        ruleSets_(ruleSets),
        originMap_(std::move(originMap)),
        callback_(callback) {
    levels_.reserve(ruleSets_.size() + 1);
    levels_.push_back(MakeSingleResultIterator(MakeInitialResult(word)));
  }

  // Copies of every field: the handles share their representations copy-on-write, so the clone
  // and this iterator advance independently.
  ForwardIteratorRep_<Entry_EX>* Clone() override { return new EntryResultIteratorRep(*this); }

  Entry_EX Current() override {
    if (!current_) throw IteratorAtEnd();
    return *current_;
  }

  void Advance() override {
    current_.reset();
    FindNext();
  }

  // No two iterators are equal, not even one with itself.
  bool Equals(const ForwardIteratorRep_<Entry_EX>&) override { return false; }

  bool AtEnd() override { return !current_.has_value(); }

  // Runs until the next accepted entry is current or the candidates are exhausted.
  void FindNext();

 private:
  EntryResultIteratorRep(const EntryResultIteratorRep&) = default;

  // Asks every level's acceptor, the newest first, and on acceptance tells them all. entry ends
  // as the acceptors left it.
  bool AcceptedByEveryLevel(Entry_EX& entry);

  D wrapped_;
  D temporary_;
  std::vector<RuleSet<Entry_EX>> ruleSets_;
  std::optional<ForwardIterator<Entry_EX>> finalLookup_;
  std::vector<ForwardIterator<RuleApplicationResult<Entry_EX>>> levels_;
  std::optional<Entry_EX> current_;
  std::weak_ptr<EntryOriginMap> originMap_;
  MaybeAnyLongerCallback* callback_;
};

template <class D>
bool RewritingDictionaryRep_<D>::EntryResultIteratorRep::AcceptedByEveryLevel(Entry_EX& entry) {
  for (std::size_t level = levels_.size(); level-- > 0;) {
    // A copy of the candidate shares the acceptor, so the call below works on a fresh clone.
    RuleApplicationResult<Entry_EX> candidate = levels_[level].Current();
    if (!candidate.acceptor.Accept(entry, temporary_)) return false;
  }
  for (std::size_t level = levels_.size(); level-- > 0;) {
    RuleApplicationResult<Entry_EX> candidate = levels_[level].Current();
    candidate.acceptor.NotifyAccepted();
  }
  return true;
}

template <class D>
void RewritingDictionaryRep_<D>::EntryResultIteratorRep::FindNext() {
  for (;;) {
    ForwardIterator<RuleApplicationResult<Entry_EX>>& newest = levels_.back();
    if (finalLookup_) {
      if (finalLookup_->AtEnd()) {
        finalLookup_.reset();
        newest.Advance();
        continue;
      }
      Entry_EX found = finalLookup_->Current();
      Entry_EX entry = found;
      const bool accepted = AcceptedByEveryLevel(entry);
      if (accepted) {
        if (const std::shared_ptr<EntryOriginMap> map = originMap_.lock()) {
          if (!entry.GetRep()->Equals(found.GetRep())) map->Insert(entry, found);
        }
        current_.emplace(entry);
      }
      finalLookup_->Advance();
      if (accepted) return;
      continue;
    }
    if (newest.AtEnd()) {
      if (levels_.size() == 1) return;
      levels_.pop_back();
      levels_.back().Advance();
      continue;
    }
    const RuleApplicationResult<Entry_EX> candidate = newest.Current();
    if (candidate.tooLong) {
      // Its text is only the beginning of the word: it finds nothing, here or deeper.
      newest.Advance();
      continue;
    }
    const std::size_t depth = levels_.size() - 1;
    if (depth == ruleSets_.size()) {
      finalLookup_.emplace(wrapped_.Lookup(candidate.text, callback_));
    } else {
      // Pushing may move the vector, so newest is not used after this.
      levels_.push_back(ruleSets_[depth].Apply(candidate, callback_));
    }
  }
}

template <class D>
RewritingDictionaryRep_<D>::RewritingDictionaryRep_(D wrapped,
                                                    std::vector<RuleSet<Entry_EX>> ruleSets)
    : wrapped_(std::move(wrapped)),
      temporary_(MakeTemporaryDictionary()),
      ruleSets_(std::move(ruleSets)) {
  temporary_.GetRep()->SetDictionaryNumber(wrapped_.GetRep()->GetDictionaryNumber());
}

template <class D>
RewritingDictionaryRep_<D>::~RewritingDictionaryRep_() = default;

template <class D>
D RewritingDictionaryRep_<D>::Self() {
  return D(this);
}

template <class D>
uint16_t RewritingDictionaryRep_<D>::GetDictionaryNumber() {
  return wrapped_.GetRep()->GetDictionaryNumber();
}

template <class D>
void RewritingDictionaryRep_<D>::SetDictionaryNumber(uint16_t) {
  throw NotSupportedOnDictionary<D>(Self(), "SetDictionaryNumber");
}

template <class D>
CategoryMask RewritingDictionaryRep_<D>::GetCategoryMask() {
  return wrapped_.GetRep()->GetCategoryMask();
}

template <class D>
void RewritingDictionaryRep_<D>::SetCategoryMask(const CategoryMask&) {
  throw NotSupportedOnDictionary<D>(Self(), "SetCategoryMask");
}

template <class D>
ForwardIterator<Entry_EX> RewritingDictionaryRep_<D>::Lookup(const char* text, uint32_t length,
                                                             MaybeAnyLongerCallback* callback) {
  // No dictionary finds a word this long; cut, it would be another word.
  if (length >= RuleApplicationResult<Entry_EX>::kTextSize) {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  auto* rep = new EntryResultIteratorRep(wrapped_, temporary_, ruleSets_, originMap_, callback,
                                         std::string(text, length));
  ForwardIterator<Entry_EX> result(rep);
  rep->FindNext();
  return result;
}

template <class D>
ForwardIterator<Entry_EX> RewritingDictionaryRep_<D>::LookupByPrefix(const std::string&) {
  throw NotSupportedOnDictionary<D>(Self(), "LookupByPrefix");
}

template <class D>
DictionaryInterface_* RewritingDictionaryRep_<D>::GetInterface(const std::string&) {
  return nullptr;
}

template <class D>
bool RewritingDictionaryRep_<D>::IsEditable() {
  return false;
}

template <class D>
BidirectionalIterator<Entry_EX> RewritingDictionaryRep_<D>::BeginEntries() {
  throw NotSupportedOnDictionary<D>(Self(), "BeginEntries");
}

template <class D>
BidirectionalIterator<Entry_EX> RewritingDictionaryRep_<D>::EndEntries() {
  throw NotSupportedOnDictionary<D>(Self(), "EndEntries");
}

template <class D>
BidirectionalIterator<Entry_EX> RewritingDictionaryRep_<D>::FindEntry(Entry_EX) {
  throw NotSupportedOnDictionary<D>(Self(), "FindEntry");
}

template <class D>
Entry_EX RewritingDictionaryRep_<D>::AddEntry(const std::string&) {
  throw NotSupportedOnDictionary<D>(Self(), "AddEntry");
}

template <class D>
void RewritingDictionaryRep_<D>::RemoveEntry(Entry_EX) {
  throw NotSupportedOnDictionary<D>(Self(), "RemoveEntry");
}

template <class D>
bool RewritingDictionaryRep_<D>::IsOwnEntry(const Entry_EX& entry) {
  try {
    const DESharedRep* owner = entry.GetDictionary().GetSharedRep();
    return owner == wrapped_.GetSharedRep() || owner == temporary_.GetSharedRep();
  } catch (const DictionaryDestroyed&) {
    return false;  // ours are alive
  }
}

template <class D>
Entry_EX RewritingDictionaryRep_<D>::OriginalEntry(const Entry_EX& entry) {
  try {
    if (entry.GetDictionary().GetSharedRep() == wrapped_.GetSharedRep()) return entry;
  } catch (const DictionaryDestroyed&) {
    return entry;
  }
  if (originMap_) {
    if (std::optional<Entry_EX> origin = originMap_->Find(entry)) return *origin;
  }
  return entry;
}

template <class D>
void RewritingDictionaryRep_<D>::StartOriginTracking() {
  if (!originMap_) originMap_ = std::make_shared<EntryOriginMap>();
}

template <class D>
void RewritingDictionaryRep_<D>::StopOriginTracking() {
  originMap_.reset();
}

template class RewritingDictionaryRep_<Dictionary_EX>;
