// Decides by context what the scanner cannot: opening against closing quotation marks,
// apostrophes against quotes, hyphens against minus signs and dashes, and periods that begin a
// word (".NET").
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;

// Works one token at a time with a short look-ahead and always holds back the last token it
// decided (followed by any markup tokens after it), so the final "EOF" comes out one call late:
// the closer pulls "EOF" again from upstream, which repeats it, to release the first one.
// Re-kinding keeps a token's serial; an apostrophe becomes a new "Word" ("'" plus the letters it
// joins), replacing the quote token and the token it joins.
class EnglishQuoteCloser : public Filter {
public:
  EnglishQuoteCloser(Producer* upstream = nullptr, TokenIdAllocator* allocator = nullptr,
                     TokenTextStore* store = nullptr);
  ~EnglishQuoteCloser() override;

  // Recomputes the open-quotation state from the tokens the sentence ender still holds after a
  // flush: both flags are cleared, then set and cleared by the quotes among the tokens; when
  // there are tokens, previous-is-blank follows the last one.
  virtual void ScanContext(const std::vector<TokenId>& tokens);

  // A new "Word" whose text is "'" followed by next's text when next is given (kind not 0), not
  // blank and has text. The quote's own character is not kept.
  virtual TokenId MakeApostropheWord(TokenId quote, TokenId next);

  TokenId* NextToken(TokenId* out) override;

  // Re-pairs the "OpenQuote" and "CloseQuote" tokens among positions 0 to last of a sentence:
  // marks next to numbers stay (inches, feet become "Word"), apostrophes after short words and
  // plurals become "Word" "'", then marks pair up by type and finally in any order. At most one
  // mark is left as it was. last beyond the vector is taken as its end.
  void BalanceQuotes(std::vector<TokenId>& tokens, std::size_t last);

  // Markup tokens that the tag table classifies pass through every rule untouched. Not owned;
  // null in plain-text chains.
  void SetMarkupTags(MarkupTags* tags) { markupTags_ = tags; }

private:
  TokenId TakeLookahead();
  TokenId PeekNext();
  // Removes the first look-ahead token, which the caller has peeked.
  void DropNext();
  void Emit(TokenId token, bool blank);
  TokenId Previous() const { return held_.empty() ? 0 : held_.front(); }
  bool IsBlank(TokenId token) const;

  void DecideDoubleQuote(TokenId quote);
  void DecideSingleQuote(TokenId quote);
  void DecideDash(TokenId dash);
  void DecidePlus(TokenId plus);
  void DecideBullet(TokenId bullet);
  void DecidePeriod(TokenId period);
  // Emits the apostrophe joined with the next token, which leaves the look-ahead.
  void JoinApostropheWithNext(TokenId quote, TokenId next);

  bool previousIsBlank_ = true;
  bool atLineStart_ = true;  // nothing but blanks since the last line break
  bool doubleOpen_ = false;
  bool singleOpen_ = false;
  std::deque<TokenId> output_;
  std::vector<TokenId> held_;
  std::deque<TokenId> lookahead_;
  MarkupTags* markupTags_ = nullptr;
};
