// The side chain that finds where the next sentence of a text ends.
#include "translator/EOSDetector.h"

#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/UnicodeChar.h"
#include "translator/EnglishStages.h"

// Finds a sentence's end by running the English stages over a source and gathering source text
// until a token that ends the run. FindNextSentenceEnd first skips startCount characters, which
// also tells whether the rest begins a line, and then builds a detector on the same source.
// NextSentenceText runs the chain: the grabber pulls tokens through the pass-through stage and
// appends their texts to one string, which becomes the result.
EOSDetector::SentenceGrabbingConsumer::SentenceGrabbingConsumer(TokenTextStore* store)
    : texts_(store) {}

EOSDetector::SentenceGrabbingConsumer::~SentenceGrabbingConsumer() = default;

void EOSDetector::SentenceGrabbingConsumer::AppendTextOf(TokenId token) {
  const char16_t* text = nullptr;
  if (texts_->GetText(token, &text)) grabbed_ += text;
}

bool EOSDetector::SentenceGrabbingConsumer::Consume() {
  std::vector<TokenId> components;
  for (;;) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::EndOfInput || kind == TokenKind::EndOfSentence ||
        kind == TokenKind::UserCancel) {
      return false;
    }
    // A token made from others gives their texts instead of its own, which keeps the length of the
    // result in source characters, as callers add it to startCount.
    if ((databaseA_ != nullptr && databaseA_->GetComponents(token, components)) ||
        (databaseB_ != nullptr && databaseB_->GetComponents(token, components))) {
      for (TokenId component : components) AppendTextOf(component);
    } else {
      AppendTextOf(token);
    }
  }
}

EOSDetector::PassThroughTranslator::~PassThroughTranslator() = default;

TokenId* EOSDetector::PassThroughTranslator::NextToken(TokenId* out) {
  return GetProducer()->NextToken(out);
}

// The grabber is handed to the base before it is built; the base only stores the pointer.
EOSDetector::EOSDetector(Producer* source, const DecorePrefs& prefs, bool atLineStart)
    : BasicTranslator(source, &grabber_, prefs), grabber_(GetTokenTextStore()) {
  // After a skip the source still points at the skip's allocator; from here its ids come from the
  // chain's.
  source->SetTokenIdAllocator(GetTokenIdAllocator());
  SetSentenceEnderLineStart(*GetSentenceEndFinder(), atLineStart);
}

EOSDetector::~EOSDetector() = default;

Producer* EOSDetector::HookBeforeTranslator(Producer* producer) {
  // The upstream end is kept in the pass-through stage, and the null result leaves the sentence
  // driver without input. HookOutput then offers that stage as the chain's output, so the grabber
  // bypasses the driver.
  passThrough_.SetProducer(producer);
  GiveStores(passThrough_);
  return nullptr;
}

Producer* EOSDetector::HookOutput(Producer*) { return &passThrough_; }

std::u16string EOSDetector::NextSentenceText() {
  // The grabber only appends, so without this a second call would return the earlier sentence as
  // well.
  grabber_.Grabbed().clear();
  ApplySettingsAndRun();
  return grabber_.Grabbed();
}

SkippedSource SkipSourceCharacters(Producer& source, const TokenTextStore& store, uint32_t count,
                                   bool trackLineStart) {
  SkippedSource skipped;
  bool atLineStart = true;
  uint64_t skippedCharacters = 0;
  // Tokens are never split: with count 5, tokens of 3 and 4 characters are both skipped. A text of
  // exactly count characters leaves the loop before its end token is pulled, so reachedEnd stays
  // false.
  while (skippedCharacters < count) {
    TokenId token = 0;
    source.NextToken(&token);
    if (GetTokenKind(token) == TokenKind::EndOfInput) {
      skipped.reachedEnd = true;
      return skipped;
    }
    const char16_t* text = nullptr;
    int length = 0;
    // A token without stored text adds nothing to the count and leaves the line state alone.
    if (!store.GetTextAndLength(token, &text, &length)) continue;
    skippedCharacters += static_cast<uint32_t>(length);
    for (int i = 0; i < length; ++i) {
      if (text[i] == u'\n') {
        atLineStart = true;
      } else if (!platform::IsWideSpace(text[i])) {
        // White space keeps the state: a line feed and two blanks still count as a line start, but
        // a letter after them does not.
        atLineStart = false;
      }
    }
  }
  skipped.atLineStart = trackLineStart && atLineStart;
  return skipped;
}

bool SkipToStartCount(Producer& source, uint32_t startCount, bool trackLineStart,
                      TokenIdAllocator& ids, TokenTextStore& texts, bool* atLineStart) {
  *atLineStart = true;
  if (startCount == 0) return true;
  source.SetTokenIdAllocator(&ids);
  source.SetTokenTextStore(&texts);
  const SkippedSource skipped = SkipSourceCharacters(source, texts, startCount, trackLineStart);
  *atLineStart = skipped.atLineStart;
  return !skipped.reachedEnd;
}

void FindNextSentenceEnd(std::u16string& out, Producer* source, uint32_t startCount,
                         const DecorePrefs& prefs) {
  out.clear();
  // The skipped tokens never reach a chain: they get an allocator and a store of their own,
  // which outlive the detector that rewires the source.
  TokenIdAllocator skipIds;
  TokenTextStore skipTexts;
  bool atLineStart = true;
  if (!SkipToStartCount(*source, startCount, /*trackLineStart=*/true, skipIds, skipTexts,
                        &atLineStart)) {
    return;
  }
  EOSDetector detector(source, prefs, atLineStart);
  out = detector.NextSentenceText();
}
