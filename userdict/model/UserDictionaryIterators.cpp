// The user dictionary's lookup and walk iterators over the file's iterator objects.
#include "userdict/model/UserDictionaryIterators.h"

#include "dictionary/userentries/UDEntryGroupCategory.h"
#include "userdict/model/EntryRep_EX_50UserDict.h"

using namespace platform;

namespace {

// Turns the file's iterator objects into iterators over entry views. Moves step the file iterator
// or a form number, and Current builds a view from the current group and form. The two lookup
// iterators search ahead, so after construction or Advance they rest on a matching form or have
// their end flag set. The two walks keep no such flag and ask the file iterator instead.
int32_t ReadNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(int32_t*)) {
  int32_t value = 0;
  ThrowIfFailed((group->*getter)(&value));
  return value;
}

int32_t HeadwordIndex(IUDEntryGroup* group) {
  return ReadNumber(group, &IUDEntryGroup::get_HeadwordIndex);
}

Entry_EX View(const Dictionary_EX& owner, const UDFileInterfaces& file, IUDEntryGroup* group,
              int32_t form) {
  return Entry_EX(new EntryRep_EX_50UserDict(owner, file, group, static_cast<uint32_t>(form)));
}

bool SameFilePosition(IUDEntryIterator* a, IUDEntryIterator* b) {
  // A success code other than S_OK, such as S_FALSE, means different places, so SUCCEEDED would
  // not do as the test.
  return ThrowIfFailed(a->IsEqual(b)) == S_OK;
}

bool FormFitsACategory(IUDEntryGroup* group, int32_t form) {
  return LookupUDCategory(group, form).has_value();
}

}  // namespace

