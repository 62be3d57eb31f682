// Everything the translation core knows about one sentence while it translates it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/records/POSSetting.h"
#include "core/pipeline/TokenId.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/model/FeatureVector.h"
#include "translator/DictionaryScoreTable.h"
#include "translator/TranslationParams.h"
#include "translator/chart/ChartCell.h"
#include "translator/parser/BlockArena.h"
#include "translator/sentence/SentenceWord.h"

class TokenTextStore;
struct ForestNode;
struct ForestStore;

// Called by lexical analysis for every word no dictionary knows: its narrow text, its start
// offset and the data given with the callback.
using UnknownWordCallback = void (*)(const char* text, uint16_t start, void* data);

// Results of AnalyseWords.
inline constexpr uint16_t kSentenceWordsKnown = 0;
inline constexpr uint16_t kSentenceHasUnknownWords = 56;
inline constexpr uint16_t kSentenceMostlyUnknown = 57;  // the driver does not translate it

// Bits of SentenceState::flags.
inline constexpr uint16_t kSingleBestParseFlag = 0x0001;
inline constexpr uint16_t kAlternatePathFlag = 0x0002;  // the parser built a flat chain
inline constexpr uint16_t kDoNotParseFlag = 0x0004;

// 57 when at least 5 words are unknown and they are more than half of the words, 56 when any
// word is unknown, 0 otherwise.
uint16_t SentenceStatusOfUnknownWords(uint16_t unknownCount, uint16_t wordCount);

// Made by the sentence driver for one sentence, loaded by preparation, filled by lexical
// analysis, parsing and transfer, and destroyed after output (the alternates translator and the
// part-of-speech services keep theirs longer). Used by one thread at a time. The fields are the
// record that the stages share; the chart and the parser's records join it with those stages.
class SentenceState {
 public:
  explicit SentenceState(const TranslationParams& params);
  ~SentenceState();
  SentenceState(const SentenceState&) = delete;
  SentenceState& operator=(const SentenceState&) = delete;

  // Keeps the store (not owned) and a copy of the sentence's collected tokens.
  void SetSourceTokens(TokenTextStore* texts, const std::vector<TokenId>& tokens);

  // Replaces the words, groups and phrases; in the technical domain the features become the
  // technical form.
  void LoadPreparedTokens(std::vector<SentenceWord> words, std::vector<SentenceSpan24> spans,
                          std::vector<SentenceText20> phrases);

  // Runs the lexical analysis of the loaded words against the dictionary and the state's own
  // temporary dictionaries, reporting unknown words through the callback. Returns
  // SentenceStatusOfUnknownWords of the unknown count.
  uint16_t AnalyseWords(UnknownWordCallback callback, void* data, Dictionary_EX dictionary);

  uint16_t WordCount() const { return wordCount; }
  uint16_t TopParseCount() const { return topParseCount; }
  // Returns the count before.
  uint16_t SetTopParseCount(uint16_t count);

  // Keeps a reading that chart items refer to; returns its index.
  uint32_t AddEntry(const FinePOS_EX& reading);
  // A copy of the reading of that index (std::out_of_range for an index never handed out).
  FinePOS_EX EntryOfWord(uint32_t readingIndex) const { return readings.at(readingIndex); }

  // "{" + the source text of the words first..last + "}": the collected tokens from the first
  // word's token through the last word's, each punctuation or word token giving its text and
  // each line break one blank. "{}" when the tokens are not there. A quotation that the span
  // holds whole and opens with a grave accent ("`fo*'") is written in double quotes, as the
  // translation writes every other quotation.
  std::u16string BracedSourceText(uint16_t firstWord, uint16_t lastWord) const;

  // Fits the setting's span to whole words and merges it into the settings: 0 when it was
  // added, changed or removed a setting (*result is what now stands, or the setting given for a
  // removal); 131 or 132 when it conflicts with *result, the list unchanged.
  uint16_t AddPOSSetting(const POSSetting& setting, POSSetting* result);

  // A new array with a copy of the settings (null when there are none).
  void GetPOSSettings(uint16_t* count, std::unique_ptr<POSSetting[]>* settings) const;

  // Frees what the analysis of the sentence built, with the words, groups and settings.
  void ReleaseAnalysis();

  // Copied from the translation parameters.
  uint32_t userLearningCount;
  float userLearningWeight;
  uint32_t politeness;
  uint32_t imperativePlurality;
  uint8_t honorPriority1 = 1;
  uint8_t honorPriority2 = 1;
  uint8_t technicalDomain = 0;
  // Set for a piece of an over-long sentence that continues it in lower case: its Spanish text
  // does not begin with a capital.
  bool continuesSentence = false;
  uint16_t topParseCount;
  uint8_t dialogDomainFlag;
  uint8_t fallbackAllowed;
  uint8_t showGLOMs;

  // Parse limits and counters of the analysis.
  uint16_t beamWidth = 0;  // 0: no beam
  float beamMargin = 1.0f;
  float pruneMargin = 3.0e38f;
  uint32_t itemsAdded = 0;
  uint16_t speed;

  TokenTextStore* texts = nullptr;
  std::vector<TokenId> sourceTokens;
  uint16_t flags = 0;
  UnknownWordCallback unknownWordCallback = nullptr;
  void* unknownWordData = nullptr;
  uint16_t wordCount = 0;
  uint8_t fragmentUsed = 0;
  int32_t forestNodeCount = 0;
  // The chart: wordCount(wordCount + 1) / 2 cells, numbered by ChartCellIndex.
  std::vector<ChartCell> cells;
  std::vector<FinePOS_EX> readings;
  float treeCount = 0.0f;
  std::vector<SentenceWord> words;
  std::map<uint16_t, Dictionary_EX> copyDictionaries;
  std::vector<SentenceSpan24> spans;
  std::vector<SentenceText20> phrases;
  std::vector<POSSetting> posSettings;
  Dictionary_EX recognisedForms;         // 30003: forms the recognisers made
  Dictionary_EX unknownWordsDictionary;  // 30002: entries made for unknown words
  // The verb forms that the job's dictionaries list, for the transfer's verb rules.
  Conjugations conjugations;
  FeatureVector features;
  DictionaryScoreTable dictionaryScores;
  BlockArena chartArena;  // the parser's compacted cell contents

  // Per word: 1 where a phrase ends (one more entry: the sentence end), 1 where a comma stands.
  std::vector<uint8_t> boundaryMarks;
  std::vector<uint8_t> commaMarks;
  // The candidate parses left by best-parse selection, linked by their next field.
  ForestNode* bestParses = nullptr;
  // The forest's nodes and records (made by best-parse selection).
  std::unique_ptr<ForestStore> forest;
};
