// The rewriting lookup: candidates from the rule sets, entries from the wrapped dictionary,
// judged by every level's acceptor.
#include "dictionary/composite/RewritingDictionaryRep_.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/handles/IteratorAtEnd.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/rulesets/AffixRuleIteratorRep.h"
#include "dictionary/composite/CandidatePassOver.h"
#include "dictionary/model/DictionaryDestroyed.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/model/PooledAllocator.h"
#include "dictionary/rulesets/RuleApplicationResult.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"

namespace {

// A candidate made within one step of a lookup, its storage left as it is until the candidate is
// made: an empty std::optional of a candidate clears all of its 256-byte text first, which took
// longer than making most candidates.
class CandidateSlot {
 public:
  using Result = RuleApplicationResult<Entry_EX>;

  CandidateSlot() {}
  ~CandidateSlot() {
    if (made_ != nullptr) made_->~Result();
  }
  CandidateSlot(const CandidateSlot&) = delete;
  CandidateSlot& operator=(const CandidateSlot&) = delete;

  template <class... Args>
  const Result& Make(Args&&... args) {
    made_ = new (bytes_) Result(std::forward<Args>(args)...);
    return *made_;
  }
  // Null until made.
  const Result* Get() const { return made_; }

 private:
  alignas(Result) unsigned char bytes_[sizeof(Result)];
  Result* made_ = nullptr;
};

}  // namespace

