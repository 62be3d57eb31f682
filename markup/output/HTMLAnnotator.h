// The output stage that puts the markup of the source document back around the translated words.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class AlternatesStore;
class MarkupStateTracker;
class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Works a sentence at a time. Markup tokens that reach it are dropped; the markup is rebuilt from
// what the tracker recorded of the source: each translated word is placed inside the elements
// that enclosed the source word it came from (read from the sentence's alternates records),
// markup recorded in front of a source word is written in front of its translation, and at the
// sentence's end the output moves to the state in which the source sentence ended. Markup of the
// sentence that no word took is written at the front or the end of the sentence.
//
// The tags, allocator, store, alternates and tracker are the chain's and are not owned.
class HTMLAnnotator : public Filter {
 public:
  HTMLAnnotator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                TokenTextStore* store, AlternatesStore* alternates, MarkupStateTracker* tracker);
  ~HTMLAnnotator() override;

  // The elements the output is in before the first sentence (the open tags of the start
  // context); a trailing token that is not markup is left out.
  virtual void SetContextTokens(const std::vector<TokenId>& tokens);
  // Called after each sentence has gone to the output queue.
  virtual void AfterSentence();

  TokenId* NextToken(TokenId* out) override;

 protected:
  // The output tag stack becomes tokens, without a trailing token that is not classifying markup.
  void ResetTagStack(const std::vector<TokenId>& tokens);

 private:
  void ReadSentenceTokens();
  void ProcessSentence(TokenId terminator);
  void FinishSentence();
  // The first source token of the first record whose target tokens hold the token's serial.
  bool SourceTokenOf(TokenId token, TokenId& source) const;
  void MarkupTransition(TokenId token);
  void ApplyChain(const std::vector<TokenId>& chain);
  void Emit(TokenId token);
  void EmitAttachedMarkup(TokenId token);
  bool IsClassifyingMarkup(TokenId token) const;

  MarkupTags* tags_;
  AlternatesStore* alternates_;
  MarkupStateTracker* tracker_;
  std::deque<TokenId> sentenceQueue_;
  std::vector<TokenId> sentenceOutput_;
  std::deque<TokenId> outputQueue_;
  std::vector<TokenId> tagStack_;
  std::set<uint32_t> emittedSingles_;
  std::vector<AlternateRecord> records_;  // of the sentence being written
  // Terminators written at once that still wait in the sentence queue: they are not written
  // again when the next sentence reaches them.
  std::set<uint32_t> writtenAtOnce_;
  TokenId terminator_ = 0;
};
