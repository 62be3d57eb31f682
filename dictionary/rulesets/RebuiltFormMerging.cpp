// Merging repeated copies of rebuilt fine parts of speech.
#include "dictionary/rulesets/RebuiltFormMerging.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/model/DictionaryHandleForwarding.h"
#include "core/model/Dictionary_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/model/PooledAllocator.h"
#include "dictionary/model/SameFinePOS.h"

namespace {

// Decides whether two readings have the same content and folds a repeated copy into the one its
// entry already holds. KeepEarlierCopy runs after a rebuild: it searches the entry for an equal
// reading with SameFormContent, moves the learning weights to it and removes the new copy.
// TakeOverCopiedWeights runs in place of a rebuild and gives the kept copy the weights a rebuild
// would have brought. A reading that is its own CF base is compared by its paraphrases in list
// order, any other reading by the identity of its base. Comparing renderings switches the
// dictionary's user value for a while, so that value has to be put back on every way out.
bool IsOwnBase(const FinePOS_EX& form) {
  return SameFinePOS(form.GetRep()->GetCFBase(form.GetIndex()), form);
}

bool SameSlot(const ArgumentSlotInfo& a, const ArgumentSlotInfo& b) {
  // Flag bits outside kValueFlags are ignored, so two slots that differ only there still count as
  // equal.
  if ((a.flags & ArgumentSlotInfo::kValueFlags) != (b.flags & ArgumentSlotInfo::kValueFlags)) {
    return false;
  }
  // The counts must agree before the loop, which reads only the counted codes; whatever the array
  // holds beyond them does not matter.
  const std::size_t codes = a.CodeCount();
  if (codes != b.CodeCount()) return false;
  for (std::size_t i = 0; i < codes; ++i) {
    if (a.codes[i] != b.codes[i]) return false;
  }
  for (std::size_t w = 0; w < ArgumentSlotInfo::kWordCount; ++w) {
    // The comparison ends at a terminator or at kWordSize, so leftover bytes after a short word
    // don't count and a word filling its whole field needs no terminator.
    if (std::strncmp(a.words[w], b.words[w], ArgumentSlotInfo::kWordSize) != 0) return false;
  }
  return true;
}

// Slots are compared position by position: the same slot contents in another order make a
// different frame.
bool SameFrame(const ArgumentFrame& a, const ArgumentFrame& b) {
  for (int slot = 0; slot < 3; ++slot) {
    if (!SameSlot(a.slots[slot], b.slots[slot])) return false;
  }
  return true;
}

// The fields of the rendering the dictionary's user value selects now.
bool SameSelectedRendering(EntryRep_EX& aRep, uint32_t a, EntryRep_EX& bRep, uint32_t b) {
  // The key lists must match in order too. Once they do, one list serves to read the inflections
  // of both sides.
  const std::vector<uint32_t> keys = aRep.GetTranslationInflectionKeys(a);
  if (keys != bRep.GetTranslationInflectionKeys(b)) return false;
  for (uint32_t key : keys) {
    if (aRep.GetTranslationInflection(a, key) != bRep.GetTranslationInflection(b, key)) {
      return false;
    }
  }
  return aRep.GetTranslationCode(a) == bRep.GetTranslationCode(b) &&
         aRep.GetTranslationPOS(a) == bRep.GetTranslationPOS(b) &&
         aRep.GetTransferPattern(a) == bRep.GetTransferPattern(b);
}

// Compares what holds for every dialect first, then each dialect's rendering in turn. The user
// value is only touched once the two dialect lists are known to be equal.
bool SameParaphrase(const Paraphrase_EX& a, const Paraphrase_EX& b) {
  EntryRep_EX& aRep = *a.GetRep();
  EntryRep_EX& bRep = *b.GetRep();
  const uint32_t ai = a.GetIndex();
  const uint32_t bi = b.GetIndex();
  if (aRep.IsParaphraseBlocked(ai) != bRep.IsParaphraseBlocked(bi) ||
      aRep.GetParaphrasePValue(ai) != bRep.GetParaphrasePValue(bi) ||
      aRep.GetTranslationKey(ai) != bRep.GetTranslationKey(bi) ||
      !(aRep.GetFeatureMask(ai) == bRep.GetFeatureMask(bi)) ||
      !SameFrame(aRep.GetArgumentFrame(ai), bRep.GetArgumentFrame(bi))) {
    return false;
  }
  const std::vector<uint32_t> dialects = aRep.GetTranslationDialects(ai);
  if (dialects != bRep.GetTranslationDialects(bi)) return false;
  // Both paraphrases are in one dictionary: one user value selects in both.
  const Dictionary_EX dictionary = aRep.GetDictionary();
  // The rendering getters answer for the user value set at the moment. With dialects 1 and 2, the
  // loop sets 1 and compares, sets 2 and compares, then the saved value returns.
  const uint32_t saved = dictionary.GetUserValue();
  bool same = true;
  try {
    for (uint32_t dialect : dialects) {
      dictionary.SetUserValue(dialect);
      if (!SameSelectedRendering(aRep, ai, bRep, bi)) {
        same = false;
        // Leaves the loop instead of returning, so that the saved user value is restored below.
        break;
      }
    }
  } catch (...) {
    // A getter that throws must not leave the dictionary switched to another dialect for its later
    // users.
    dictionary.SetUserValue(saved);
    throw;
  }
  dictionary.SetUserValue(saved);
  return same;
}

// Compares the reading's own values only; CF base and paraphrases are left to SameFormContent.
// Both p-values count, so a lowered copy (1000 became -3096) does not merge with a plain copy that
// still has 1000.
bool SameFields(const FinePOS_EX& a, const FinePOS_EX& b) {
  EntryRep_EX& aRep = *a.GetRep();
  EntryRep_EX& bRep = *b.GetRep();
  const uint32_t ai = a.GetIndex();
  const uint32_t bi = b.GetIndex();
  return aRep.GetGrammarSymbol(ai) == bRep.GetGrammarSymbol(bi) &&
         aRep.IsPrimed(ai) == bRep.IsPrimed(bi) &&
         aRep.GetLexicalFlag(ai) == bRep.GetLexicalFlag(bi) &&
         aRep.GetPriority(ai) == bRep.GetPriority(bi) && aRep.IsBlocked(ai) == bRep.IsBlocked(bi) &&
         aRep.IsHidden(ai) == bRep.IsHidden(bi) &&
         aRep.CannotBeginSent(ai) == bRep.CannotBeginSent(bi) &&
         aRep.CannotEndSent(ai) == bRep.CannotEndSent(bi) &&
         aRep.CannotBeginAndEndSent(ai) == bRep.CannotBeginAndEndSent(bi) &&
         aRep.GetPValue(ai, false) == bRep.GetPValue(bi, false) &&
         aRep.GetPValue(ai, true) == bRep.GetPValue(bi, true) &&
         aRep.GetCodes(ai) == bRep.GetCodes(bi) && aRep.GetFeatures(ai) == bRep.GetFeatures(bi);
}

bool SameStoredParaphrase(const EntryRep_EX_Temporary::ParaphraseRecord& a,
                          const EntryRep_EX_Temporary::ParaphraseRecord& b) {
  // A mask present on one side only counts as a difference; two masks are compared by value, not
  // by address.
  if (a.blocked != b.blocked || a.pValue != b.pValue || a.translationKey != b.translationKey ||
      (a.mask == nullptr) != (b.mask == nullptr) || (a.mask && !(*a.mask == *b.mask)) ||
      !SameFrame(a.frame, b.frame) || a.renderings.size() != b.renderings.size()) {
    return false;
  }
  // Renderings and their forms are paired by position, which the size checks make valid. Equal
  // ones stored in another order give false here, and the comparison through the model then
  // decides.
  for (std::size_t r = 0; r < a.renderings.size(); ++r) {
    const EntryRep_EX_Temporary::DialectRendering& x = a.renderings[r];
    const EntryRep_EX_Temporary::DialectRendering& y = b.renderings[r];
    if (x.dialect != y.dialect || x.transferPattern != y.transferPattern ||
        x.translationCode != y.translationCode || x.translationPOS != y.translationPOS ||
        x.forms.size() != y.forms.size()) {
      return false;
    }
    for (std::size_t f = 0; f < x.forms.size(); ++f) {
      if (x.forms[f].key != y.forms[f].key || x.forms[f].text != y.forms[f].text) return false;
    }
  }
  return true;
}

// True when a and b are CF bases of one temporary entry whose records hold equal values: they
// then answer every read alike, so they have the same content. False says nothing.
bool SameStoredBases(const FinePOS_EX& a, const FinePOS_EX& b) {
  // The cast gives null for a reading that is not in a temporary entry. Requiring the same entry
  // on both sides means both indexes refer to one store of records.
  auto* entry = dynamic_cast<EntryRep_EX_Temporary*>(a.GetRep());
  if (entry == nullptr || entry != b.GetRep()) return false;
  const EntryRep_EX_Temporary::FinePOSRecord& x = entry->StoredFinePOS(a.GetIndex());
  const EntryRep_EX_Temporary::FinePOSRecord& y = entry->StoredFinePOS(b.GetIndex());
  // A record that is its own CF base points to itself; a CF member points elsewhere and is left to
  // the slower comparison.
  if (x.cfBase != &x || y.cfBase != &y) return false;
  if (x.grammarSymbol != y.grammarSymbol || x.primed != y.primed ||
      x.lexicalFlag != y.lexicalFlag || x.priority != y.priority || x.blocked != y.blocked ||
      x.hidden != y.hidden || x.cannotBeginSent != y.cannotBeginSent ||
      x.cannotEndSent != y.cannotEndSent || x.cannotBeginAndEndSent != y.cannotBeginAndEndSent ||
      x.pValues[0] != y.pValues[0] || x.pValues[1] != y.pValues[1] || !(x.codes == y.codes) ||
      x.features != y.features || x.paraphrases.size() != y.paraphrases.size()) {
    return false;
  }
  // Only p is tested against its end: the sizes were found equal above, so q cannot run past its
  // own.
  for (auto p = x.paraphrases.begin(), q = y.paraphrases.begin(); p != x.paraphrases.end();
       ++p, ++q) {
    if (!SameStoredParaphrase(**p, **q)) return false;
  }
  return true;
}

// IteratorElements in the thread's pooled blocks: made for every copy answered from a note.
template <class T>
std::vector<T, PooledAllocator<T>> PooledElements(ForwardIterator<T> iterator) {
  std::vector<T, PooledAllocator<T>> elements;
  for (; !iterator.AtEnd(); iterator.Advance()) elements.push_back(iterator.Current());
  return elements;
}

// True when kept is a reading of a temporary dictionary that holds no learning weight at all:
// there is none to take away.
bool KeepsNoWeights(const FinePOS_EX& kept) {
  EntryRep_EX_Temporary* entry = kept.GetRep()->AsTemporary();
  DictionaryRep_EX_Temporary* owner = entry != nullptr ? entry->Owner() : nullptr;
  if (owner == nullptr) return false;
  // The count covers the whole dictionary, so a single weight on some other reading already gives
  // false and sends the caller through the full transfer.
  const TempDict_EX_DictionaryLearningInterface* weights = owner->LearningInterfaceIfMade();
  return weights == nullptr || weights->WeightCount() == 0;
}

// True when a rebuild of found into a temporary dictionary (whose weights are always available)
// would copy no learning weight: found's dictionary keeps none available, or none for found's
// paraphrases.
bool CopiesNoWeight(const FinePOS_EX& found) {
  EntryRep_EX& source = *found.GetRep();
  // A compiled dictionary is asked without a handle, whose count many threads would share.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* weights =
      source.AsCompiled() != nullptr
          ? FindLearningCapability(*source.AsCompiled()->Owner(), /*requireAvailable=*/true)
          : source.GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
  if (weights == nullptr) return true;
  // Walks the paraphrases without collecting them and stops at the first one that has a weight.
  for (ForwardIterator<Paraphrase_EX> it = source.GetParaphrases(found.GetIndex()); !it.AtEnd();
       it.Advance()) {
    float weight = 0.0f;
    if (weights->GetWeight(found, it.Current(), &weight)) return false;
  }
  return true;
}

}  // namespace

