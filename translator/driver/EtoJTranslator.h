// The sentence driver: collects each sentence from upstream, decides whether it can be
// translated, runs the translation core on it and hands on the Spanish text as tokens, or the
// sentence unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/AlternateRecord.h"
#include "core/POSSetting.h"
#include "dictionary/FeatureMask.h"
#include "translator/CoreTranslator.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/output/AlignmentRecord.h"
#include "translator/sentence/SentenceWord.h"

class SentenceObserver;
class SentenceState;

// Reasons given to NoteUntranslated.
inline constexpr int kUntranslatedTooManyWords = 2;
inline constexpr int kUntranslatedTokenTooLong = 3;
inline constexpr int kUntranslatedHasSeparator = 4;

// Out of a translated sentence come its leading blanks, one "Word" token per piece of Spanish
// text and the sentence's end token; the alignment of the pieces with the source tokens is kept
// in the chain's alternates store under the end token's serial. A sentence that is not
// translated comes out as it was collected (with an empty alternates list under its end token).
//
// Failures inside a sentence: a work limit at speed 0 is retried once at speed 25; limits, lack
// of memory and any other failure of the core leave the sentence untranslated; a damaged
// dictionary or a file error does too and is also reported in the chain's error report; a lock
// that cannot be taken and a job out of token serials leave the driver.
//
// Used by one thread at a time.
class EtoJTranslator : public CoreTranslator {
 public:
  // A sentence with more words is not translated.
  static constexpr uint16_t kMaxWords = 120;
  // A word or punctuation token with a longer text stops translation.
  static constexpr size_t kMaxTokenLength = 80;
  // Word offsets are 16-bit: a sentence whose narrow text is longer is not translated.
  static constexpr uint32_t kMaxNarrowSentenceLength = 0xFFFF;

  EtoJTranslator();
  ~EtoJTranslator() override;

  // The parse and generation steps (not owned); DefaultSentenceCoreSteps() at construction.
  void SetCoreSteps(SentenceCoreSteps* steps) { steps_ = steps; }
  // Told the outcome of every sentence FillOutput collects (not owned; null: nobody).
  void SetSentenceObserver(SentenceObserver* observer) { observer_ = observer; }

  TokenId* NextToken(TokenId* out) override;

  bool PrepareNextSentence(SentenceState& state, Dictionary_EX dictionary) override;

  // Pulls tokens up to and including the one that ends the sentence ("EOF", "EndOfSentence" or
  // "SkippedSent"), keeping those that are passed on and the part-of-speech spans of the marker
  // tokens, and tells whether the sentence can be translated.
  void CollectSentence(std::vector<TokenId>& tokens, bool& translatable);

  // TranslateSentence with the retry after a work limit; see the class comment.
  bool TranslateWithRetry(std::vector<TokenId>& outputTokens,
                          std::vector<AlternateRecord>& alternates,
                          const std::vector<TokenId>& tokens);
  bool TranslateSentence(std::vector<TokenId>& outputTokens,
                         std::vector<AlternateRecord>& alternates,
                         const std::vector<TokenId>& tokens);

  // Preparation of one collected sentence into state, then its lexical analysis.
  virtual bool PrepareSentence(SentenceState& state, const std::vector<TokenId>& tokens,
                               Dictionary_EX dictionary);
  // false only when most words of the sentence are unknown.
  virtual bool AnalyseWords(SentenceState& state, Dictionary_EX dictionary);
  virtual void NoteUntranslated(int reason);
  virtual bool Parse(SentenceState& state);
  // The Spanish text of the parsed sentence as output tokens, with its alternates records.
  virtual void GenerateAndEmit(std::vector<TokenId>& outputTokens,
                               std::vector<AlternateRecord>& alternates, SentenceState& state,
                               const std::vector<TokenId>& tokens);
  // Collects and translates one sentence into the output queue.
  virtual void FillOutput();
  // Lets a subclass take a token during collection (offset: 16-bit characters so far).
  virtual bool OfferToken(TokenId token, uint32_t offset);
  // Parse, then GenerateAndEmit; false when the parse fails. Work limits leave it.
  virtual bool ParseAndGenerate(std::vector<TokenId>& outputTokens,
                                std::vector<AlternateRecord>& alternates, SentenceState& state,
                                const std::vector<TokenId>& tokens);

  // The unknown-word callback given to lexical analysis: appends {text, start} to the
  // SentenceText20 vector that data points at.
  static void NoteUnknownWord(const char* text, uint16_t start, void* data);

  // Puts the serials of the tokens of the sentence's unknown words into the undefined-word set
  // (when one is attached) and forgets the unknown words.
  void RecordUndefinedWords(const std::vector<TokenId>& tokens);
  // Stores a copy of list under the end token's serial in the chain's alternates store.
  void StoreAlternates(TokenId endToken, const std::vector<AlternateRecord>& list);

  // The part-of-speech spans of the sentence collected last.
  const std::vector<POSSetting>& POSSpans() const { return posSpans_; }
  const std::vector<SentenceText20>& UnknownWords() const { return unknownWords_; }
  const FeatureMask& CarriedFeatures() const { return carriedFeatures_; }

 protected:
  // The records that NoteUnknownWord fills during the current sentence.
  std::vector<SentenceText20>& UnknownWordRecords() { return unknownWords_; }
  // Tokens ready for the next stage.
  std::deque<TokenId>& OutputQueue() { return output_; }
  SentenceCoreSteps& CoreSteps() const { return *steps_; }
  void SetCarriedFeatures(const FeatureMask& features) { carriedFeatures_ = features; }
  // The pieces of a generated target (code page 1252, narrow offsets) as Word tokens with their
  // alternates records.
  void EmitTarget(std::vector<TokenId>& outputTokens, std::vector<AlternateRecord>& alternates,
                  const std::string& target, std::vector<AlignmentRecord> records,
                  const std::vector<TokenId>& tokens);

 private:
  // The outcome of a failure that left TranslateSentence: false for the sentence, or rethrown.
  bool OutcomeOfFailure(const std::vector<TokenId>& tokens);
  void Warn(const std::vector<TokenId>& tokens, std::string cause);
  void ReportSentence(bool translated, const std::vector<TokenId>& tokens,
                      const std::vector<TokenId>& outputTokens,
                      const std::vector<AlternateRecord>& alternates);

  uint16_t maxWords_ = kMaxWords;
  std::deque<TokenId> output_;
  std::vector<POSSetting> posSpans_;
  std::vector<SentenceText20> unknownWords_;
  FeatureMask carriedFeatures_;
  SentenceCoreSteps* steps_;
  SentenceObserver* observer_ = nullptr;
  // What the last parse run of the current sentence answered, and whether its words were
  // looked up.
  int32_t lastParseResult_ = kParseRunNoUsableParse;
  bool wordsLookedUp_ = false;
};
