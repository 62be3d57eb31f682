// Learning weights kept in the learning words of user-dictionary entries.
#include "userdict/model/UDStatisticsInterface.h"

#include <algorithm>
#include <cmath>

#include "platform/PersistFile.h"
#include "userdict/LearningWeight.h"
#include "userdict/model/EntryRep_EX_50UserDict.h"
#include "userdict/model/UserDictionaryCapabilities.h"

using namespace platform;

namespace {

// Reads and writes the learning count and learning flags of single forms through the entry groups.
// Reading goes straight to the group behind the views; writing replaces the entry in the file with
// a changed copy and only then updates that group. Clearing walks the file's entries and replaces
// them one by one. These operations hold the object's lock, and their failed COM calls come out as
// thrown HRESULTs.
int32_t Read(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(int32_t, int32_t*),
             int32_t form) {
  int32_t value = 0;
  ThrowIfFailed((group->*getter)(form, &value));
  return value;
}

// The form of a pair, when both handles are views of a user dictionary.
struct Pair {
  // Not counted: the group stays alive through the paraphrase handle held during the call.
  IUDEntryGroup* group;
  int32_t form;
};

Pair PairOf(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  return {UserDictionaryViewOf(paraphrase).Group(),
          static_cast<int32_t>(UserDictionaryViewOf(finePOS).FormIndex())};
}

ComPtr<IUDEntryGroup> CloneOf(IUDEntryGroup* group) {
  ComPtr<IUDEntryGroup> copy;
  ThrowIfFailed(group->Clone(copy.Receive()));
  return copy;
}

}  // namespace

UDStatisticsInterface::~UDStatisticsInterface() {
  ComPtr<IPersistFile> persist;
  // An object without IPersistFile is simply not saved; nothing is thrown, since a destructor must
  // not let an exception out.
  if (file_.given && SUCCEEDED(QueryInterfaceInto(file_.given.Get(), IID_IPersistFile, persist))) {
    // Every change was committed when it was made; a failed final commit loses nothing.
    persist->Save(nullptr, 1);
  }
}

bool UDStatisticsInterface::GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight) {
  CriticalSectionHolder hold(lock_);
  // PairOf would throw for another dictionary's handles; this test answers false first and leaves
  // *weight untouched.
  if (dynamic_cast<EntryRep_EX_50UserDict*>(finePOS.GetRep()) == nullptr ||
      dynamic_cast<EntryRep_EX_50UserDict*>(paraphrase.GetRep()) == nullptr) {
    return false;
  }
  const Pair pair = PairOf(finePOS, paraphrase);
  const int32_t flags = Read(pair.group, &IUDEntryGroup::get_LearningFlags, pair.form);
  const int32_t count = Read(pair.group, &IUDEntryGroup::get_LearningCount, pair.form);
  const float w = LearningWeightOfForm(static_cast<uint32_t>(count), static_cast<uint32_t>(flags));
  *weight = std::clamp(w, -1.0f, 1.0f);
  return true;
}

void UDStatisticsInterface::SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight) {
  CriticalSectionHolder hold(lock_);
  const Pair pair = PairOf(finePOS, paraphrase);
  // std::clamp passes NaN through, so NaN is turned into 0 separately; 1.7 becomes 1.
  const float clamped = std::isnan(weight) ? 0.0f : std::clamp(weight, -1.0f, 1.0f);
  const int32_t word = static_cast<int32_t>(FixedPointLearningWord(clamped));
  // The form's other flag bits are kept.
  const int32_t flags = Read(pair.group, &IUDEntryGroup::get_LearningFlags, pair.form) |
                        static_cast<int32_t>(kFixedPointLearningFlags);
  // The view's group must not change before the file accepts the replacement, so both the old and
  // the new record are copies; a throw from ReplaceEntry leaves the view as it was.
  const ComPtr<IUDEntryGroup> stored = CloneOf(pair.group);
  const ComPtr<IUDEntryGroup> changed = CloneOf(pair.group);
  ThrowIfFailed(changed->put_LearningCount(pair.form, word));
  ThrowIfFailed(changed->put_LearningFlags(pair.form, flags));
  IUDFile& file = file_.FileOrThrow();
  ThrowIfFailed(file.ReplaceEntry(stored.Get(), changed.Get(), nullptr));
  // The file has it; now the view's own group, and every holder of it, sees it too.
  ThrowIfFailed(pair.group->put_LearningCount(pair.form, word));
  ThrowIfFailed(pair.group->put_LearningFlags(pair.form, flags));
}

void UDStatisticsInterface::RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase) {
  // No lock is taken here; SetWeight holds it for the whole change.
  SetWeight(finePOS, paraphrase, 0.0f);
}

void UDStatisticsInterface::ClearAll() {
  CriticalSectionHolder hold(lock_);
  ComPtr<IUDEntryBidirectionalIterator> it;
  ThrowIfFailed(file_.FileOrThrow().get_Entries(it.Receive()));
  for (;;) {
    int32_t atEnd = 0;
    ThrowIfFailed(it->AtEnd(&atEnd));
    if (atEnd != 0) break;
    ComPtr<IUDEntryGroup> group;
    ThrowIfFailed(it->Current(group.Receive()));
    const ComPtr<IUDEntryGroup> cleared = CloneOf(group.Get());
    // Forms 0 to 4. Unlike RemoveWeight this drops the flags too, so a cleared form reads as a use
    // count of 0.
    for (int32_t i = 0; i < 5; ++i) {
      ThrowIfFailed(cleared->put_LearningFlags(i, 0));
      ThrowIfFailed(cleared->put_LearningCount(i, 0));
    }
    ComPtr<IUDEntryBidirectionalIterator> next;
    ThrowIfFailed(file_.FileOrThrow().ReplaceEntry(group.Get(), cleared.Get(), next.Receive()));
    // The walk goes on from the iterator that ReplaceEntry hands back, and Next then steps off the
    // entry just rewritten.
    it = next;
    ThrowIfFailed(it->Next());
  }
}
