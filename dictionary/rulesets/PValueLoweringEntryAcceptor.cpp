// The p-value lowering acceptor.
#include "dictionary/rulesets/PValueLoweringEntryAcceptor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/rulesets/EntryRebuilding.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/temporary/RebuiltFormMemo.h"
#include "dictionary/rulesets/RebuildAttempts.h"
#include "dictionary/rulesets/RebuiltFormMerging.h"
#include "dictionary/model/SameFinePOS.h"

namespace {

// A copy of base with its paraphrases in the temporary dictionary's entry of base's headword;
// an equal copy made before is reused.
FinePOS_EX CopyOfBase(const FinePOS_EX& base, const Dictionary_EX& temporaryDictionary) {
  const Entry_EX target =
      FindOrAddEntry(temporaryDictionary, Entry_EX(base.GetRep()).GetHeadword());
  FinePOS_EX copy = RebuildEntryForForm(base, target);
  for (const Paraphrase_EX& paraphrase :
       IteratorElements(base.GetRep()->GetParaphrases(base.GetIndex()))) {
    RebuildEntryWithLearning(base, paraphrase, copy);
  }
  return KeepEarlierCopy(target, copy, /*basesOnly=*/true);
}

// Adds to target a copy of found with lowered p-values and no priority, keeping an earlier equal
// copy instead when there is one (merged then tells so); answers the fine POS kept.
FinePOS_EX AddLoweredCopy(const FinePOS_EX& found, const Entry_EX& target,
                          const Dictionary_EX& temporaryDictionary, bool* merged) {
  EntryRep_EX& source = *found.GetRep();
  const uint32_t f = found.GetIndex();
  FinePOS_EX form = RebuildEntryForForm(found, target);
  EntryRep_EX& copy = *form.GetRep();
  const uint32_t n = form.GetIndex();
  copy.SetPValue(n, LowerPValue(copy.GetPValue(n, /*second=*/true)), /*second=*/true);
  copy.SetPValue(n, LowerPValue(copy.GetPValue(n, /*second=*/false)), /*second=*/false);
  copy.SetPriority(n, 0);
  const FinePOS_EX base = source.GetCFBase(f);
  if (!SameFinePOS(base, found)) {
    copy.SetCFBase(n, CopyOfBase(base, temporaryDictionary));
  } else {
    for (const Paraphrase_EX& paraphrase : IteratorElements(source.GetParaphrases(f))) {
      RebuildEntryWithLearning(found, paraphrase, form);
    }
  }
  const FinePOS_EX kept = KeepEarlierCopy(target, form, /*basesOnly=*/false);
  *merged = !SameFinePOS(kept, form);
  return kept;
}

// Names the lowered copies in the notes of kept copies.
constexpr char kLoweredCopyRecipe = 0;

// The note key of found's lowered copy in target: for a reading that is its own CF base, of a
// compiled entry or of a temporary one. None for any other reading: its copy is always rebuilt.
std::optional<RebuiltFormKey> LoweredCopyKey(const FinePOS_EX& found, const Entry_EX& target) {
  EntryRep_EX& source = *found.GetRep();
  if (!SameFinePOS(source.GetCFBase(found.GetIndex()), found)) return std::nullopt;
  RebuiltFormKey key;
  key.sourceIndex = found.GetIndex();
  key.recipe = &kLoweredCopyRecipe;
  key.targetUserValue = target.GetDictionary().GetUserValue();
  if (auto* compiled = source.AsCompiled()) {
    key.sourceDictionary = compiled->Owner();
    key.sourceUserValue = compiled->Owner()->GetUserValue();
    return key;
  }
  if (auto* temporary = source.AsTemporary()) {
    key.sourceUserValue = source.GetDictionary().GetUserValue();
    key.sourceSerial = temporary->Serial();
    key.sourceRevision = temporary->Revision();
    return key;
  }
  return std::nullopt;
}

}  // namespace

int16_t LowerPValue(int16_t value) {
  return static_cast<int16_t>(std::max<int32_t>(value - kSpellingVariantPValueDrop, INT16_MIN));
}

bool PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep::Accept(
    Entry_EX& entry, const Dictionary_EX& temporaryDictionary) {
  NoteRebuildAttempt();
  // An entry that an inner acceptor rebuilt is itself in the temporary dictionary under this
  // headword. The lowered copies go to another entry of that headword: written into the found
  // one, they would be found and lowered again on every later acceptance, and lookups of the word
  // as written would hand them out.
  const Entry_EX target = FindOrAddEntry(temporaryDictionary, entry.GetHeadword(), &entry);
  EntryRep_EX_Temporary* kept = RebuiltFormReuse() ? target.GetRep()->AsTemporary() : nullptr;
  for (const FinePOS_EX& found : IteratorElements(entry.GetRep()->GetFinePOSes())) {
    const std::optional<RebuiltFormKey> key =
        kept != nullptr ? LoweredCopyKey(found, target) : std::nullopt;
    if (!key) {
      bool merged = false;
      AddLoweredCopy(found, target, temporaryDictionary, &merged);
      continue;
    }
    // While the reading and the target entry are as a note saw them, a rebuild would equal the
    // copy kept there and be thrown away again.
    RebuiltFormMemo& memo = kept->RebuiltForms();
    if (const std::optional<uint32_t> index = memo.Find(*key, kept->Revision())) {
      if (TakeOverCopiedWeights(found, FinePOS_EX(target, *index))) continue;
    }
    const uint64_t before = kept->Revision();
    bool merged = false;
    const FinePOS_EX made = AddLoweredCopy(found, target, temporaryDictionary, &merged);
    // A copy merged into an earlier one is gone again: the entry is as it was.
    if (merged) kept->ForgetUndoneChanges(before);
    if (key->sourceSerial != 0) {
      memo.Remember(*key, made.GetIndex(), kept->Revision());
    } else {
      memo.Remember(found.GetRep()->GetDictionary(), *key, made.GetIndex(), kept->Revision());
    }
  }
  entry = target;
  return true;
}

EntryAcceptor<Entry_EX> MakePValueLoweringAcceptor() { return PValueLoweringEntryAcceptor(); }
