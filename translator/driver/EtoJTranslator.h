// The sentence driver: collects each sentence from upstream, decides whether it can be
// translated, runs the translation core on it and hands on the Spanish text as tokens, or the
// sentence unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/records/POSSetting.h"
#include "dictionary/composite/LookupMemo.h"
#include "dictionary/model/FeatureMask.h"
#include "translator/CoreTranslator.h"
#include "translator/driver/NarrowStandIns.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/driver/SentencePieces.h"
#include "translator/output/AlignmentRecord.h"
#include "translator/sentence/SentenceWord.h"

struct LeadingLabel;
class SentenceObserver;
class SentenceState;

// Reasons given to NoteUntranslated.
inline constexpr int kUntranslatedTooManyWords = 2;
inline constexpr int kUntranslatedTokenTooLong = 3;
inline constexpr int kUntranslatedHasSeparator = 4;
// More word and punctuation tokens than the core places in one go.
inline constexpr int kUntranslatedTooManyTokens = 5;

// Out of a translated sentence come its leading blanks, one "Word" token per piece of Spanish
// text and the sentence's end token; the alignment of the pieces with the source tokens is kept
// in the chain's alternates store under the end token's serial. A sentence that is not
// translated comes out as it was collected (with an empty alternates list under its end token).
//
// A sentence past the limits of the core in one go (SentenceLimits: words, word and punctuation
// tokens, a token's length, the text's length) is translated in pieces cut at clause boundaries
// (SentencePieces.h); a token too long to translate goes on as it is. A warning in the chain's
// error report says so.
//
// Words that code page 1252 cannot hold (names like "Łódź", Greek, CJK, emoji) go through the
// core under stand-in names and come back as they were written (NarrowStandIns.h).
//
// Failures inside a sentence: a work limit at speed 0 is retried once at speed 25; a work limit
// that stays has the sentence translated in smaller pieces (each halving the tokens, down to
// single tokens), with a warning; lack of memory and any other failure of the core leave the
// sentence untranslated; a damaged dictionary or a file error does too and is also reported in
// the chain's error report; a lock that cannot be taken and a job out of token serials leave the
// driver.
//
// Used by one thread at a time.
class EtoJTranslator : public CoreTranslator {
 public:
  // A sentence with more words is translated in pieces.
  static constexpr uint16_t kMaxWords = 120;
  // A sentence with more word and punctuation tokens (and tabs) is translated in pieces.
  static constexpr uint16_t kMaxPlacedTokens = 160;
  // A word or punctuation token with a longer text is not translated.
  static constexpr size_t kMaxTokenLength = 80;
  // Word offsets are 16-bit: a sentence whose narrow text is longer is translated in pieces.
  static constexpr uint32_t kMaxNarrowSentenceLength = 0xFFFF;

  EtoJTranslator();
  ~EtoJTranslator() override;

  // The parse and generation steps (not owned); DefaultSentenceCoreSteps() at construction.
  void SetCoreSteps(SentenceCoreSteps* steps) { steps_ = steps; }
  // Told the outcome of every sentence FillOutput collects (not owned; null: nobody).
  void SetSentenceObserver(SentenceObserver* observer) { observer_ = observer; }

  // What the core takes in one go; the constants above at construction.
  const SentenceLimits& GetSentenceLimits() const { return limits_; }
  void SetSentenceLimits(const SentenceLimits& limits) { limits_ = limits; }

  TokenId* NextToken(TokenId* out) override;

  bool PrepareNextSentence(SentenceState& state, Dictionary_EX dictionary) override;

  // Pulls tokens up to and including the one that ends the sentence ("EOF", "EndOfSentence" or
  // "SkippedSent"), keeping those that are passed on and the part-of-speech spans of the marker
  // tokens, and tells whether the sentence can be translated in one go (LastExcess tells what a
  // sentence that cannot be exceeds).
  void CollectSentence(std::vector<TokenId>& tokens, bool& translatable);
  SentenceExcess LastExcess() const { return excess_; }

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
  // (when one is attached) and forgets the unknown words. Substitutes of the stand-in names
  // count as the tokens they stand for.
  void RecordUndefinedWords(const std::vector<TokenId>& tokens);
  // Stores list under the end token's serial in the chain's alternates store.
  void StoreAlternates(TokenId endToken, std::vector<AlternateRecord> list);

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
  // tokens with every word that code page 1252 cannot hold replaced by a substitute with a
  // stand-in name; the names hold until the next sentence is collected or substituted, so the
  // output (EmitTarget) and the unknown words can be given their own texts and tokens back.
  std::vector<TokenId> WithStandIns(const std::vector<TokenId>& tokens);
  // Puts the original tokens in place of the substitutes among the records' source tokens.
  void RestoreSourceTokens(std::vector<AlternateRecord>& alternates) const;
  // The pieces of a generated target (code page 1252, narrow offsets) as Word tokens with their
  // alternates records; the stand-in names of the current sentence become their texts again.
  void EmitTarget(std::vector<TokenId>& outputTokens, std::vector<AlternateRecord>& alternates,
                  const std::string& target, std::vector<AlignmentRecord> records,
                  const std::vector<TokenId>& tokens);