bool SameFormContent(const FinePOS_EX& a, const FinePOS_EX& b) {
  // Rebuilding the same reading again makes a record equal to the one kept: that is decided
  // from the records; anything else goes through the model.
  if (SameStoredBases(a, b)) return true;
  if (!SameFields(a, b)) return false;
  const bool aIsBase = IsOwnBase(a);
  if (aIsBase != IsOwnBase(b)) return false;
  if (!aIsBase) {
    // Bases are compared by identity, not content. This finds repeated members because CopyOfBase
    // merges equal bases first, so two copies of one member point to the same kept base. The
    // members' own paraphrases are not looked at.
    return SameFinePOS(a.GetRep()->GetCFBase(a.GetIndex()), b.GetRep()->GetCFBase(b.GetIndex()));
  }
  const std::vector<Paraphrase_EX> aParaphrases =
      IteratorElements(a.GetRep()->GetParaphrases(a.GetIndex()));
  const std::vector<Paraphrase_EX> bParaphrases =
      IteratorElements(b.GetRep()->GetParaphrases(b.GetIndex()));
  if (aParaphrases.size() != bParaphrases.size()) return false;
  for (std::size_t i = 0; i < aParaphrases.size(); ++i) {
    if (!SameParaphrase(aParaphrases[i], bParaphrases[i])) return false;
  }
  return true;
}

