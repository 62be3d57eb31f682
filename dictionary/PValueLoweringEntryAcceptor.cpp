// The p-value lowering acceptor.
#include "dictionary/PValueLoweringEntryAcceptor.h"

#include <algorithm>
#include <vector>

#include "core/Dictionary_EX.h"
#include "dictionary/EntryRebuilding.h"
#include "dictionary/EntryRep_EX.h"
#include "dictionary/FindOrAddEntry.h"
#include "dictionary/IteratorElements.h"
#include "dictionary/RebuiltFormMerging.h"
#include "dictionary/SameFinePOS.h"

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

}  // namespace

int16_t LowerPValue(int16_t value) {
  return static_cast<int16_t>(std::max<int32_t>(value - kSpellingVariantPValueDrop, INT16_MIN));
}

bool PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep::Accept(
    Entry_EX& entry, const Dictionary_EX& temporaryDictionary) {
  // An entry that an inner acceptor rebuilt is itself in the temporary dictionary under this
  // headword. The lowered copies go to another entry of that headword: written into the found
  // one, they would be found and lowered again on every later acceptance, and lookups of the word
  // as written would hand them out.
  const Entry_EX target = FindOrAddEntry(temporaryDictionary, entry.GetHeadword(), &entry);
  for (const FinePOS_EX& found : IteratorElements(entry.GetRep()->GetFinePOSes())) {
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
    KeepEarlierCopy(target, form, /*basesOnly=*/false);
  }
  entry = target;
  return true;
}

EntryAcceptor<Entry_EX> MakePValueLoweringAcceptor() { return PValueLoweringEntryAcceptor(); }
