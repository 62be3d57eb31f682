// The side chain that scans a text for the next word none of the job's dictionaries knows.
#pragma once

#include <cstdint>
#include <set>

#include "core/records/DecorePrefs.h"
#include "core/pipeline/TerminalConsumer.h"
#include "translator/BasicTranslator.h"

class Producer;
class SentenceTokensDatabase;
class TokenTextStore;

// The standard English chain whose sentence driver only prepares and analyses sentences,
// putting the serials of unknown words into the detector's set; its terminal stage stops at
// the first sentence that holds one.
class UndefinedWordDetector : public BasicTranslator {
 public:
  // Reads the sentences that reach it through their tokens in the sentence database and finds
  // the first recorded word.
  class SentenceGrabbingConsumer : public TerminalConsumer {
   public:
    SentenceGrabbingConsumer(TokenTextStore* texts, SentenceTokensDatabase* sentences,
                             const std::set<uint32_t>* undefinedWords);
    ~SentenceGrabbingConsumer() override;

    // Pulls until the end of input, a cancellation or a sentence with a recorded word with
    // text, and answers false. The word's offset counts the 16-bit characters of the texts of
    // every sentence token read before it in this call.
    bool Consume() override;

    // false while no word was found; otherwise writes the word's offset and length.
    bool GetResult(uint32_t* offset, uint32_t* length) const;

   private:
    TokenTextStore* texts_;
    SentenceTokensDatabase* sentences_;
    const std::set<uint32_t>* undefinedWords_;
    uint32_t offset_ = 0;
    uint32_t length_ = 0;
  };

  // source is not owned and gets the chain's allocator at once.
  UndefinedWordDetector(Producer* source, const DecorePrefs& prefs);
  ~UndefinedWordDetector() override;

  // Runs the chain once; true with the first undefined word's offset and length, false (the
  // out-parameters untouched) when the text has none.
  bool Run(uint32_t* offset, uint32_t* length);

  std::set<uint32_t>& UndefinedWords() { return undefinedWords_; }

 private:
  std::set<uint32_t> undefinedWords_;
  SentenceGrabbingConsumer grabber_;
};

// Scans source for its first word that no dictionary of prefs knows.
bool FindNextUndefinedWord(Producer* source, const DecorePrefs& prefs, uint32_t* offset,
                           uint32_t* length);