std::string UpperAsciiNarrow(std::string text) {
  for (char& c : text) {
    // Bytes outside a to z, accented letters included, stay as they are whatever the locale:
    // "ab-1" gives "AB-1".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool UDIteratorHasEntry(IUDEntryIterator* iterator) {
  const HRESULT result = iterator->Current(nullptr);
  // A corrupt entry still counts as one, so damage is not mistaken for the end of the walk.
  if (result == S_OK || result == STG_E_DOCFILECORRUPT) return true;
  // Standing past the end is an answer, not an error; other failures are thrown.
  if (result == DISP_E_BADINDEX || SUCCEEDED(result)) return false;
  throw result;
}

ComPtr<IUDEntryGroup> UDCurrentEntryGroup(IUDEntryIterator* iterator) {
  ComPtr<IUDEntryGroup> group;
  ThrowIfFailed(iterator->Current(group.Receive()));
  return group;
}

bool UDEntryIsUsable(IUDEntryGroup* group) {
  // Success codes other than S_OK mark an entry as unusable; a failed call is thrown.
  return ThrowIfFailed(group->Validate(nullptr, nullptr)) == S_OK;
}

// Matching

MatchingInflectionIteratorRep_Entry_EX_50UserDict::MatchingInflectionIteratorRep_Entry_EX_50UserDict(
    const Dictionary_EX& owner, const UDFileInterfaces& file, IUDEntryIterator* iterator,
    const std::string& word)
    : owner_(owner), file_(file), iterator_(iterator), word_(UpperAsciiNarrow(word)) {
  TakeCurrentEntry();
  Search();
}

// Keeps the group and its form count for Search and Current. It must run before Search first reads
// them, and again after each Next that has not reached the end.
void MatchingInflectionIteratorRep_Entry_EX_50UserDict::TakeCurrentEntry() {
  group_ = UDCurrentEntryGroup(iterator_.Get());
  formCount_ = ReadNumber(group_.Get(), &IUDEntryGroup::get_SourceInflectionCount);
}

// Searches from form_ onward, that form included, then through later entries. With matches at
// forms 0 and 2, construction stops at 0, Advance moves to 1 and this stops at 2; the next Advance
// starts at 3 and, finding none, goes to the next entry.
void MatchingInflectionIteratorRep_Entry_EX_50UserDict::Search() {
  for (;;) {
    if (UDEntryIsUsable(group_.Get())) {
      const int32_t pos = ReadNumber(group_.Get(), &IUDEntryGroup::get_POS);
      const int32_t verbType = ReadNumber(group_.Get(), &IUDEntryGroup::get_VerbType);
      const int32_t adjectiveType = ReadNumber(group_.Get(), &IUDEntryGroup::get_AdjectiveType);
      for (; form_ < formCount_; ++form_) {
        // word_ is already upper case, so the form is raised too before its headword is derived.
        const std::string text = UpperAsciiNarrow(GetUDSourceInflectionA(group_.Get(), form_));
        if (!text.empty() && UDHeadwordOfForm(text, pos, verbType, adjectiveType) == word_ &&
            FormFitsACategory(group_.Get(), form_)) {
          return;
        }
      }
    }
    // The next entry is searched from its first form; at the end this also leaves form_ at 0, so
    // two exhausted iterators agree on it in Equals.
    form_ = 0;
    ThrowIfFailed(iterator_->Next());
    int32_t atEnd = 0;
    ThrowIfFailed(iterator_->AtEnd(&atEnd));
    if (atEnd != 0) {
      atEnd_ = true;
      return;
    }
    TakeCurrentEntry();
  }
}

ForwardIteratorRep_<Entry_EX>* MatchingInflectionIteratorRep_Entry_EX_50UserDict::Clone() {
  return new MatchingInflectionIteratorRep_Entry_EX_50UserDict(*this);
}

Entry_EX MatchingInflectionIteratorRep_Entry_EX_50UserDict::Current() {
  if (atEnd_) throw DISP_E_BADINDEX;
  return View(owner_, file_, group_.Get(), form_);
}

void MatchingInflectionIteratorRep_Entry_EX_50UserDict::Advance() {
  if (atEnd_) return;
  ++form_;
  Search();
}

bool MatchingInflectionIteratorRep_Entry_EX_50UserDict::Equals(const ForwardIteratorRep_& other) {
  const auto* same = dynamic_cast<const MatchingInflectionIteratorRep_Entry_EX_50UserDict*>(&other);
  return same != nullptr && same->form_ == form_ &&
         SameFilePosition(iterator_.Get(), same->iterator_.Get());
}

// Prefix

LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(
    const Dictionary_EX& owner, const UDFileInterfaces& file, IUDEntryIterator* iterator,
    const std::string& prefix)
    : owner_(owner), file_(file), iterator_(iterator), prefix_(UpperAsciiNarrow(prefix)) {
  SkipInvalid();
  Search();
}

void LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::SkipInvalid() {
  // UDCurrentEntryGroup would throw past the end, so the end is tested first.
  while (UDIteratorHasEntry(iterator_.Get()) &&
         !UDEntryIsUsable(UDCurrentEntryGroup(iterator_.Get()).Get())) {
    ThrowIfFailed(iterator_->Next());
  }
}

void LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::Search() {
  for (;;) {
    int32_t atEnd = 0;
    ThrowIfFailed(iterator_->AtEnd(&atEnd));
    if (atEnd != 0) {
      atEnd_ = true;
      return;
    }
    const ComPtr<IUDEntryGroup> group = UDCurrentEntryGroup(iterator_.Get());
    for (; form_ <= 4; ++form_) {
      const std::string text = UpperAsciiNarrow(GetUDSourceInflectionA(group.Get(), form_));
      // A form shorter than the prefix fails the comparison, as "RU" does against "RUN"; an empty
      // prefix fits each non-empty form.
      if (!text.empty() && text.compare(0, prefix_.size(), prefix_) == 0 &&
          FormFitsACategory(group.Get(), form_)) {
        entryMatched_ = true;
        return;
      }
    }
    // The first usable entry without a match ends the whole lookup, so entries with matches must
    // lie together. If forms 1 and 3 match, entryMatched_ is still true after form 4 and the walk
    // goes on.
    if (!entryMatched_) {
      atEnd_ = true;
      return;
    }
    form_ = 0;
    ThrowIfFailed(iterator_->Next());
    SkipInvalid();
    entryMatched_ = false;
  }
}

ForwardIteratorRep_<Entry_EX>* LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::Clone() {
  return new LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(*this);
}

Entry_EX LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::Current() {
  if (atEnd_) throw DISP_E_BADINDEX;
  return View(owner_, file_, UDCurrentEntryGroup(iterator_.Get()).Get(), form_);
}

void LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::Advance() {
  if (atEnd_) return;
  ++form_;
  Search();
}

bool LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict::Equals(const ForwardIteratorRep_& other) {
  const auto* same =
      dynamic_cast<const LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict*>(&other);
  return same != nullptr && same->form_ == form_ &&
         SameFilePosition(iterator_.Get(), same->iterator_.Get());
}

// Entry walk

EntryIteratorRep_Entry_EX_50UserDict::EntryIteratorRep_Entry_EX_50UserDict(
    const Dictionary_EX& owner, const UDFileInterfaces& file,
    IUDEntryBidirectionalIterator* iterator)
    : owner_(owner), file_(file), iterator_(iterator) {
  // Without an entry form_ keeps its initial 5, which is also where Advance leaves it at the end,
  // so Equals can match the two.
  if (UDIteratorHasEntry(iterator_.Get())) {
    form_ = HeadwordIndex(UDCurrentEntryGroup(iterator_.Get()).Get());
  }
}

BidirectionalIteratorRep_<Entry_EX>* EntryIteratorRep_Entry_EX_50UserDict::Clone() {
  return new EntryIteratorRep_Entry_EX_50UserDict(*this);
}

Entry_EX EntryIteratorRep_Entry_EX_50UserDict::Current() {
  return View(owner_, file_, UDCurrentEntryGroup(iterator_.Get()).Get(), form_);
}

// With the headword at 0 and only form 2 filled besides, form_ goes from 0 to 2 and then to 5,
// which moves the file iterator on and sets form_ to the next entry's headword. Forms below the
// headword are not visited.
void EntryIteratorRep_Entry_EX_50UserDict::Advance() {
  if (form_ < 5) {
    const ComPtr<IUDEntryGroup> group = UDCurrentEntryGroup(iterator_.Get());
    for (++form_; form_ < 5; ++form_) {
      if (!GetUDSourceInflectionA(group.Get(), form_).empty()) return;
    }
  }
  ThrowIfFailed(iterator_->Next());
  if (UDIteratorHasEntry(iterator_.Get())) {
    form_ = HeadwordIndex(UDCurrentEntryGroup(iterator_.Get()).Get());
  }
}

void EntryIteratorRep_Entry_EX_50UserDict::Retreat() {
  const int32_t headword = HeadwordIndex(UDCurrentEntryGroup(iterator_.Get()).Get());
  if (form_ == headword) {
    // 5 is one past the last form, so the loop below starts at form 4 of the previous entry.
    form_ = 5;
    ThrowIfFailed(iterator_->Previous());
  }
  const ComPtr<IUDEntryGroup> group = UDCurrentEntryGroup(iterator_.Get());
  const int32_t first = HeadwordIndex(group.Get());
  while (form_ > first) {
    --form_;
    // The headword form is accepted even when its text is empty, so the loop stops within the
    // entry.
    if (form_ == first || !GetUDSourceInflectionA(group.Get(), form_).empty()) return;
  }
}

bool EntryIteratorRep_Entry_EX_50UserDict::Equals(const BidirectionalIteratorRep_& other) {
  const auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_50UserDict*>(&other);
  return same != nullptr && same->form_ == form_ &&
         SameFilePosition(iterator_.Get(), same->iterator_.Get());
}

bool EntryIteratorRep_Entry_EX_50UserDict::AtBegin() {
  // This moves the file iterator as a probe; a step that succeeds is undone before answering.
  const HRESULT result = iterator_->Previous();
  if (result == S_OK) {
    iterator_->Next();
    return false;
  }
  if (result == DISP_E_BADINDEX) {
    // On the first entry, a later form still has the headword form before it.
    return form_ == HeadwordIndex(UDCurrentEntryGroup(iterator_.Get()).Get());
  }
  ThrowIfFailed(result);
  return false;
}

bool EntryIteratorRep_Entry_EX_50UserDict::AtEnd() { return !UDIteratorHasEntry(iterator_.Get()); }

// Group leaders

GroupLeaderIteratorRep_Entry_EX_50UserDict::GroupLeaderIteratorRep_Entry_EX_50UserDict(
    const Dictionary_EX& owner, const UDFileInterfaces& file,
    IUDEntryBidirectionalIterator* iterator)
    : owner_(owner), file_(file), iterator_(iterator) {
  if (!iterator_) ThrowIfFailed(file_.FileOrThrow().AllEntries(iterator_.Receive()));
}

BidirectionalIteratorRep_<Entry_EX>* GroupLeaderIteratorRep_Entry_EX_50UserDict::Clone() {
  return new GroupLeaderIteratorRep_Entry_EX_50UserDict(*this);
}

Entry_EX GroupLeaderIteratorRep_Entry_EX_50UserDict::Current() {
  const ComPtr<IUDEntryGroup> group = UDCurrentEntryGroup(iterator_.Get());
  return View(owner_, file_, group.Get(), HeadwordIndex(group.Get()));
}

void GroupLeaderIteratorRep_Entry_EX_50UserDict::Advance() { ThrowIfFailed(iterator_->Next()); }

void GroupLeaderIteratorRep_Entry_EX_50UserDict::Retreat() { ThrowIfFailed(iterator_->Previous()); }

bool GroupLeaderIteratorRep_Entry_EX_50UserDict::Equals(const BidirectionalIteratorRep_& other) {
  const auto* same = dynamic_cast<const GroupLeaderIteratorRep_Entry_EX_50UserDict*>(&other);
  // No form is compared, since an entry has a single place in this walk.
  return same != nullptr && SameFilePosition(iterator_.Get(), same->iterator_.Get());
}

bool GroupLeaderIteratorRep_Entry_EX_50UserDict::AtBegin() {
  const HRESULT result = iterator_->Previous();
  if (result == S_OK) {
    iterator_->Next();
    return false;
  }
  // Unlike in the form walk, being on the first entry is enough here.
  if (result == DISP_E_BADINDEX) return true;
  ThrowIfFailed(result);
  return false;
}

bool GroupLeaderIteratorRep_Entry_EX_50UserDict::AtEnd() {
  return !UDIteratorHasEntry(iterator_.Get());
}