// Returns the reading to use from now on: the earlier equal one, or rebuilt itself when there is
// none. After a merge rebuilt is no longer in the entry, so callers must go on with the answer.
// With basesOnly, only readings that are their own CF base take part, on either side.
FinePOS_EX KeepEarlierCopy(const Entry_EX& entry, const FinePOS_EX& rebuilt, bool basesOnly) {
  if (basesOnly && !IsOwnBase(rebuilt)) return rebuilt;
  std::optional<FinePOS_EX> earlier;
  for (const FinePOS_EX& form : IteratorElements(entry.GetRep()->GetFinePOSes())) {
    // The rebuilt reading is already in the entry's list; without this test it would match itself
    // and be removed as its own duplicate.
    if (SameFinePOS(form, rebuilt)) continue;
    if (basesOnly && !IsOwnBase(form)) continue;
    if (SameFormContent(form, rebuilt)) {
      earlier = form;
      break;
    }
  }
  if (!earlier) return rebuilt;

  // Equal content means equal paraphrase lists, pair by pair.
  auto* weights = entry.GetDictionary().GetLearningInterface(/*requireAvailable=*/false);
  // Weights are stored per reading and paraphrase. A CF member is merged without this step, as its
  // paraphrases were not compared and need not pair up.
  if (weights != nullptr && IsOwnBase(rebuilt)) {
    const std::vector<Paraphrase_EX> from =
        IteratorElements(rebuilt.GetRep()->GetParaphrases(rebuilt.GetIndex()));
    const std::vector<Paraphrase_EX> to =
        IteratorElements(earlier->GetRep()->GetParaphrases(earlier->GetIndex()));
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
      float weight = 0.0f;
      // The newer state wins: a weight on rebuilt replaces the earlier copy's, and a missing one
      // clears it. Both lists stand in the same order here, so index i pairs with index i.
      if (weights->GetWeight(rebuilt, from[i], &weight)) {
        weights->SetWeight(*earlier, to[i], weight);
        weights->RemoveWeight(rebuilt, from[i]);
      } else {
        weights->RemoveWeight(*earlier, to[i]);
      }
    }
  }
  // Comes last, because the transfer above still reads rebuilt's paraphrases and weights.
  entry.GetRep()->RemoveFinePOS(rebuilt);
  return *earlier;
}