// One per lookup. levels_[0] is the word with the trivial acceptor; levels_[k + 1] holds what rule
// set k made of the current candidate of levels_[k]. The newest level is at the back.
//
// The iterator holds a counted handle of its rewriting dictionary (which a single thread uses)
// and reads the wrapped and temporary dictionaries and the rule-set prototypes through it, so a
// lookup never touches the use count of a wrapped dictionary that many threads share.
template <class D>
class RewritingDictionaryRep_<D>::EntryResultIteratorRep : public ForwardIteratorRep_<Entry_EX> {
 public:
  EntryResultIteratorRep(RewritingDictionaryRep_* owner, std::weak_ptr<EntryOriginMap> originMap,
                         MaybeAnyLongerCallback* callback, std::string_view word)
      : ownerHandle_(owner),
        owner_(owner),
        originMap_(std::move(originMap)),
        callback_(callback),
        word_(word, owner->wordAcceptor_) {
    levels_.reserve(owner_->ruleSets_.size() + 1);
    // Level 0 offers word_ once, without an iterator of its own.
    levels_.emplace_back();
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
  // The candidates one rule set made of the current candidate of the level below. A rule set
  // that offers the candidate's text alone gets a level without an iterator: its one candidate
  // has the text of the one below and the acceptor the rule set named (none for one that
  // accepts everything and needs no notice).
  struct Level {
    Level() = default;
    explicit Level(ForwardIterator<RuleApplicationResult<Entry_EX>> made)
        : candidates(std::move(made)),
          affix(dynamic_cast<AffixRuleIteratorRep*>(candidates->GetRep()) != nullptr) {}

    bool AtEnd() const { return candidates ? candidates->AtEnd() : passedOn; }

    std::optional<ForwardIterator<RuleApplicationResult<Entry_EX>>> candidates;
    // The acceptor of the current candidate, kept from when the candidate was taken.
    std::optional<EntryAcceptor<Entry_EX>> acceptor;
    bool passedOn = false;  // the unchanged candidate has been used up
    // The candidates come from an affix rule iterator (and so do those of its clones), which
    // tells a candidate's text before making its acceptor.
    bool affix = false;
    // The candidate's acceptor is not made yet: every rule set from the one that made this
    // level on hands the text on with acceptors that only judge, so they are made when an
    // entry is first found for the text.
    bool deferred = false;
  };

  // Makes the acceptors of the deferred levels for the text just looked up: an affix level's
  // from its iterator, which still stands at the candidate, any other's from its rule set.
  void MakeDeferredAcceptors() {
    CandidateSlot looked;
    for (std::size_t level = levels_.size(); level-- > 1;) {
      Level& deferred = levels_[level];
      if (!deferred.deferred) continue;
      deferred.deferred = false;
      if (deferred.candidates) {
        deferred.acceptor.emplace(
            static_cast<AffixRuleIteratorRep*>(deferred.candidates->GetRep())->CurrentAcceptor());
        continue;
      }
      const RuleApplicationResult<Entry_EX>& text =
          looked.Get() != nullptr ? *looked.Get() : looked.Make(last_.text, owner_->wordAcceptor_);
      owner_->ruleSets_[level - 1].GetRep()->OffersTextAlone(text, deferred.acceptor);
    }
  }

  EntryResultIteratorRep(const EntryResultIteratorRep&) = default;

  // Asks every level's acceptor, the newest first, and on acceptance tells them all. entry ends
  // as the acceptors left it.
  bool AcceptedByEveryLevel(Entry_EX& entry);
  // The entry the wrapped dictionary found, judged; when every level accepts it, it (as the
  // acceptors left it) becomes current and is recorded with its origin. True when accepted.
  // Called only while no entry is current.
  bool AcceptEntry(const Entry_EX& found);

  // Moves the newest level to its next candidate.
  void AdvanceNewest() {
    Level& newest = levels_.back();
    newest.acceptor.reset();
    newest.deferred = false;
    if (newest.candidates) {
      newest.candidates->Advance();
    } else {
      newest.passedOn = true;
    }
  }

  // True when rule set `index` would offer the candidate's text alone; acceptor as
  // OffersTextAlone leaves it.
  bool OffersTextAlone(std::size_t index, const RuleApplicationResult<Entry_EX>& candidate,
                       std::optional<EntryAcceptor<Entry_EX>>& acceptor) const {
    return (owner_->ruleSetTraits_[index] & kStateless) != 0 &&
           owner_->ruleSets_[index].GetRep()->OffersTextAlone(candidate, acceptor);
  }

  // True when the wrapped dictionary answered the text with nothing earlier in this run of
  // FindNext: the last text looked up, or one of the few before it that found nothing.
  bool FoundNothingThisRun(std::string_view text) const {
    if (last_.run == run_ && last_.complete && last_.count == 0 && last_.text == text) return true;
    if (!passOver_) return false;
    for (const NothingFound& earlier : nothingFound_) {
      if (earlier.run == run_ && earlier.text == text) return true;
    }
    return false;
  }

  // True when the wrapped dictionary answered the candidate's text with nothing earlier in this
  // run of FindNext and every rule set from `index` on would hand the text on as it is: no
  // entry can come of the candidate, so no acceptor would be asked.
  bool FindsNothingAgain(std::size_t index, const RuleApplicationResult<Entry_EX>& candidate) const {
    if (!FoundNothingThisRun(candidate.View())) return false;
    for (std::size_t k = index; k < owner_->ruleSets_.size(); ++k) {
      const uint8_t traits = owner_->ruleSetTraits_[k];
      if ((traits & kTextKeptFromHere) != 0) return true;
      if ((traits & kStateless) == 0) return false;
      if ((traits & kKeepsText) == 0 && !owner_->ruleSets_[k].GetRep()->LeavesUnchanged(candidate)) {
        return false;
      }
    }
    return true;
  }

  // FindsNothingAgain for a candidate known by its text alone, before its acceptor is made:
  // true only where FindsNothingAgain would be true for the candidate.
  bool FindsNothingAgain(std::size_t index, const std::string& text) const {
    if (text.size() >= RuleApplicationResult<Entry_EX>::kTextSize) return false;
    if (!FoundNothingThisRun(text)) return false;
    return index >= owner_->ruleSets_.size() ||
           (owner_->ruleSetTraits_[index] & kTextKeptFromHere) != 0;
  }

  // True when the affix iterator's current text was looked up earlier in this run of FindNext,
  // every rule set from `index` on would hand it on as it is with acceptors that only judge, and
  // the text's own acceptor would refuse every entry found without doing anything: the entries
  // would all be refused, and nothing would be changed or told.
  bool RefusedAgain(std::size_t index, const AffixRuleIteratorRep& affix) const {
    const AffixTemplate* affixTemplate = affix.CurrentTemplate();
    if (affixTemplate == nullptr) return false;
    const std::string& text = affix.CurrentText();
    if (text.size() >= RuleApplicationResult<Entry_EX>::kTextSize) return false;
    if (!last_.complete || last_.count == 0 || last_.run != run_ || last_.text != text) {
      return false;
    }
    if (index < owner_->ruleSets_.size() &&
        (owner_->ruleSetTraits_[index] & kJudgedOnlyFromHere) == 0) {
      return false;
    }
    for (std::size_t i = 0; i < last_.count; ++i) {
      if (!AffixAcceptorRefusesQuietly(*affixTemplate, affix, *last_.entries[i],
                                       owner_->temporary_)) {
        return false;
      }
    }
    return true;
  }

  // What rule set `index` makes of a candidate. A rule set that keeps nothing in its fields is
  // called as the dictionary holds it; any other through this lookup's own copies of the
  // handles, whose first call clones it, so that it carries state within this lookup only.
  ForwardIterator<RuleApplicationResult<Entry_EX>> ApplyRuleSet(
      std::size_t index, const RuleApplicationResult<Entry_EX>& candidate) {
    RuleSet<Entry_EX>& prototype = owner_->ruleSets_[index];
    if ((owner_->ruleSetTraits_[index] & kStateless) != 0) {
      return prototype.Apply(candidate, callback_);
    }
    if (ownRuleSets_.empty()) ownRuleSets_ = owner_->ruleSets_;
    return ownRuleSets_[index].Apply(candidate, callback_);
  }

  Dictionary_EX ownerHandle_;
  RewritingDictionaryRep_* owner_;
  std::vector<RuleSet<Entry_EX>> ownRuleSets_;  // made only for a rule set that keeps state
  // The wrapped dictionary's entries for the newest level's candidate: a lookup, or the entries
  // of the last lookup replayed (see FinalEntries).
  std::optional<ForwardIterator<Entry_EX>> finalLookup_;
  bool replaying_ = false;
  std::size_t replayed_ = 0;
  // The entries the last lookup of the wrapped dictionary found, as it handed them out. The rules
  // of one word often make one text several times (a plural's stem, once per rule group), so a
  // text looked up again within the same run of FindNext (no caller code runs in between, and
  // nothing a rule set or acceptor does changes the wrapped dictionary) is answered from here.
  static constexpr std::size_t kRememberedEntries = 4;
  struct LastFinalLookup {
    std::string text;
    std::array<std::optional<Entry_EX>, kRememberedEntries> entries;
    std::size_t count = 0;
    bool complete = false;  // every entry was handed out and none was left out
    uint64_t run = 0;       // the run of FindNext that made it
  } last_;
  // The texts before the last one that the wrapped dictionary answered with nothing, newest
  // first by turns: the rules of one word often make two texts by turns (a stem with and
  // without its "e", once per rule group).
  static constexpr std::size_t kRememberedNothings = 4;
  struct NothingFound {
    std::string text;
    uint64_t run = 0;
  };
  std::array<NothingFound, kRememberedNothings> nothingFound_;
  std::size_t nextNothing_ = 0;
  uint64_t run_ = 0;
  // Known candidates are passed over (CandidatePassOver when the lookup began).
  bool passOver_ = CandidatePassOver();
  std::vector<Level, PooledAllocator<Level>> levels_;
  std::optional<Entry_EX> current_;
  std::weak_ptr<EntryOriginMap> originMap_;
  MaybeAnyLongerCallback* callback_;
  // The word looked up, with the trivial acceptor: level 0's one candidate.
  RuleApplicationResult<Entry_EX> word_;
};

template <class D>
bool RewritingDictionaryRep_<D>::EntryResultIteratorRep::AcceptedByEveryLevel(Entry_EX& entry) {
  const Dictionary_EX& temporary = owner_->temporary_;
  MakeDeferredAcceptors();
  for (std::size_t level = levels_.size(); level-- > 0;) {
    EntryAcceptor<Entry_EX>* kept = levels_[level].acceptor ? &*levels_[level].acceptor : nullptr;
    if (kept == nullptr) continue;  // this candidate accepts everything
    // An acceptor that keeps no call state is asked as it is kept; a copy shares any other, so
    // that one is asked through a fresh clone.
    if (kept->GetRep()->KeepsNoCallState()) {
      if (!kept->GetRep()->Accept(entry, temporary)) return false;
      continue;
    }
    EntryAcceptor<Entry_EX> acceptor = *kept;
    if (!acceptor.Accept(entry, temporary)) return false;
  }
  for (std::size_t level = levels_.size(); level-- > 0;) {
    EntryAcceptor<Entry_EX>* kept = levels_[level].acceptor ? &*levels_[level].acceptor : nullptr;
    if (kept == nullptr) continue;
    if (kept->GetRep()->KeepsNoCallState()) {
      kept->GetRep()->NotifyAccepted();
      continue;
    }
    EntryAcceptor<Entry_EX> acceptor = *kept;
    acceptor.NotifyAccepted();
  }
  return true;
}

template <class D>
bool RewritingDictionaryRep_<D>::EntryResultIteratorRep::AcceptEntry(const Entry_EX& found) {
  // The acceptors work on current_ itself, which stays only when they all accept.
  Entry_EX& entry = current_.emplace(found);
  try {
    if (!AcceptedByEveryLevel(entry)) {
      current_.reset();
      return false;
    }
    if (const std::shared_ptr<EntryOriginMap> map = originMap_.lock()) {
      if (!entry.GetRep()->Equals(found.GetRep())) map->Insert(entry, found);
    }
  } catch (...) {
    current_.reset();
    throw;
  }
  return true;
}

template <class D>
void RewritingDictionaryRep_<D>::EntryResultIteratorRep::FindNext() {
  const std::size_t ruleSetCount = owner_->ruleSets_.size();
  ++run_;
  for (;;) {
    if (replaying_) {
      if (replayed_ == last_.count) {
        replaying_ = false;
        AdvanceNewest();
        continue;
      }
      if (AcceptEntry(*last_.entries[replayed_++])) return;
      continue;
    }
    if (finalLookup_) {
      if (finalLookup_->AtEnd()) {
        finalLookup_.reset();
        last_.complete = last_.count <= kRememberedEntries;
        AdvanceNewest();
        continue;
      }
      const Entry_EX found = finalLookup_->Current();
      if (last_.count < kRememberedEntries) last_.entries[last_.count].emplace(found);
      ++last_.count;
      const bool accepted = AcceptEntry(found);
      finalLookup_->Advance();
      if (accepted) return;
      continue;
    }
    Level& newest = levels_.back();
    if (newest.AtEnd()) {
      if (levels_.size() == 1) return;
      levels_.pop_back();
      AdvanceNewest();
      continue;
    }
    // A text the wrapped dictionary has just answered with nothing, or with entries that the
    // candidate's acceptor would refuse without doing anything, is passed over before its
    // candidate is made.
    if (newest.affix && passOver_) {
      const auto& affix = *static_cast<AffixRuleIteratorRep*>(newest.candidates->GetRep());
      if (FindsNothingAgain(levels_.size() - 1, affix.CurrentText()) ||
          RefusedAgain(levels_.size() - 1, affix)) {
        AdvanceNewest();
        continue;
      }
    }
    // Only a level with an iterator, or level 0 before its word was taken, gets here with a
    // candidate not yet taken.
    // An affix candidate's acceptor is made when an entry is first found for it.
    const bool deferAcceptor = newest.affix && passOver_;
    // Level 0's word is used where it is kept.
    CandidateSlot made;
    if (deferAcceptor) {
      made.Make(static_cast<AffixRuleIteratorRep*>(newest.candidates->GetRep())->CurrentText(),
                owner_->wordAcceptor_);
    } else if (newest.candidates) {
      made.Make(newest.candidates->Current());
    }
    const RuleApplicationResult<Entry_EX>& candidate =
        made.Get() != nullptr ? *made.Get() : word_;
    if (candidate.tooLong || FindsNothingAgain(levels_.size() - 1, candidate)) {
      // Its text is only the beginning of the word, or a text the wrapped dictionary has just
      // answered with nothing: it finds nothing, here or deeper.
      AdvanceNewest();
      continue;
    }
    // Level 0's word is accepted as it is, without asking its trivial acceptor.
    if (deferAcceptor) {
      newest.deferred = true;
    } else if (newest.candidates) {
      newest.acceptor.emplace(candidate.acceptor);
    }
    std::size_t depth = levels_.size() - 1;
    // Pushing may move the vector, so newest is not used after this.
    std::optional<EntryAcceptor<Entry_EX>> acceptor;
    while (depth < ruleSetCount) {
      if (passOver_ && (owner_->ruleSetTraits_[depth] & kJudgedOnlyFromHere) != 0) {
        // Most texts find nothing: their acceptors would never be asked.
        for (; depth < ruleSetCount; ++depth) levels_.emplace_back().deferred = true;
        break;
      }
      if (!OffersTextAlone(depth, candidate, acceptor)) break;
      levels_.emplace_back().acceptor = std::move(acceptor);
      ++depth;
    }
    if (depth == ruleSetCount) {
      if (last_.complete && last_.run == run_ && last_.text == candidate.View()) {
        // The callback was told what the lookup tells it when the text was first looked up.
        replaying_ = true;
        replayed_ = 0;
      } else {
        if (last_.complete && last_.count == 0 && last_.run == run_) {
          // The last text found nothing in this run: keep it among the earlier ones.
          NothingFound& kept = nothingFound_[nextNothing_];
          kept.text.swap(last_.text);
          kept.run = run_;
          nextNothing_ = (nextNothing_ + 1) % kRememberedNothings;
        }
        last_.text.assign(candidate.View());
        last_.entries = {};
        last_.count = 0;
        last_.complete = false;
        last_.run = run_;
        // A candidate looked up is never too long for a lookup.
        finalLookup_.emplace(
            owner_->wrapped_.GetRep()->Lookup(candidate.text, candidate.length, callback_));
      }
    } else {
      levels_.emplace_back(ApplyRuleSet(depth, candidate));
    }
  }
}

template <class D>
RewritingDictionaryRep_<D>::RewritingDictionaryRep_(D wrapped,
                                                    std::vector<RuleSet<Entry_EX>> ruleSets)
    : wrapped_(std::move(wrapped)),
      temporary_(MakeTemporaryDictionary()),
      ruleSets_(std::move(ruleSets)),
      wordAcceptor_(TrivialEntryAcceptor<Entry_EX>()) {
  temporary_.GetRep()->SetDictionaryNumber(wrapped_.GetRep()->GetDictionaryNumber());
  ruleSetTraits_.resize(ruleSets_.size());
  bool textKept = true;
  bool judgedOnly = true;
  for (std::size_t k = ruleSets_.size(); k-- > 0;) {
    const auto* prototype = ruleSets_[k].GetRep();
    const bool stateless = prototype->KeepsNoCallState();
    const bool keepsText = stateless && prototype->KeepsText();
    textKept = textKept && keepsText;
    judgedOnly = judgedOnly && keepsText && prototype->OnlyJudges();
    ruleSetTraits_[k] = static_cast<uint8_t>((stateless ? kStateless : 0) |
                                             (keepsText ? kKeepsText : 0) |
                                             (textKept ? kTextKeptFromHere : 0) |
                                             (judgedOnly ? kJudgedOnlyFromHere : 0));
  }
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
  auto* rep = new EntryResultIteratorRep(this, originMap_, callback, std::string_view(text, length));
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
