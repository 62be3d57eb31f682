// Technical-dictionary readings: dropped where the system dictionary covers the same subject,
// otherwise given the argument frame of the system nouns of their span, in per-sentence copies.
#include <stdexcept>
#include <vector>

#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/EntryRebuilding.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/model/SameFinePOS.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Position of the origin letter in a noun's first grammar code: common and proper system nouns
// become the user-dictionary letters.
constexpr std::size_t kNounOriginPosition = 11;

// The feature numbers of a reading's feature settings.
FeatureMask FeatureSetOf(const FinePOS_EX& reading) {
  // The result is compared as a whole with a dictionary's category mask, so a feature that occurs
  // twice counts once.
  FeatureMask set;
  for (const FeatureSetting& setting : reading.GetRep()->GetFeatures(reading.GetIndex())) {
    // Feature numbers count from 1 to kBitCount inclusive. A 0 or a larger number throws, which
    // ends the whole adjustment rather than leaving a partial set to be compared.
    if (setting.feature < 1 || setting.feature > FeatureMask::kBitCount) {
      throw std::out_of_range("invalid bitset<N> position");
    }
    set.SetFeature(setting.feature);
  }
  return set;
}

bool IsTechnical(uint16_t dictionaryNumber) {
  return IsDictionaryNumberIn100To997(dictionaryNumber);
}

// The semantic codes of the slot, up to the first 0.
void AddSemanticCodes(std::set<uint16_t>& codes, const ArgumentSlotInfo& slot) {
  for (std::size_t c = 0; c < slot.CodeCount(); ++c) codes.insert(slot.codes[c]);
}

}  // namespace

// Redundancy is tested first, so no copy is built for a reading that is about to go. A surviving
// technical reading takes the whole frame of a system noun that shares its translation; only
// without such a noun does it gather semantic codes from the nouns of its span.
void LexicalAnalysisContext::AdjustTechnicalReadings() {
  ForEachCell([&](ChartCell& cell, uint16_t extra, uint16_t last) {
    // Items added during the visit are not visited; removals lower the bound.
    uint16_t bound = cell.ItemCount;
    for (uint16_t k = 0; k < bound && k < cell.ItemCount;) {
      if (IsRedundantTechnicalReading(cell, k)) {
        cell.RemoveItem(k);
        --bound;
        // k stays where it is, because another item may now stand at this index. With three items
        // and a removal at k = 1, the bound falls to 2 and index 1 is examined again.
        continue;
      }
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      if (IsTechnical(DictionaryNumberOf(reading))) {
        if (const auto noun = FindSystemNounWithSameTranslation(cell, k)) {
          const ArgumentFrame frame = noun->GetRep()->GetArgumentFrame(noun->GetIndex());
          const FinePOS_EX adjusted = MakeAdjustedTechnicalReading(reading, frame);
          // Only the entry index changes, so the item keeps its place in the cell and the loop's
          // bound still holds.
          cell.Items[k].firstIndex = static_cast<uint16_t>(State->AddEntry(adjusted));
        } else {
          InheritSemanticCodes(last, extra, k);
        }
      }
      ++k;
    }
  });
}

// The comparison is between the category mask of the reading's whole dictionary and the features
// of one system reading, and the two must be equal. A mask of 3 and 7 is matched by a reading with
// features 3 and 7, not by one with 3 alone.
bool LexicalAnalysisContext::IsRedundantTechnicalReading(const ChartCell& cell,
                                                         uint16_t item) const {
  const FinePOS_EX reading = ReadingOf(cell.Items[item]);
  if (!IsTechnical(DictionaryNumberOf(reading))) return false;
  const CategoryMask mask = reading.GetRep()->GetDictionary().GetRep()->GetCategoryMask();
  // A dictionary without categories names no subject, so its readings are never redundant.
  if (mask.IsClear()) return false;
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    const FinePOS_EX other = ReadingOf(cell.Items[k]);
    if (!IsDictionaryNumberIn1To99(DictionaryNumberOf(other))) continue;
    if (other.GetRep()->GetFeatureCount(other.GetIndex()) == 0) continue;
    if (FeatureSetOf(other) == mask) return true;
  }
  return false;
}

// Only the item's first translation is looked for, but among all translations of each system noun.
// The first match in cell order wins; null means no match or an item without translations.
std::unique_ptr<Paraphrase_EX> LexicalAnalysisContext::FindSystemNounWithSameTranslation(
    const ChartCell& cell, uint16_t item) const {
  const std::vector<Paraphrase_EX> own = TranslationsOf(ReadingOf(cell.Items[item]));
  if (own.empty()) return nullptr;
  const std::string text = GetFinePOSTranslation(own.front());
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (k == item) continue;
    const FinePOS_EX other = ReadingOf(cell.Items[k]);
    if (CategoryValueOf(other) != kNounCategoryValue ||
        !IsDictionaryNumberIn1To99(DictionaryNumberOf(other))) {
      continue;
    }
    for (const Paraphrase_EX& translation : TranslationsOf(other)) {
      if (GetFinePOSTranslation(translation) == text) {
        return std::make_unique<Paraphrase_EX>(translation);
      }
    }
  }
  return nullptr;
}

