// The pipeline stage that cuts the text of upstream tokens into English word tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"
#include "english/QBEJFlexLexer.h"

class CompoundTokenDatabase;
class Producer;
class TokenIdAllocator;
class TokenTextStore;

// The upstream texts form one character stream, so a token may span several upstream tokens; an
// upstream "TokenBreak" separates them (it reaches the scanner as U+0001 and yields no token),
// and U+0001 inside a text counts as a blank. A run of more than 512 characters without a blank
// is broken the same way before its next character that is not a letter or digit, which bounds
// how far the scanner reads ahead. Upstream tokens that carry no text for the
// scanner ("EndOfSentence", the number and address kinds, markup and control kinds) are passed
// on unchanged where they stood in the stream: before the first token that starts at or after
// their place. Each scanned token is new, with its text in the store.
//
// With a CompoundTokenDatabase attached (markup chains), a scanned token that covers text of
// upstream tokens with component records gets as its components, in order, those tokens'
// components and new "Word" tokens for the text between them.
//
// The allocator, store, upstream and database are not owned. Errors of the store or allocator
// propagate; a scanner failure throws ScannerError. After the end of input every call hands out
// a new "EOF" token.
class LexTokenizer : public Filter, public QBEJFlexLexer {
public:
  explicit LexTokenizer(Producer* upstream = nullptr, TokenIdAllocator* allocator = nullptr,
                        TokenTextStore* store = nullptr,
                        CompoundTokenDatabase* compounds = nullptr);
  ~LexTokenizer() override;

  // Stores the pointer (null detaches) and returns it.
  CompoundTokenDatabase* SetCompoundTokenDatabase(CompoundTokenDatabase* compounds);

  TokenId* NextToken(TokenId* out) override;

protected:
  // One scanned token: a new token of the scanned kind, with the match text and its length
  // (null and 0 for "EOF"). The text stays valid until the next scan.
  virtual TokenId* ScanToken(TokenId* out, const char16_t** text, int* length);
  virtual TokenId* PullUpstream(TokenId* out);
  // Append (offset, token) to their queue and return the queue's new length.
  virtual std::size_t QueuePassThrough(TokenId token, uint32_t offset);
  virtual std::size_t QueueCompoundToken(TokenId token, uint32_t offset);

  // Moves the queued pass-through tokens whose offset is at most offset to the output, in order;
  // true when any moved.
  bool FlushPassThroughDue(uint32_t offset);
  // Records the components of a scanned token that covers compound upstream text; true when it
  // did. endOffset is where the token's text ends in the stream.
  bool SplitAtCompoundTokens(TokenId token, uint32_t endOffset);

  int LexerInput(char16_t* buffer, int capacity) override;
  // Pulls one upstream token ahead (kept for the next read) and tells whether it is "EOF".
  bool IsAtEndOfInput() override;

private:
  using OffsetToken = std::pair<uint32_t, TokenId>;

  CompoundTokenDatabase* compounds_;
  std::deque<TokenId> output_;
  uint32_t inputOffset_ = 0;   // units handed to the scanner, break characters not counted
  uint32_t outputOffset_ = 0;  // units covered by the scanned tokens so far
  bool hasLookAhead_ = false;
  TokenId lookAhead_ = 0xFFFFFF00u;
  std::u16string pendingText_;  // the part of an upstream text not yet handed to the scanner
  std::size_t pendingHead_ = 0;
  // Characters handed to the scanner since the last blank or break, and whether a break goes
  // to the scanner next (see kMaxScannedRun).
  std::size_t runLength_ = 0;
  bool breakDue_ = false;
  std::deque<OffsetToken> passThrough_;
  std::deque<OffsetToken> compoundQueue_;
};
