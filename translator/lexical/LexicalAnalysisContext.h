// The lexical analysis of one prepared sentence: the passes that fill the sentence state's chart
// with readings from the dictionaries, the recognisers and the word groups.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Dictionary_EX.h"
#include "core/FinePOS_EX.h"
#include "core/Paraphrase_EX.h"
#include "dictionary/ArgumentFrame.h"
#include "translator/chart/ChartCell.h"
#include "translator/lexical/EntryPreference.h"

class SentenceState;
struct SentenceSpan24;
struct SentenceWord;

// Per-word counters of the hyphenated compounds that start and end at the word.
struct SequenceMark {
  int16_t starts = 0;
  int16_t ends = 0;
};

// Made on the caller's stack for one sentence. Every pass reaches the chart, the words, the
// readings and the sentence's temporary dictionaries through State. Cells are named by (extra
// words, last word). Passes that remove items visit a cell's items from the last to the first.
class LexicalAnalysisContext {
 public:
  explicit LexicalAnalysisContext(SentenceState& state) : State(&state) {}

  // Allocates the chart, sets the parse limits, runs the lookups, recognisers, word-group
  // readings, part-of-speech forcing, lattice edits and filters, trims the cells and marks the
  // word cells. Returns the number of words that no dictionary or recogniser knows.
  uint16_t AnalyseSentenceLexically(Dictionary_EX mainDictionary, Dictionary_EX recognisedForms,
                                    Dictionary_EX unknownWords);

  // The beam and pruning limits of the sentence's length and the translation speed.
  void ConfigureParseLimits();

  // --- Chart items and dictionary lookup ---

  // One item over the extra + 1 words from start. The span flag marks the cell for rules
  // reserved for word groups.
  void AddLexicalItem(const FinePOS_EX& reading, uint16_t start, uint16_t extra, bool spanFlag);

  // Looks every word span up with longest-match extension, then the prepared phrases, runs the
  // item filters, the recognisers and the technical adjustments. Returns the unknown-word count.
  uint16_t LookUpSentenceWords(Dictionary_EX mainDictionary, Dictionary_EX recognisedForms,
                               Dictionary_EX unknownWords);

  // Marks the words first..end - 1 with the case the dictionary's headword gives them.
  void NoteHeadwordCase(uint16_t first, uint16_t end, std::string_view headword,
                        std::string_view key);

  // False only when the reading's dictionary learns and the user blocked every translation.
  bool IsFinePOSUsable(const FinePOS_EX& reading) const;

  void LookUpPreparedPhrases(Dictionary_EX mainDictionary);

  // --- Recognisers ---

  void RecogniseAllCapsWords(Dictionary_EX recognisedForms);
  uint16_t RecogniseSpecialForms(Dictionary_EX recognisedForms, Dictionary_EX unknownWords);
  bool IsWordCovered(uint16_t word) const;
  bool RecogniseInitialSequence(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseNumberForms(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseInternetAddress(uint16_t word, Dictionary_EX dictionary);
  bool RecognisePhoneNumber(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseIdentifier(uint16_t word, Dictionary_EX dictionary);
  void AddCapitalisedWordReadings(uint16_t word, Dictionary_EX dictionary);

  // --- Filters and sentence features ---

  void DropItemsWithoutCompanions();
  void DropRejectedReadings();
  void ChoosePreferredPriorityReading();
  void AccumulateSentenceFeatures();
  void DropFeatureMismatchedReadings();
  void MarkWordCells();

  bool AreAllTranslationsRejected(const FinePOS_EX& reading) const;
  bool HasLearnedTranslation(const FinePOS_EX& reading) const;

  // --- Technical-dictionary readings ---

  void AdjustTechnicalReadings();
  bool IsRedundantTechnicalReading(const ChartCell& cell, uint16_t item) const;
  std::unique_ptr<Paraphrase_EX> FindSystemNounWithSameTranslation(const ChartCell& cell,
                                                                   uint16_t item) const;
  void InheritSemanticCodes(uint16_t lastWord, uint16_t extra, uint16_t item);
  void CollectNounSemanticCodes(std::set<uint16_t>& codes, const ChartCell& cell) const;
  FinePOS_EX MakeAdjustedTechnicalReading(const FinePOS_EX& reading, const ArgumentFrame& frame);
  Dictionary_EX GetSentenceCopyDictionary(uint16_t dictionaryNumber);

  // --- Word groups ---

  void FindHyphenSequences();
  void RecogniseCapitalisedSequences(Dictionary_EX recognisedForms);
  void AddHyphenSequenceReading(const SentenceSpan24& group, const char* category,
                                Dictionary_EX dictionary);
  void MarkHyphenSequenceBoundaries();

  // --- Part-of-speech forcing and lattice edits, filled by their own stage ---

  void ForceSetPOS(Dictionary_EX recognisedForms);
  void EditPriorityLattice();
  void CommitClass4Readings();

  // The cell of the span of extra + 1 words ending at lastWord.
  ChartCell& Cell(uint16_t extra, uint16_t lastWord) const;

  // The reading of a lexical item.
  FinePOS_EX ReadingOf(const ChartItem& item) const;

  // Reports a word that no dictionary knows through the state's callback, when it has one.
  void ReportUnknownWord(uint16_t word) const;

  uint16_t WordCount() const;

  SentenceState* State;
  // The hyphenated-compound counters, only while RecogniseCapitalisedSequences runs.
  std::vector<SequenceMark>* SequenceMarks = nullptr;

 private:
  // Calls visit(cell, extra, lastWord) for every cell, by extra words, then by last word.
  template <class Visit>
  void ForEachCell(Visit visit) const;

  // AddRecognisedReading, then one item over the word.
  void AddWordReading(uint16_t word, Dictionary_EX dictionary, const std::string& translation,
                      const char* category);
};

template <class Visit>
void LexicalAnalysisContext::ForEachCell(Visit visit) const {
  const uint16_t count = WordCount();
  for (uint16_t extra = 0; extra < count; ++extra) {
    for (uint16_t last = extra; last < count; ++last) visit(Cell(extra, last), extra, last);
  }
}

// A new fine part of speech under the headword's entry of the dictionary, with one translation,
// both filled from the grammar-code row named category. Returns the translation.
Paraphrase_EX AddRecognisedReading(Dictionary_EX dictionary, const std::string& headword,
                                   const std::string& translation, const char* category);

// Multiplies the reading's first weight by factor, kept within 16 bits.
void ScaleReadingWeight(const FinePOS_EX& reading, int factor);