// Codes are added to what the set already holds, so calls can accumulate. Being a set, it drops
// duplicates and hands the codes back in ascending order.
void LexicalAnalysisContext::CollectNounSemanticCodes(std::set<uint16_t>& codes,
                                                      const ChartCell& cell) const {
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    if (CategoryValueOf(reading) != kNounCategoryValue ||
        ClassifyDictionaryNumber(DictionaryNumberOf(reading)) != 0) {
      continue;
    }
    for (const Paraphrase_EX& translation : TranslationsOf(reading)) {
      const ArgumentFrame frame = translation.GetRep()->GetArgumentFrame(translation.GetIndex());
      AddSemanticCodes(codes, frame.Subject());
    }
  }
}

void LexicalAnalysisContext::InheritSemanticCodes(uint16_t lastWord, uint16_t extra,
                                                  uint16_t item) {
  std::set<uint16_t> codes;
  CollectNounSemanticCodes(codes, Cell(extra, lastWord));
  // A longer span without system nouns of its own looks at its last word.
  if (extra > 0 && codes.empty()) CollectNounSemanticCodes(codes, Cell(0, lastWord));
  // With nothing to inherit, the reading stays as the technical dictionary gave it.
  if (codes.empty()) return;
  // Taken before the loop, since the loop may replace the item's entry: each group must start from
  // the original reading.
  const FinePOS_EX reading = ReadingOf(Cell(extra, lastWord).Items[item]);
  const std::vector<uint16_t> ordered(codes.begin(), codes.end());
  // A frame's slot holds at most kMaxCodes codes, so a larger set is spread over several frames.
  // One code too many gives two: a full frame and one with a single code.
  for (std::size_t group = 0; group < ordered.size(); group += ArgumentSlotInfo::kMaxCodes) {
    ArgumentFrame frame;
    frame.Subject().flags = ArgumentSlotInfo::kNominal;
    for (std::size_t c = 0; c < ArgumentSlotInfo::kMaxCodes && group + c < ordered.size(); ++c) {
      frame.Subject().codes[c] = ordered[group + c];
    }
    const FinePOS_EX adjusted = MakeAdjustedTechnicalReading(reading, frame);
    if (SameFinePOS(adjusted, reading)) {
      Cell(extra, lastWord).Items[item].firstIndex =
          static_cast<uint16_t>(State->AddEntry(adjusted));
    } else {
      // AddLexicalItem takes the first word of the span: last word 5 with extra 2 starts at word
      // 3. The new item joins the cell being visited, where the caller's bound keeps it from being
      // adjusted again.
      AddLexicalItem(adjusted, static_cast<uint16_t>(lastWord - extra), extra, false);
    }
  }
}

// The changed codes and the frame go into an entry of the sentence's copy dictionary, under the
// same headword.
FinePOS_EX LexicalAnalysisContext::MakeAdjustedTechnicalReading(const FinePOS_EX& reading,
                                                                const ArgumentFrame& frame) {
  FinePOSCodes codes = GrammarCodesOf(reading);
  // The length test protects the index below: a code of 11 characters ends at index 10 and is left
  // alone, as is any origin letter other than M or U.
  if (CategoryValueOf(reading) == kNounCategoryValue && codes.Get(0).size() > kNounOriginPosition) {
    char& origin = codes.fields[0][kNounOriginPosition];
    if (origin == 'M') {
      origin = 'N';
    } else if (origin == 'U') {
      origin = '9';
    }
  }
  // The copy carries the same dictionary number, so the adjusted reading still counts as
  // technical.
  const Dictionary_EX copy = GetSentenceCopyDictionary(DictionaryNumberOf(reading));
  const Entry_EX entry = FindOrAddEntry(copy, Entry_EX(reading.GetRep()).GetHeadword());
  const FinePOS_EX adjusted = RebuildEntryForForm(reading, entry);
  adjusted.GetRep()->SetCodes(adjusted.GetIndex(), &codes);
  const std::vector<Paraphrase_EX> translations = TranslationsOf(reading);
  // The frame belongs to a translation, not to the reading, so a reading without translations gets
  // none. Only the first translation is rebuilt here, the same one that the search for a system
  // noun compares.
  if (!translations.empty()) {
    const Paraphrase_EX translation =
        RebuildEntryWithLearning(reading, translations.front(), adjusted);
    translation.GetRep()->SetArgumentFrame(translation.GetIndex(), &frame);
  }
  return adjusted;
}

// Each dictionary number gets one copy, made on first request and kept in the sentence state, so
// later readings with that number share it.
Dictionary_EX LexicalAnalysisContext::GetSentenceCopyDictionary(uint16_t dictionaryNumber) {
  auto found = State->copyDictionaries.find(dictionaryNumber);
  if (found == State->copyDictionaries.end()) {
    Dictionary_EX copy = MakeTemporaryDictionary();
    copy.GetRep()->SetDictionaryNumber(dictionaryNumber);
    found = State->copyDictionaries.emplace(dictionaryNumber, copy).first;
  }
  return found->second;
}