// Answers false when the weights can't be carried over, and Accept then does a real rebuild. It
// expects found to be its own CF base, as LoweredCopyKey ensures, and kept to be the copy made
// from it.
bool TakeOverCopiedWeights(const FinePOS_EX& found, const FinePOS_EX& kept) {
  // Both halves are needed: nothing to copy is not enough while the kept copy may hold an old
  // weight that has to go.
  if (KeepsNoWeights(kept) && CopiesNoWeight(found)) return true;
  const auto from = PooledElements(found.GetRep()->GetParaphrases(found.GetIndex()));
  const auto to = PooledElements(kept.GetRep()->GetParaphrases(kept.GetIndex()));
  const Dictionary_EX target = kept.GetRep()->GetDictionary();
  // An empty element means that found has no weight for that paraphrase. If either learning
  // interface is unavailable, all stay empty and the last loop only removes weights.
  std::vector<std::optional<float>, PooledAllocator<std::optional<float>>> copied(from.size());
  if (!from.empty()) {
    auto* sourceWeights =
        found.GetRep()->GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
    auto* copyWeights = target.GetLearningInterface(/*requireAvailable=*/true);
    if (sourceWeights != nullptr && copyWeights != nullptr) {
      for (std::size_t i = 0; i < from.size(); ++i) {
        float weight = 0.0f;
        if (!sourceWeights->GetWeight(found, from[i], &weight)) continue;
        // Weights are gathered first and written later, so giving up here leaves the kept copy
        // untouched.
        if (!std::isfinite(weight)) return false;
        copied[i] = weight;
      }
    }
  }
  // A temporary entry lists a reading's paraphrases newest first, so the rebuild's paraphrases,
  // added in found's order, and the kept copy's equal ones come in the reverse order of found's.
  if (auto* weights = target.GetLearningInterface(/*requireAvailable=*/false)) {
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
      // With three paraphrases, to[0] takes copied[2], to[1] takes copied[1] and to[2] takes
      // copied[0].
      const std::optional<float>& weight = copied[from.size() - 1 - i];
      if (weight) {
        weights->SetWeight(kept, to[i], *weight);
      } else {
        // A weight left from an earlier acceptance would otherwise outlive the one it was copied
        // from.
        weights->RemoveWeight(kept, to[i]);
      }
    }
  }
  return true;
}
