// The side chain that finds where the next sentence of a text ends without translating it: the
// English front end of a translator chain, stopped after one sentence.
#pragma once

#include <cstdint>
#include <string>

#include "core/records/DecorePrefs.h"
#include "core/pipeline/Filter.h"
#include "core/pipeline/TerminalConsumer.h"
#include "translator/BasicTranslator.h"

class CompoundTokenDatabase;
class Producer;
class TokenIdAllocator;
class TokenTextStore;

// The chain: source, tokenizer, measure-unit splitter, sentence-end finder, sentence retriever,
// pass-through stage, grabbing consumer. The sentence driver gets no input and is never pulled.
class EOSDetector : public BasicTranslator {
 public:
  // The terminal stage: collects the source text of one sentence.
  class SentenceGrabbingConsumer : public TerminalConsumer {
   public:
    explicit SentenceGrabbingConsumer(TokenTextStore* store);
    ~SentenceGrabbingConsumer() override;

    // Pulls tokens until one of kind "EOF", "EndOfSentence" or "UserCancel", whose text is not
    // grabbed, and answers false: one call grabs one sentence. Each other token adds the texts
    // of its components in database A, else of its components in database B, else its own text.
    bool Consume() override;

    // Not owned; null (the plain-text case) records nothing.
    void SetTokenDatabaseA(CompoundTokenDatabase* database) { databaseA_ = database; }
    void SetTokenDatabaseB(CompoundTokenDatabase* database) { databaseB_ = database; }

    std::u16string& Grabbed() { return grabbed_; }

   private:
    void AppendTextOf(TokenId token);

    TokenTextStore* texts_;
    std::u16string grabbed_;
    CompoundTokenDatabase* databaseA_ = nullptr;
    CompoundTokenDatabase* databaseB_ = nullptr;
  };

  // Stands where the sentence driver stands in a translating chain.
  class PassThroughTranslator : public Filter {
   public:
    ~PassThroughTranslator() override;
    TokenId* NextToken(TokenId* out) override;
  };

  // source is not owned and gets the chain's allocator at once. atLineStart tells the
  // sentence-end finder whether the text starts at the beginning of a line.
  EOSDetector(Producer* source, const DecorePrefs& prefs, bool atLineStart);
  ~EOSDetector() override;

  // The source text of the next sentence, without the token that ends it; empty at the end of
  // input.
  std::u16string NextSentenceText();

  Producer* HookBeforeTranslator(Producer* producer) override;
  Producer* HookOutput(Producer* producer) override;

 protected:
  SentenceGrabbingConsumer& Grabber() { return grabber_; }

 private:
  SentenceGrabbingConsumer grabber_;
  PassThroughTranslator passThrough_;
};

// Pulls whole tokens from source until their texts hold at least count characters. Gives
// atLineStart (when trackLineStart; else false): true at the start, set by every line feed of
// the skipped text, cleared by every other character that is not white space. false, with
// nothing more pulled, when the end of input comes first. The source must be wired to an
// allocator and to store, where the texts are read.
struct SkippedSource {
  bool reachedEnd = false;
  bool atLineStart = false;
};
SkippedSource SkipSourceCharacters(Producer& source, const TokenTextStore& store, uint32_t count,
                                   bool trackLineStart);

// The skipping of the sentence-end entries: nothing when startCount is 0; otherwise gives the
// source ids and texts (for the skipped tokens only) and skips. false when the source ended
// first. *atLineStart is true when nothing was skipped.
bool SkipToStartCount(Producer& source, uint32_t startCount, bool trackLineStart,
                      TokenIdAllocator& ids, TokenTextStore& texts, bool* atLineStart);

// Skips the first startCount characters of source (whole tokens) and writes the source text of
// the sentence that follows to out; empty when the source ends first. The caller reports the
// sentence end at startCount plus the length of out.
void FindNextSentenceEnd(std::u16string& out, Producer* source, uint32_t startCount,
                         const DecorePrefs& prefs);
