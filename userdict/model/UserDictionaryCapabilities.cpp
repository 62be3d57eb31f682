// The user dictionary's information, in-order and browsing capabilities.
#include "userdict/model/UserDictionaryCapabilities.h"

#include <stdexcept>

#include "platform/Bstr.h"
#include "userdict/model/DictionaryRep_EX_50UserDict.h"
#include "userdict/model/EntryRep_EX_50UserDict.h"
#include "userdict/model/UserDictionaryIterators.h"

using namespace platform;

// Answers size questions from the file object, hands out in-order iterators, and leads from entry
// handles back to the view behind them. Begin, End and At each open a new walk of the file, set
// its position if needed, and wrap it in an iterator together with the dictionary. Find instead
// starts its walk at the headword and compares views until one equals the entry or the headword
// changes.
EntryRep_EX_50UserDict& UserDictionaryViewOf(const FinePOS_EX& finePOS) {
  auto* view = dynamic_cast<EntryRep_EX_50UserDict*>(finePOS.GetRep());
  if (view == nullptr) {
    throw std::invalid_argument("the fine part of speech is not one of a user dictionary's entries");
  }
  return *view;
}

EntryRep_EX_50UserDict& UserDictionaryViewOf(const Paraphrase_EX& paraphrase) {
  // The cast answers null for a representation of another type and for a null one, so both are
  // refused.
  auto* view = dynamic_cast<EntryRep_EX_50UserDict*>(paraphrase.GetRep());
  if (view == nullptr) {
    throw std::invalid_argument("the paraphrase is not one of a user dictionary's entries");
  }
  // The paraphrase's fine part of speech is index 0 of the same view.
  return *view;
}

namespace {

int32_t ReadFileNumber(const UDFileInterfaces& file, HRESULT (IUDFile::*getter)(int32_t*)) {
  // Only a missing IUDFile yields 0; a getter that fails still throws.
  if (!file.file) return 0;
  int32_t value = 0;
  ThrowIfFailed((file.file.Get()->*getter)(&value));
  return value;
}

}  // namespace

uint32_t Dictionary_EX_UD_MiscDictInfoIface::NumberOfEntries() {
  return static_cast<uint32_t>(ReadFileNumber(file_, &IUDFile::get_EntryCount));
}

uint32_t Dictionary_EX_UD_MiscDictInfoIface::FileSize() {
  return static_cast<uint32_t>(ReadFileNumber(file_, &IUDFile::get_FileSize));
}

bool Dictionary_EX_UD_MiscDictInfoIface::Modifiable() {
  return ReadFileNumber(file_, &IUDFile::get_IsOpen) != 0;
}

ComPtr<IUDEntryBidirectionalIterator> Dict_UD50_InOrderDictionaryIteratorInterface::NewWalk() {
  ComPtr<IUDEntryBidirectionalIterator> walk;
  ThrowIfFailed(file_.FileOrThrow().AllEntries(walk.Receive()));
  return walk;
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Wrap(
    IUDEntryBidirectionalIterator* walk) {
  return BidirectionalIterator<Entry_EX>(
      new GroupLeaderIteratorRep_Entry_EX_50UserDict(Dictionary_EX(owner_), file_, walk));
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Begin() {
  // The temporary walk is released after Wrap returns; the iterator keeps its own reference by
  // then.
  return Wrap(NewWalk().Get());
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::End() {
  const ComPtr<IUDEntryBidirectionalIterator> walk = NewWalk();
  int32_t count = 0;
  ThrowIfFailed(walk->Count(&count));
  // Positions count from 0, so the count itself is the place after the last entry: with 3 entries,
  // 0 to 2 are entries and 3 is the end.
  ThrowIfFailed(walk->SetPosition(static_cast<uint32_t>(count)));
  return Wrap(walk.Get());
}

uint32_t Dict_UD50_InOrderDictionaryIteratorInterface::EntryCount() {
  int32_t count = 0;
  ThrowIfFailed(NewWalk()->Count(&count));
  return static_cast<uint32_t>(count);
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::At(uint32_t index) {
  const ComPtr<IUDEntryBidirectionalIterator> walk = NewWalk();
  ThrowIfFailed(walk->SetPosition(index));
  return Wrap(walk.Get());
}

uint32_t Dict_UD50_InOrderDictionaryIteratorInterface::IndexOf(
    BidirectionalIterator<Entry_EX> iterator) {
  iterator.MakeUnique();
  auto& rep = dynamic_cast<GroupLeaderIteratorRep_Entry_EX_50UserDict&>(*iterator.GetRep());
  int32_t position = 0;
  ThrowIfFailed(rep.FileIterator()->Position(&position));
  return static_cast<uint32_t>(position);
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Find(Entry_EX entry) {
  const std::string headword = entry.GetHeadword();
  ScopedBstr word(WidenUserDictionaryWord(headword));
  ComPtr<IUDEntryBidirectionalIterator> walk;
  ThrowIfFailed(file_.FileOrThrow().EntriesFrom(word.Get(), walk.Receive()));
  const Dictionary_EX owner(owner_);
  while (UDIteratorHasEntry(walk.Get())) {
    const ComPtr<IUDEntryGroup> group = UDCurrentEntryGroup(walk.Get());
    int32_t headwordIndex = 0;
    ThrowIfFailed(group->get_HeadwordIndex(&headwordIndex));
    // Candidates are viewed at their headword form, the form that the iterators handed out here
    // also show.
    const Entry_EX view(new EntryRep_EX_50UserDict(owner, file_, group.Get(),
                                                   static_cast<uint32_t>(headwordIndex)));
    // Wrap takes the walk as it stands, so the iterator returned is already at the match.
    if (entry.GetRep()->Equals(view.GetRep())) return Wrap(walk.Get());
    // Entries that differ only in ASCII case stay in the search: for "Run" the loop passes over
    // "RUN" and "run" but stops at "runs".
    if (UpperAsciiNarrow(view.GetHeadword()) != UpperAsciiNarrow(headword)) break;
    ThrowIfFailed(walk->Next());
  }
  return End();
}

ComPtr<IDispatch> Dict_EX50_UDBrowsingAndEditingInterface::EntryGroupOf(Paraphrase_EX paraphrase) {
  // The view's group pointer becomes a counted reference, so the result can outlive the view.
  return ComPtr<IDispatch>(UserDictionaryViewOf(paraphrase).Group());
}