 private:
  // The outcome of a failure that left TranslateSentence: false for the sentence, or rethrown.
  bool OutcomeOfFailure(const std::vector<TokenId>& tokens);
  void Warn(const std::vector<TokenId>& tokens, std::string cause);
  // A sentence translated in pieces counts as translated from fragments.
  void ReportSentence(bool translated, const std::vector<TokenId>& tokens,
                      const std::vector<TokenId>& outputTokens,
                      const std::vector<AlternateRecord>& alternates, bool inPieces = false) const;

  // TranslateWithRetry of tokens (a sentence or a piece, ending with the sentence's end token)
  // with the stand-in names of its words, written back in the output and the alternates; its
  // unknown words are recorded. continues: the piece continues a sentence in lower case.
  bool TranslateCollected(const std::vector<TokenId>& tokens, std::vector<TokenId>& outputTokens,
                          std::vector<AlternateRecord>& alternates, bool continues);
  // Translates the collected sentence in pieces within limits and queues the result; cause says
  // why, for the warning.
  void TranslateInPieces(const std::vector<TokenId>& tokens, const SentenceLimits& limits,
                         const std::string& cause);
  struct PieceCounts {
    size_t translated = 0;
    size_t untranslated = 0;
    size_t keptTokens = 0;
  };
  // The pieces of body (which starts at token first of the sentence, bodyOffset 16-bit
  // characters into it) into output and alternates, each with the sentence's part-of-speech
  // spans (spans) that lie within it; a piece that reaches a work limit is cut again with half
  // its tokens.
  void TranslatePieces(std::span<const TokenId> body, size_t first, uint32_t bodyOffset,
                       TokenId endToken, const std::vector<POSSetting>& spans,
                       const SentenceLimits& limits, std::vector<TokenId>& output,
                       std::vector<AlternateRecord>& alternates, PieceCounts& counts);
  // Whether a piece (tokens, which start at token first of the sentence) continues the
  // sentence in lower case.
  bool ContinuesSentence(std::span<const TokenId> tokens, size_t first) const;
  // TranslateCollected of one piece (tokens, offset 16-bit characters into the sentence) with the
  // part-of-speech spans (spans) that lie within it; on success its translation, between the
  // blanks that open and close it, goes into output and alternates.
  bool TranslatePiece(std::span<const TokenId> tokens, bool continues, uint32_t offset,
                      TokenId endToken, const std::vector<POSSetting>& spans,
                      std::vector<TokenId>& output, std::vector<AlternateRecord>& alternates);
  // Translates the label that opens the collected sentence and the sentence after it each as a
  // sentence of its own, and queues the result; false (nothing queued) when either fails.
  bool TranslateAfterLabel(const std::vector<TokenId>& tokens, const LeadingLabel& label);
  // Translates each cell of a table row (the text between the bars at bars) as a sentence of
  // its own, keeping the bars and blanks where they are, and queues the result; false (nothing
  // queued) when a cell fails.
  bool TranslateTableCells(const std::vector<TokenId>& tokens, const std::vector<size_t>& bars);
  // Reports and queues a sentence translated part by part (output, with its alternates); it
  // counts as parsed whole when every part was.
  void QueueSentenceOfParts(const std::vector<TokenId>& tokens, bool whole,
                            std::vector<TokenId>& output, std::vector<AlternateRecord>& alternates);
  // The limits that cut tokens (without the end token) into halves.
  SentenceLimits HalvedLimits(std::span<const TokenId> tokens) const;
  // Appends the blanks that open tokens, or that close them (after their last other token).
  void AppendLeadingBlanks(std::span<const TokenId> tokens, std::vector<TokenId>& output) const;
  void AppendTrailingBlanks(std::span<const TokenId> tokens, std::vector<TokenId>& output) const;

  SentenceLimits limits_{kMaxWords, kMaxPlacedTokens, kMaxTokenLength, kMaxNarrowSentenceLength};
  SentenceExcess excess_ = SentenceExcess::None;
  NarrowStandIns standIns_;
  // Whether the last TranslateWithRetry failed at a work limit.
  bool hitLimit_ = false;
  bool continuesSentence_ = false;
  SentenceObserver* observer_ = nullptr;
  // What the last parse run of the current sentence answered, and whether its words were
  // looked up.
  int32_t lastParseResult_ = kParseRunNoUsableParse;
  bool wordsLookedUp_ = false;
  // The unknown words of every piece of the current sentence, for the observer (their offsets
  // count from the start of their piece).
  std::vector<SentenceText20> sentenceUnknownWords_;
  std::deque<TokenId> output_;
  std::vector<POSSetting> posSpans_;
  std::vector<SentenceText20> unknownWords_;
  FeatureMask carriedFeatures_;
  // What the sentences' lookups found, kept across sentences.
  std::shared_ptr<LookupMemo> lookupMemo_ = std::make_shared<LookupMemo>();
  SentenceCoreSteps* steps_;
};
