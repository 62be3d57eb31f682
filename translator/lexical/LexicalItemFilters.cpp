// Passes that drop readings that cannot apply in the sentence, attach each span's preferred
// reading, sum the readings' features into the sentence's, and mark the word cells.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "core/model/DictionaryLearningInterface_.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/CompanionCodes.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/selection/EntryCandidate.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Removes every item of the cell for which drop holds, visiting them from the last.
template <class Drop>
void DropItems(ChartCell& cell, Drop drop) {
  for (uint16_t k = cell.ItemCount; k-- > 0;) {
    if (drop(cell.Items[k])) cell.RemoveItem(k);
  }
}

DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* AvailableLearningOf(
    const FinePOS_EX& reading) {
  return reading.GetRep()->GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
}

}  // namespace

void LexicalAnalysisContext::DropItemsWithoutCompanions() {
  // Every companion code some reading supplies as its first code; complete before any removal.
  std::set<std::string, std::less<>> supplied;
  // The companion codes some reading asks for (and no built-in one answers): when every one of
  // them is supplied, no reading is dropped and the second walk is spared.
  std::set<std::string, std::less<>> asked;
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      const FinePOSCodes codes = GrammarCodesOf(ReadingOf(cell.Items[k]));
      // Looked for first: emplace would make a node even for a code already there.
      if (IsCompanionCode(codes.Get(0)) && !supplied.contains(codes.Get(0)))
        supplied.emplace(codes.Get(0));
      for (std::size_t c = 0; c < FinePOSCodes::kCodeCount; ++c) {
        const std::string_view code = codes.Get(c);
        if (IsCompanionCode(code) && !asked.contains(code) && !IsBuiltInCompanionCode(code))
          asked.emplace(code);
      }
    }
  });
  if (std::includes(supplied.begin(), supplied.end(), asked.begin(), asked.end())) return;
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    DropItems(cell, [&](const ChartItem& item) {
      const FinePOSCodes codes = GrammarCodesOf(ReadingOf(item));
      for (std::size_t c = 0; c < FinePOSCodes::kCodeCount; ++c) {
        const std::string_view code = codes.Get(c);
        if (IsCompanionCode(code) && !supplied.contains(code) && !IsBuiltInCompanionCode(code)) {
          return true;
        }
      }
      return false;
    });
  });
}

bool LexicalAnalysisContext::AreAllTranslationsRejected(const FinePOS_EX& reading) const {
  if (AvailableLearningOf(reading) == nullptr) return false;
  for (const Paraphrase_EX& translation : TranslationsOf(reading)) {
    if (!CheckEntryCandidate(reading, translation, State->features)) return false;
  }
  return true;
}

void LexicalAnalysisContext::DropRejectedReadings() {
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    DropItems(cell,
              [&](const ChartItem& item) { return AreAllTranslationsRejected(ReadingOf(item)); });
  });
}

void LexicalAnalysisContext::ChoosePreferredPriorityReading() {
  const bool honourClass2 = State->honorPriority1 != 0;
  const bool honourClass5 = State->honorPriority2 != 0;
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      const int priority = EffectivePriorityClass(reading, honourClass2, honourClass5);
      if (priority != 2 && priority != 5) continue;
      std::unique_ptr<FinePOS_EX> attached;
      if (cell.AttachedReading) attached = std::make_unique<FinePOS_EX>(*cell.AttachedReading);
      if (CompareEntryPreference(std::make_unique<FinePOS_EX>(reading), std::move(attached),
                                 *State) > 0) {
        cell.AttachedReading = std::make_unique<FinePOS_EX>(reading);
      }
    }
  });
}

void LexicalAnalysisContext::AccumulateSentenceFeatures() {
  constexpr uint32_t kFeatureCount = FeatureVector::kSlotCount;
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    // Most cells of a long sentence hold no reading and add nothing.
    if (cell.ItemCount == 0) return;
    // The strongest value of each feature among the cell's readings.
    uint32_t strongest[kFeatureCount] = {};
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      for (const FeatureSetting& setting : reading.GetRep()->GetFeatures(reading.GetIndex())) {
        if (setting.feature < 1 || setting.feature > kFeatureCount) {
          throw std::out_of_range("invalid bitset<N> position");
        }
        uint32_t& value = strongest[setting.feature - 1];
        if (setting.value > value) value = setting.value;
      }
    }
    for (uint32_t f = 0; f < kFeatureCount; ++f) State->features.slots[f] += strongest[f];
  });
}

bool LexicalAnalysisContext::HasLearnedTranslation(const FinePOS_EX& reading) const {
  auto* learning = AvailableLearningOf(reading);
  if (learning == nullptr) return false;
  for (const Paraphrase_EX& translation : TranslationsOf(reading)) {
    float weight = 0.0f;
    if (learning->GetWeight(reading, translation, &weight)) return true;
  }
  return false;
}

void LexicalAnalysisContext::DropFeatureMismatchedReadings() {
  ForEachCell([&](ChartCell& cell, uint16_t, uint16_t) {
    DropItems(cell, [&](const ChartItem& item) {
      const FinePOS_EX reading = ReadingOf(item);
      return IsFeatureRestricted(reading) && !State->features.MatchFinePOS(reading) &&
             !HasLearnedTranslation(reading);
    });
  });
}

void LexicalAnalysisContext::MarkWordCells() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 0; w < WordCount(); ++w) {
    const SentenceWord& word = words[w];
    ChartCell& cell = Cell(0, w);
    if (!word.text.empty() && word.text.front() >= 'A' && word.text.front() <= 'Z') {
      cell.Flags |= kCellStartsCapitalFlag;
    }
    if ((word.wordFlags & kCapitalisedInTextFlag) != 0) cell.Flags |= kCellCapitalisedInTextFlag;
    if ((word.wordFlags & kDictionaryHasCapitalisedFlag) != 0) {
      cell.Flags |= kCellDictionaryCapitalisedFlag;
    }
    if ((word.wordFlags & kDictionaryHasLowerCaseFlag) != 0) {
      cell.Flags |= kCellDictionaryLowerCaseFlag;
    }
  }
}
