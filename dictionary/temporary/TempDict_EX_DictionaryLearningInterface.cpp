// The in-memory learning weights of a temporary dictionary.
#include "dictionary/temporary/TempDict_EX_DictionaryLearningInterface.h"

#include <algorithm>
#include <functional>

#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/learning/FiniteLearningWeight.h"

namespace {

// Handles of the same entry order by index; handles of different entries by the identity of
// their entry objects.
template <class Handle>
int CompareHandles(const Handle& a, const Handle& b) {
  EntryRep_EX* entryA = a.GetRep();
  EntryRep_EX* entryB = b.GetRep();
  // Two distinct objects may stand for one entry, so Equals is asked when the pointers differ;
  // only then do indexes compare, as they are serials within one entry.
  if (entryA == entryB || entryA->Equals(entryB)) {
    if (a.GetIndex() == b.GetIndex()) return 0;
    return a.GetIndex() < b.GetIndex() ? -1 : 1;
  }
  // std::less orders unrelated pointers consistently, which the built-in < does not promise.
  return std::less<const EntryRep_EX*>()(entryA, entryB) ? -1 : 1;
}

template <class Handle>
bool IsRecord(const Handle& handle, const EntryRep_EX* entry, uint32_t index) {
  return handle.GetRep() == entry && handle.GetIndex() == index;
}

}  // namespace

bool TempDict_EX_DictionaryLearningInterface::KeyOrder::operator()(const Key& a,
                                                                   const Key& b) const {
  // The fine POS decides first and the paraphrase breaks ties: with handles of one entry, (2, 9)
  // sorts before (3, 1).
  const int finePOS = CompareHandles(a.finePOS, b.finePOS);
  if (finePOS != 0) return finePOS < 0;
  return CompareHandles(a.paraphrase, b.paraphrase) < 0;
}

TempDict_EX_DictionaryLearningInterface::~TempDict_EX_DictionaryLearningInterface() = default;

void TempDict_EX_DictionaryLearningInterface::ClearAll() { weights_.clear(); }

bool TempDict_EX_DictionaryLearningInterface::GetWeight(FinePOS_EX finePOS,
                                                        Paraphrase_EX paraphrase, float* weight) {
  auto found = weights_.find(Key{finePOS, paraphrase});
  // On a miss *weight is left as the caller had it, so only a true result makes it meaningful.
  if (found == weights_.end()) return false;
  *weight = found->second;
  return true;
}

void TempDict_EX_DictionaryLearningInterface::RemoveWeight(FinePOS_EX finePOS,
                                                           Paraphrase_EX paraphrase) {
  // Erasing by key does nothing when the pair has no weight.
  weights_.erase(Key{finePOS, paraphrase});
}

void TempDict_EX_DictionaryLearningInterface::SetWeight(FinePOS_EX finePOS,
                                                        Paraphrase_EX paraphrase, float weight) {
  // Checked before the map is touched, so a weight refused here by an exception leaves the stored
  // one as it was.
  RequireFiniteLearningWeight(weight);
  // try_emplace leaves an existing weight alone and returns its position, so one search serves
  // both adding and overwriting.
  auto [position, added] = weights_.try_emplace(Key{finePOS, paraphrase}, weight);
  if (!added) position->second = weight;
}

bool TempDict_EX_DictionaryLearningInterface::IsAvailable() { return true; }

// The path is ignored: weights are kept only in the map.
void TempDict_EX_DictionaryLearningInterface::AttachStatsFile(const char*) {}

void TempDict_EX_DictionaryLearningInterface::RemoveWeightsOf(
    const EntryRep_EX* entry, const uint32_t* finePOS, const std::vector<uint32_t>& paraphrases) {
  // The whole map is scanned because a record can occur in either half of a key. With *finePOS 3
  // and paraphrases {4, 5}, a pair goes if its fine POS is 3 or its paraphrase is 4 or 5. A null
  // finePOS leaves only the paraphrase test, and an empty list then removes nothing.
  std::erase_if(weights_, [&](const auto& weight) {
    const Key& key = weight.first;
    if (finePOS != nullptr && IsRecord(key.finePOS, entry, *finePOS)) return true;
    return std::any_of(paraphrases.begin(), paraphrases.end(), [&](uint32_t paraphrase) {
      return IsRecord(key.paraphrase, entry, paraphrase);
    });
  });
}
