// The first markup stage of an HTML or SGML chain: document text in, markup and text tokens out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"
#include "markup/SGMLMarkupScanner.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Pulls the text of upstream Word tokens and yields one StartTag, EndTag or CharRef token per
// piece of markup and one Word token per character of text; a TokenBreak token follows every tag
// of a BREAKING element. A comment is one StartTag token; an atomic (TREATASEMPTY) element is a
// StartTag token holding the start tag and the raw content, then its EndTag token. A "<" that no
// tag rule takes, followed by text and references up to a ">", is joined into one markup token.
// Upstream tokens of other kinds pass through at their character position; Word tokens without
// text (or with empty text) are skipped.
//
// Nothing is lost: the texts of the tokens, joined, give the document back unit for unit. A
// failure of the scanner's input throws MarkupScanError out of NextToken; it never ends the
// document early.
class SGMLTokenizer : public Filter, protected SGMLMarkupScanner {
 public:
  // tags is not owned; when it is not null its token store is set to store.
  SGMLTokenizer(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                TokenTextStore* store);
  ~SGMLTokenizer() override;

  // Also sets the store in the tag tables.
  TokenTextStore* SetTokenTextStore(TokenTextStore* store) override;
  TokenId* NextToken(TokenId* out) override;

 protected:
  // The upstream producer's next token.
  TokenId* PullUpstream(TokenId* out);
  // Hands the scanner the text of upstream words, at most capacity units at a time, queueing the
  // tokens of other kinds at the current input position; 0 at the upstream end of input.
  int LexerInput(char16_t* buffer, int capacity) override;

 private:
  // One scanned token; kind 0 means none. The token id is made only for tokens that are kept.
  struct Piece {
    int kind = 0;
    TokenId token = 0;
    std::u16string text;
  };

  void ScanOne(Piece& piece);
  void ScanToken(Piece& first, Piece& second);
  void JoinLooseMarkup(Piece& first, Piece& second);
  void EmitTokens(const std::vector<Piece>& pieces);
  void QueuePassThrough(TokenId token, uint64_t inputOffset);
  bool FlushPassThroughDue(uint64_t count);
  bool IsBreakingMarkup(const Piece& piece) const;
  TokenId NewToken(int kind);
  void Queue(const Piece& piece);

  MarkupTags* tags_;
  std::deque<TokenId> output_;
  uint64_t inputCount_ = 0;   // characters handed to the scanner
  uint64_t outputCount_ = 0;  // characters in the texts of the tokens emitted
  std::u16string pendingText_;
  std::size_t pendingHead_ = 0;
  std::deque<std::pair<uint64_t, TokenId>> passThrough_;
};
