// The affix acceptor.
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/rulesets/AffixRuleIteratorRep.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/rulesets/EntryRebuilding.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"
#include "dictionary/codes/FinePOSCodes.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/model/PooledAllocator.h"
#include "dictionary/temporary/RebuiltFormMemo.h"
#include "dictionary/rulesets/RebuildAttempts.h"
#include "dictionary/rulesets/RebuiltFormMerging.h"
#include "dictionary/model/SameFinePOS.h"

namespace {

constexpr uint32_t kMinimumHeadwordLength = 3;

bool CodesFit(const AffixTemplate& affixTemplate, const FinePOSCodes& codes) {
  for (int k = 0; k < 3; ++k) {
    if (!affixTemplate.CodeMatches(codes.fields[k], k)) return false;
  }
  return true;
}

// True when the reading's grammar symbol and code strings fit the template.
bool ReadingFits(const AffixTemplate& affixTemplate, const FinePOS_EX& found) {
  EntryRep_EX& source = *found.GetRep();
  const uint32_t f = found.GetIndex();
  if (source.GetGrammarSymbol(f) != affixTemplate.RequiredPOSSymbol()) return false;
  return CodesFit(affixTemplate, source.GetCodes(f));
}

// ReadingFits, read straight from a compiled reading's record as the compiled entry answers
// GetGrammarSymbol and GetCodes.
bool RecordFits(const AffixTemplate& affixTemplate, const CompiledFinePOSRecord& found,
                const CompiledDictionaryImage& image) {
  if (static_cast<int16_t>(found.grammarSymbol) != affixTemplate.RequiredPOSSymbol()) return false;
  const auto codes = image.ReadCodes(found);
  return CodesFit(affixTemplate, FinePOSCodes::Make(codes[0], codes[1], codes[2]));
}

// Whether any reading of the entry fits the template.
bool AnyReadingFits(const AffixTemplate& affixTemplate, const Entry_EX& entry) {
  if (auto* compiled = entry.GetRep()->AsCompiled()) {
    const CompiledDictionaryImage& image = compiled->Owner()->Image();
    const CompiledEntryRecord record = image.ReadEntry(compiled->Record());
    for (uint32_t i = 0; i < record.finePOSCount; ++i) {
      if (RecordFits(affixTemplate, image.ReadFinePOS(image.FinePOSOffsetAt(record, i)), image)) {
        return true;
      }
    }
    return false;
  }
  for (ForwardIterator<FinePOS_EX> it = entry.GetRep()->GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    if (ReadingFits(affixTemplate, it.Current())) return true;
  }
  return false;
}

}  // namespace

bool AffixAcceptorRefusesQuietly(const AffixTemplate& affixTemplate,
                                 const AffixRuleIteratorRep& iterator, const Entry_EX& entry,
                                 const Dictionary_EX& temporaryDictionary) {
  // As Accept goes: a short headword is refused before anything is done; otherwise the word's
  // entry is found (which changes nothing once the iterator holds it) and the readings tried.
  if (entry.GetRep()->GetHeadwordLength() < kMinimumHeadwordLength) return true;
  if (!iterator.HoldsEntryOfWordIn(temporaryDictionary)) return false;
  return !AnyReadingFits(affixTemplate, entry);
}

AffixEntryAcceptorRep::AffixEntryAcceptorRep(std::string word, const AffixTemplate& affixTemplate,
                                             AffixRuleIteratorRep* iterator)
    : word_(std::move(word)), template_(&affixTemplate), iterator_(iterator) {}

EntryAcceptor<Entry_EX>::EntryAcceptorRep_* AffixEntryAcceptorRep::Clone() {
  return new AffixEntryAcceptorRep(word_, *template_, iterator_);
}

void AffixEntryAcceptorRep::NotifyAccepted() {
  if (iterator_ != nullptr) iterator_->NoteResultAccepted();
}

bool AffixEntryAcceptorRep::Accept(Entry_EX& entry, const Dictionary_EX& temporaryDictionary) {
  if (entry.GetRep()->GetHeadwordLength() < kMinimumHeadwordLength) return false;
  // The word's entry is there whatever follows; the iterator finds it once for all the texts
  // it offers.
  std::optional<Entry_EX> own;  // without an iterator to keep it
  const Entry_EX& target = iterator_ != nullptr
                               ? iterator_->EntryOfWordIn(temporaryDictionary)
                               : own.emplace(FindOrAddEntry(temporaryDictionary, word_));
  // Most entries found for a rewritten text have no reading that fits. A compiled entry's
  // readings are told from its records, without an iterator or a handle per reading.
  if (auto* compiled = entry.GetRep()->AsCompiled()) {
    const CompiledDictionaryImage& image = compiled->Owner()->Image();
    const CompiledEntryRecord record = image.ReadEntry(compiled->Record());
    constexpr uint32_t kMarkedReadings = 64;
    if (record.finePOSCount <= kMarkedReadings) {
      uint64_t fitting = 0;
      for (uint32_t i = 0; i < record.finePOSCount; ++i) {
        if (RecordFits(*template_, image.ReadFinePOS(image.FinePOSOffsetAt(record, i)), image)) {
          fitting |= uint64_t{1} << i;
        }
      }
      if (fitting == 0) return false;
      const std::string headword = entry.GetHeadword();
      bool added = false;
      for (uint32_t i = 0; i < record.finePOSCount; ++i) {
        if ((fitting & (uint64_t{1} << i)) == 0) continue;
        const FinePOS_EX found(entry, image.FinePOSOffsetAt(record, i));
        AddFittingForm(target, found, headword);
        added = true;
      }
      if (!added) return false;
      entry = target;
      return true;
    }
  }
  bool anyFits = false;
  for (ForwardIterator<FinePOS_EX> it = entry.GetRep()->GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    if (Fits(it.Current())) {
      anyFits = true;
      break;
    }
  }
  if (!anyFits) return false;
  bool added = false;
  std::optional<std::string> headword;  // read only for a reading that fits
  for (const FinePOS_EX& found : IteratorElements(entry.GetRep()->GetFinePOSes())) {
    if (!Fits(found)) continue;
    if (!headword) headword = entry.GetHeadword();
    AddFittingForm(target, found, *headword);
    added = true;
  }
  if (!added) return false;
  entry = target;
  return true;
}

