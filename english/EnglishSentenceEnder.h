// Cuts the token stream into sentences: pulls tokens through its quote closer into a look-ahead,
// asks where the current sentence ends and hands out every token up to that point, closed by an
// "EndOfSentence" token where one is needed.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"
#include "english/EnglishQuoteCloser.h"

class MarkupTags;

// This class ends sentences only where the input says so: explicit "EndOfSentence" tokens,
// "SkippedSent" tokens and the end of input. EnglishSentenceEndFinder adds the English rules.
//
// Wiring: construct; set the producer, the allocator and the store; optionally the marked-token
// set, the markup tags and the line-start flag; then pull with NextToken. The end of input comes
// out as an "EOF" token (after the last sentence's "EndOfSentence"); later calls hand out further
// "EOF" tokens.
class EnglishSentenceEnder : public Filter {
public:
  // Serial numbers of the periods (and hyphens) that end the number of a numbered heading or list
  // item; owned by the translator.
  using MarkedTokenSet = std::set<uint32_t>;

  // Classifies tokens for the line-start flag.
  class NewlineLikeTokenDetector {
  public:
    static constexpr int kNewlineLike = 0;
    static constexpr int kContent = 1;
    static constexpr int kBlank = 2;

    virtual ~NewlineLikeTokenDetector();
    virtual void SetMarkupTags(MarkupTags* tags) { markupTags_ = tags; }
    // kNewlineLike for a "Newline" and, with markup tags, a "PRE" start tag; kBlank for a "Space",
    // a "Tab" or a "Word" that is empty or white space; kContent for anything else.
    virtual int IsNewlineLike(TokenId token, const TokenTextStore* store) const;

  private:
    MarkupTags* markupTags_ = nullptr;
  };

  EnglishSentenceEnder();
  ~EnglishSentenceEnder() override;

  // Also gives the upstream to the quote closer.
  Producer* SetProducer(Producer* upstream) override;
  // Both also pass the value to the quote closer.
  TokenIdAllocator* SetTokenIdAllocator(TokenIdAllocator* allocator) override;
  TokenTextStore* SetTokenTextStore(TokenTextStore* store) override;

  // Hooks of the English rules; nothing here.
  virtual void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries);
  virtual void SetParagraphRules(bool on);

  // Makes the given closer (not owned; it must outlive the ender) the one the ender pulls
  // through, and passes it the ender's upstream, allocator, store and markup tags.
  virtual void AttachQuoteCloser(EnglishQuoteCloser* closer);

  TokenId* NextToken(TokenId* out) override;

  // Not owned; without a set nothing is recorded.
  void SetMarkedTokenSet(MarkedTokenSet* marked) { marked_ = marked; }
  // Not owned; null in plain-text chains. Also given to the quote closer and the detector.
  void SetMarkupTags(MarkupTags* tags);
  // Whether the text starts at the beginning of a line (set at construction).
  void SetLineStart(bool atLineStart) { lineStart_ = atLineStart; }

protected:
  // Finds the end of the current sentence within 5000 positions and flushes up to it; without
  // one, the 5000 tokens go out as one sentence, cut at a clause boundary (WindowCut).
  virtual void ProcessLookahead();
  // Hands out positions 0 to end, adding an "EndOfSentence" before an "EOF" that ends a
  // sentence, and restarts the look-ahead after them.
  virtual void FlushUpTo(std::size_t end);
  virtual TokenId MakeEndOfSentenceToken();
  // Whether the sentence ends at or around position; *end is its last position.
  virtual bool IsSentenceEnd(std::size_t position, std::size_t* end);
  // Returns the last position of the sentence to hand out.
  virtual std::size_t BalanceQuotes(std::size_t end);
  virtual void AppendEndOfSentence();

  // Look-ahead queries. A position beyond the end of the input has no kind and counts as blank.
  bool EnsureLookahead(std::size_t position);
  TokenId TokenAt(std::size_t position) const { return lookahead_[position]; }
  bool IsKindAt(std::size_t position, int kind);
  int KindAt(std::size_t position);
  // "Newline", "Space" or "Tab", or no token.
  bool IsBlankAt(std::size_t position);
  bool HasNonBlankUpTo(std::size_t position);
  bool PrevNonBlank(std::size_t position, std::size_t* previous);
  bool PrevNonBlankIsKind(std::size_t position, int kind);
  // The nearest later position of a punctuation or word kind that is not blank; false when an
  // "EndOfSentence" or the end of input comes first.
  bool NextSignificant(std::size_t position, std::size_t* next);
  bool NextSignificantIsKind(std::size_t position, int kind);
  bool FirstContentPos(std::size_t* first);
  // The next token after the position that is not a "Space" or "Tab" is a "Newline".
  bool FollowedByNewline(std::size_t position);
  // Walking back from the position over "Space" and "Tab" reaches a "Newline".
  bool PrecededByNewline(std::size_t position);
  // The token's text; an empty view without text (HasTextAt tells them apart).
  std::u16string_view TextAt(std::size_t position);
  bool HasTextAt(std::size_t position);
  bool IsHeadingWord(std::size_t position);
  // Records the period at q in the marked-token set when it ends the number of a heading or
  // list item ("1.", "Chapter 3.", "Sec. 3.", "A-1."); true when it did.
  bool RecordListPeriod(std::size_t q);
  // The last position of a look-ahead window in which no sentence ends: in its second half, a
  // semicolon or colon, else a comma, else the token before a blank, else the window's end.
  std::size_t WindowCut();
  // Puts a token into the look-ahead before the position.
  void InsertAt(std::size_t position, TokenId token);
  TokenId NewToken(int kind);

  bool LineStart() const { return lineStart_; }
  MarkupTags* GetMarkupTags() const { return markupTags_; }
  const NewlineLikeTokenDetector& Detector() const { return *detector_; }
  EnglishQuoteCloser& QuoteCloser() { return *quoteCloser_; }
  std::vector<TokenId>& Lookahead() { return lookahead_; }
  std::deque<TokenId>& Output() { return output_; }
  TokenTextStore* Store() const { return GetTokenTextStore(); }

private:
  // A look-ahead position's text as the store had it when first asked.
  struct CachedText {
    bool known = false;
    bool present = false;
    std::u16string_view text;
  };
  const CachedText& CachedTextAt(std::size_t position);

  void PullOne();

  std::deque<TokenId> output_;
  std::vector<TokenId> lookahead_;
  // One entry per look-ahead position (grown on demand), emptied at every flush: the rules ask
  // for the same texts many times.
  std::vector<CachedText> textCache_;
  MarkedTokenSet* marked_ = nullptr;
  MarkupTags* markupTags_ = nullptr;
  bool lineStart_ = true;
  EnglishQuoteCloser* quoteCloser_;
  EnglishQuoteCloser ownCloser_;
  NewlineLikeTokenDetector* detector_;
  NewlineLikeTokenDetector ownDetector_;
};
