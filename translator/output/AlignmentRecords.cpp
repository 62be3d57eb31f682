/*
 * Walks a finished output tree and writes down, for each node that stands for source words, its
 * target and source spans, its dictionary number and how its reading was chosen. The walk only
 * reads the tree, so the text positions must already be set on the nodes. The dictionary number
 * comes from the node's sense, or from the reading attached to its chart cell when the node's
 * flags say so.
 */
#include "translator/output/AlignmentRecords.h"

#include "core/symbols/PublicSymbolTable.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/chart/ChartCell.h"
#include "translator/selection/ParseForest.h"
#include "translator/sentence/SentenceState.h"
#include "translator/tree/ParseNode.h"

namespace {

uint16_t DictionaryNumberOfEntry(EntryRep_EX* entry) {
  return entry->GetDictionary().GetRep()->GetDictionaryNumber();
}

// The dictionary of the first translation of the reading that the node's span records.
uint16_t AttachedReadingDictionaryNumber(const ParseNode& node, const SentenceState& state,
                                         uint16_t fallback) {
  // The cell is found from the node's span. A span outside the chart, a cell without an attached
  // reading and a reading without translations all give the fallback, the number of the node's own
  // translation.
  const uint32_t index = ChartCellIndex(node.lengthMinusOne, node.lastWord);
  if (index >= state.cells.size() || !state.cells[index].AttachedReading) return fallback;
  const FinePOS_EX& reading = *state.cells[index].AttachedReading;
  ForwardIterator<Paraphrase_EX> translations = reading.GetRep()->GetParaphrases(reading.GetIndex());
  if (translations.AtEnd()) return fallback;
  return DictionaryNumberOfEntry(translations.Current().GetRep());
}

void Collect(const ParseNode* node, const SentenceState& state, std::vector<AlignmentRecord>& records) {
  // Siblings are handled by the loop and children by recursion, so a parent's record comes before
  // those of its children, and these before its next sibling's.
  for (; node != nullptr; node = node->next) {
    // Requiring start below end also keeps the length subtractions below from wrapping in 16 bits.
    if ((node->flags & kNodeSourceWordsFlag) != 0 && node->targetStart < node->targetEnd &&
        node->sourceStart < node->sourceEnd) {
      AlignmentRecord record;
      record.targetStart = node->targetStart;
      record.targetLength = static_cast<uint16_t>(node->targetEnd - node->targetStart);
      record.sourceStart = node->sourceStart;
      record.sourceLength = static_cast<uint16_t>(node->sourceEnd - node->sourceStart);
      record.dictionaryNumber = AlignmentDictionaryNumber(*node, state);
      record.ruleMarks = node->ruleMarks;
      record.publicSymbol = SymbolToPublicId(static_cast<int>(node->symbol));
      // The low values say how the reading was attached, with the class 5 flag winning when both
      // are set. The learned mark is added on top, so an attached reading with a learned weight
      // gives 2 + 4 = 6.
      uint16_t kind = 0;
      if ((node->flags & kNodeAttachedClass5Flag) != 0) {
        kind = 1;
      } else if ((node->flags & kNodeAttachedReadingFlag) != 0) {
        kind = 2;
      }
      // A node may have no chart item, and then nothing is added.
      if (node->chartItem != nullptr && (node->chartItem->item.flags & kScoredLearnedFlag) != 0) {
        kind += 4;
      }
      record.alignmentKind = kind;
      records.push_back(record);
    }
    // Children are visited even when the node itself gave no record, so pieces below an unflagged
    // or empty node are still found.
    Collect(node->firstChild, state, records);
  }
}

}  // namespace

uint16_t AlignmentDictionaryNumber(const ParseNode& node, const SentenceState& state) {
  // Without a sense there is no translation to ask, and 0 means no dictionary.
  if (!node.sense) return 0;
  const uint16_t number = DictionaryNumberOfEntry(node.sense->translation.GetRep());
  // The class of the node's own number is decided first, so for classes 3 and 4 the
  // attached-reading flags are not looked at.
  switch (ClassifyDictionaryNumber(number)) {
    case 3:
      return kSentenceUnknownWordsDictionaryNumber;
    case 4:
      // Recognised forms are reported under the first temporary number, not their own.
      return kNewTemporaryDictionaryNumber;
    default:
      if ((node.flags & (kNodeAttachedClass5Flag | kNodeAttachedReadingFlag)) != 0) {
        return AttachedReadingDictionaryNumber(node, state, number);
      }
      return number;
  }
}

std::vector<AlignmentRecord> BuildAlignmentRecords(const ParseNode* root, const SentenceState& state) {
  std::vector<AlignmentRecord> records;
  // A null root gives an empty list, as the loop in Collect then does not run.
  Collect(root, state, records);
  return records;
}