bool AffixEntryAcceptorRep::Fits(const FinePOS_EX& found) const {
  return ReadingFits(*template_, found);
}

bool AffixEntryAcceptorRep::AddFormFromTemplate(const Entry_EX& target, const FinePOS_EX& found,
                                                const std::string& headword) {
  if (!Fits(found)) return false;
  AddFittingForm(target, found, headword);
  return true;
}

void AffixEntryAcceptorRep::AddFittingForm(const Entry_EX& target, const FinePOS_EX& found,
                                           const std::string& headword) {
  NoteRebuildAttempt();
  auto* entry = dynamic_cast<EntryRep_EX_Temporary*>(target.GetRep());
  auto* reading = found.GetRep()->AsCompiled();
  if (entry == nullptr || reading == nullptr || !RebuiltFormReuse()) {
    bool merged = false;
    BuildForm(target, found, headword, &merged);
    return;
  }
  // A compiled reading never changes, so while the word's entry is as this acceptor left it, a
  // rebuild would equal the copy kept there and be thrown away again.
  const RebuiltFormKey key{reading->Owner(), found.GetIndex(), template_,
                           reading->Owner()->GetUserValue(), target.GetDictionary().GetUserValue()};
  RebuiltFormMemo& memo = entry->RebuiltForms();
  if (const std::optional<uint32_t> kept = memo.Find(key, entry->Revision())) {
    if (TakeOverCopiedWeights(found, FinePOS_EX(target, *kept))) return;
  }
  const uint64_t before = entry->Revision();
  bool merged = false;
  const FinePOS_EX made = BuildForm(target, found, headword, &merged);
  // A rebuild merged into an earlier copy is gone again: the entry is as it was.
  if (merged) entry->ForgetUndoneChanges(before);
  memo.Remember(Dictionary_EX(reading->Owner()), key, made.GetIndex(), entry->Revision());
}

FinePOS_EX AffixEntryAcceptorRep::BuildForm(const Entry_EX& target, const FinePOS_EX& found,
                                           const std::string& headword, bool* merged) {
  EntryRep_EX& source = *found.GetRep();
  const uint32_t f = found.GetIndex();
  const FinePOSCodes codes = source.GetCodes(f);
  FinePOSCodes newCodes;
  for (int k = 0; k < 3; ++k) template_->RewriteCode(newCodes.fields[k], codes.fields[k], k);
  const int16_t pValue = template_->PValueOr(source.GetPValue(f, /*second=*/true));

  FinePOS_EX form = RebuildEntryForForm(found, target);
  EntryRep_EX& rebuilt = *form.GetRep();
  const uint32_t n = form.GetIndex();
  rebuilt.SetPriority(n, 0);
  for (const Paraphrase_EX& paraphrase : IteratorElements(source.GetParaphrases(f))) {
    EntryRep_EX& from = *paraphrase.GetRep();
    const uint32_t q = paraphrase.GetIndex();
    ArgumentFrame frame;
    template_->BuildArgumentFrame(frame, from.GetArgumentFrame(q));
    const std::string pattern = template_->ExpandTransferPattern(from.GetTransferPattern(q));
    const std::string translation =
        template_->ExpandTranslationTemplate(GetFinePOSTranslation(paraphrase), word_, headword);
    const uint32_t translationPOS = template_->TranslationPOSOr(from.GetTranslationPOS(q));

    const Paraphrase_EX copy = RebuildEntryWithLearning(found, paraphrase, form);
    const uint32_t c = copy.GetIndex();
    rebuilt.SetGrammarSymbol(n, static_cast<int16_t>(template_->NewPOSSymbol()));
    rebuilt.SetTranslationInflection(c, 0, translation);
    rebuilt.SetTransferPattern(c, pattern);
    rebuilt.SetTranslationPOS(c, translationPOS);
    rebuilt.SetCodes(n, &newCodes);
    rebuilt.SetArgumentFrame(c, &frame);
    rebuilt.SetPValue(n, pValue, /*second=*/true);
    rebuilt.SetPValue(n, pValue, /*second=*/false);
  }
  const FinePOS_EX kept = KeepEarlierCopy(target, form, /*basesOnly=*/false);
  *merged = !SameFinePOS(kept, form);
  return kept;
}

std::string GetFinePOSTranslation(const Paraphrase_EX& paraphrase) {
  return paraphrase.GetRep()->GetBaseTranslation(paraphrase.GetIndex());
}
