// Fine-POS and paraphrase copies for the rewriting acceptors.
#include "dictionary/rulesets/EntryRebuilding.h"

#include <cstdint>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/model/EntryRep_EX.h"

namespace {

// Puts a dictionary's user value back however the scope is left.
class UserValueRestorer {
 public:
  // Keeps a reference, so the dictionary object must outlive the restorer.
  explicit UserValueRestorer(const Dictionary_EX& dictionary)
      : dictionary_(dictionary), saved_(dictionary.GetUserValue()) {}
  ~UserValueRestorer() { dictionary_.SetUserValue(saved_); }
  // A copy would write the saved value back a second time, perhaps over a value set in the
  // meantime.
  UserValueRestorer(const UserValueRestorer&) = delete;
  UserValueRestorer& operator=(const UserValueRestorer&) = delete;

 private:
  const Dictionary_EX& dictionary_;
  uint32_t saved_;
};

// The dialect-dependent fields of the rendering source's dictionary selects now, written into
// the rendering of the destination dictionary's current user value.
void CopySelectedRendering(const Paraphrase_EX& source, const Paraphrase_EX& destination) {
  EntryRep_EX& from = *source.GetRep();
  EntryRep_EX& to = *destination.GetRep();
  const uint32_t s = source.GetIndex();
  const uint32_t d = destination.GetIndex();
  const std::vector<uint32_t> keys = from.GetTranslationInflectionKeys(s);
  // Without keys nothing is written, not even the translation code, so the destination gets no
  // rendering from this call.
  if (keys.empty()) return;
  to.SetTranslationCode(d, from.GetTranslationCode(s));
  for (uint32_t key : keys)
    to.SetTranslationInflection(d, key, from.GetTranslationInflection(s, key));
  to.SetTranslationPOS(d, from.GetTranslationPOS(s));
  to.SetTransferPattern(d, from.GetTransferPattern(s));
}

}  // namespace

// The fine POS is added to the target's entry first, because the copying needs an index to write
// to. Each call adds another one; looking for an equal form is left to the caller.
FinePOS_EX RebuildEntryForForm(const FinePOS_EX& source, const Entry_EX& target) {
  FinePOS_EX form = target.GetRep()->AddFinePOS();
  CopyFinePOSFields(source, form);
  return form;
}

// Works on representation and index, so source and destination may belong to different entries.
// Fields not set here keep what the destination had.
void CopyFinePOSFields(const FinePOS_EX& source, const FinePOS_EX& destination) {
  EntryRep_EX& from = *source.GetRep();
  EntryRep_EX& to = *destination.GetRep();
  const uint32_t s = source.GetIndex();
  const uint32_t d = destination.GetIndex();
  to.SetGrammarSymbol(d, from.GetGrammarSymbol(s));
  to.SetPrimed(d, from.IsPrimed(s));
  to.SetLexicalFlag(d, from.GetLexicalFlag(s));
  to.SetPriority(d, from.GetPriority(s));
  to.SetBlocked(d, from.IsBlocked(s));
  to.SetHidden(d, from.IsHidden(s));
  to.SetCannotBeginSent(d, from.CannotBeginSent(s));
  to.SetCannotEndSent(d, from.CannotEndSent(s));
  // Carried with the other two: a copy that dropped it would let a word begin and end a sentence
  // that its original may not.
  to.SetCannotBeginAndEndSent(d, from.CannotBeginAndEndSent(s));
  to.SetPValue(d, from.GetPValue(s, /*second=*/false), /*second=*/false);
  to.SetPValue(d, from.GetPValue(s, /*second=*/true), /*second=*/true);
  const FinePOSCodes codes = from.GetCodes(s);
  to.SetCodes(d, &codes);
  // Skipped for a source without features, so such a source can also be copied to a destination
  // that is no CF base. Features the destination already has are then left alone.
  if (from.GetFeatureCount(s) != 0) to.SetFeatures(d, from.GetFeatures(s));
}

// Adds the paraphrase, fills its renderings dialect by dialect, then the remaining fields, and the
// learning weight last. sourceForm serves only to look up that weight.
Paraphrase_EX RebuildEntryWithLearning(const FinePOS_EX& sourceForm, const Paraphrase_EX& source,
                                       const FinePOS_EX& newForm) {
  EntryRep_EX& from = *source.GetRep();
  const uint32_t s = source.GetIndex();
  Paraphrase_EX copy = newForm.GetRep()->AddParaphrase(newForm.GetIndex());
  EntryRep_EX& to = *copy.GetRep();
  const uint32_t d = copy.GetIndex();

  const std::vector<uint32_t> dialects = from.GetTranslationDialects(s);
  const Dictionary_EX destination = to.GetParaphraseFinePOS(d).GetRep()->GetDictionary();
  {
    // The block ends the restorer's life as soon as the renderings are written, so the fields
    // below are set under the caller's user value again.
    UserValueRestorer restore(destination);
    // A source that lists no dialects gets one copy, under the user value the destination already
    // has.
    if (dialects.empty()) {
      CopySelectedRendering(source, copy);
    } else {
      for (uint32_t dialect : dialects) {
        // The setters write to the rendering this value selects, so it must be set before each
        // copy. For dialects 1 and 2 the loop writes once under user value 1 and once under 2.
        destination.SetUserValue(dialect);
        CopySelectedRendering(source, copy);
      }
    }
  }

  to.SetParaphraseBlocked(d, from.IsParaphraseBlocked(s));
  to.SetFeatureMask(d, from.GetFeatureMask(s));
  const ArgumentFrame frame = from.GetArgumentFrame(s);
  to.SetArgumentFrame(d, &frame);
  to.SetTranslationKey(d, from.GetTranslationKey(s));
  to.SetParaphrasePValue(d, from.GetParaphrasePValue(s));

  auto* sourceWeights = from.GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
  auto* copyWeights =
      newForm.GetRep()->GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
  // Either side may have no available learning interface; the copy is then returned without a
  // learned weight.
  if (sourceWeights != nullptr && copyWeights != nullptr) {
    float weight = 0.0f;
    // A weight belongs to a pair of fine POS and paraphrase: it is read under the source's pair
    // and stored under the new one. When none is found, nothing is set for the copy.
    if (sourceWeights->GetWeight(sourceForm, source, &weight)) {
      copyWeights->SetWeight(newForm, copy, weight);
    }
  }
  return copy;
}
