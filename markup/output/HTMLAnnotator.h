// The output stage that puts the markup of the source document back among the translated words.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class AlternatesStore;
class MarkupStateTracker;
class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Works a sentence at a time. The markup of a document is written as the document wrote it:
// every markup token that the tracker recorded for the source sentence is written exactly once,
// in its source order, and no tag is ever made up. Markup tokens that reach the stage from
// upstream and belong to the sentence are dropped, since the recorded ones stand for them.
//
// The markup cuts the source sentence into segments; each translated token goes into the segment
// of the source word it came from (read from the sentence's alternates records), and tokens that
// passed the core unchanged (blanks, untranslated words) into their own. When the translation
// moves a word across markup, the word goes where it stays inside the same elements as its
// source word as far as the order of the markup allows. A blank that came from no source word
// stands on the side of the markup where the source had its blank. Markup after the sentence's
// last word is written before its terminator.
//
// The tags, allocator, store, alternates and tracker are the chain's and are not owned.
class HTMLAnnotator : public Filter {
 public:
  HTMLAnnotator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                TokenTextStore* store, AlternatesStore* alternates, MarkupStateTracker* tracker);
  ~HTMLAnnotator() override;

  // The elements open before the first sentence (the start context). Markup comes only from the
  // recorded sentences, so the context is never written again and nothing needs keeping.
  virtual void SetContextTokens(const std::vector<TokenId>& tokens);
  // Called after each sentence has gone to the output queue.
  virtual void AfterSentence();

  TokenId* NextToken(TokenId* out) override;

 private:
  void ReadSentence();
  // The recorded source tokens of the sentence that the terminator ends, in document order,
  // without the terminator; empty when the terminator was not recorded.
  std::vector<TokenId> SourceSentence(TokenId terminator) const;
  void WriteSentence(const std::vector<TokenId>& translation, TokenId terminator);

  MarkupTags* tags_;
  AlternatesStore* alternates_;
  MarkupStateTracker* tracker_;
  std::deque<TokenId> outputQueue_;
};
