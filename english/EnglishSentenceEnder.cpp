// The sentence ender: look-ahead, flushing and the explicit sentence ends.
#include "english/EnglishSentenceEnder.h"

#include <algorithm>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/EnglishWordSets.h"
#include "english/TokenTexts.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"
#include "platform/UnicodeChar.h"

namespace {

// The search for a sentence end gives up after this many positions and hands out one token.
constexpr std::size_t kMaxSearchPositions = 5000;

// The kind is compared first, so the store is asked for text just for markup tokens of the wanted
// kind. Without markup tags the answer is false, so in a plain-text chain no token counts as a
// "PRE" tag.
bool IsPreTag(MarkupTags* tags, TokenId token, const TokenTextStore* store, int kind) {
  if (tags == nullptr || GetTokenKind(token) != kind || !tags->IsMarkupToken(token)) return false;
  const char16_t* text = nullptr;
  if (store == nullptr || !store->GetText(token, &text)) return false;
  return MarkupTags::TagNameIs(*tags, text, u"PRE");
}

bool ContainsDigit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= u'0' && u <= u'9'; });
}

}  // namespace

EnglishSentenceEnder::NewlineLikeTokenDetector::~NewlineLikeTokenDetector() = default;

int EnglishSentenceEnder::NewlineLikeTokenDetector::IsNewlineLike(
    TokenId token, const TokenTextStore* store) const {
  const int kind = GetTokenKind(token);
  if (kind == TokenKind::Newline) return kNewlineLike;
  if (IsPreTag(markupTags_, token, store, MarkupTokenKind::StartTag)) return kNewlineLike;
  if (kind == TokenKind::Space || kind == TokenKind::Tab) return kBlank;
  // A word of nothing but white space is blank too, so that it leaves the line-start flag as the
  // tokens before it set it.
  if (kind == TokenKind::Word && IsBlankToken(token, store)) return kBlank;
  return kContent;
}

// The closer and the detector in use are held by pointer and start out as the ender's own members.
// Those are declared after the pointers, so here their addresses may be taken but nothing may be
// called on them.
EnglishSentenceEnder::EnglishSentenceEnder() : quoteCloser_(&ownCloser_), detector_(&ownDetector_) {}

EnglishSentenceEnder::~EnglishSentenceEnder() = default;

// The closer stands between the upstream and the ender: PullOne reads from the closer, not from
// the upstream. The base class still keeps the upstream, because AttachQuoteCloser reads it back
// to wire a closer that arrives later.
Producer* EnglishSentenceEnder::SetProducer(Producer* upstream) {
  quoteCloser_->SetProducer(upstream);
  return Filter::SetProducer(upstream);
}

TokenIdAllocator* EnglishSentenceEnder::SetTokenIdAllocator(TokenIdAllocator* allocator) {
  quoteCloser_->SetTokenIdAllocator(allocator);
  return Filter::SetTokenIdAllocator(allocator);
}

TokenTextStore* EnglishSentenceEnder::SetTokenTextStore(TokenTextStore* store) {
  quoteCloser_->SetTokenTextStore(store);
  return Filter::SetTokenTextStore(store);
}

void EnglishSentenceEnder::SetDictionaries(const std::vector<Dictionary_EX>& /*dictionaries*/) {}

void EnglishSentenceEnder::SetParagraphRules(bool /*on*/) {}

// Works before or after the other setters: what is already set is passed on here, and later setter
// calls go to the new closer through quoteCloser_. Tokens already in the look-ahead stay there.
void EnglishSentenceEnder::AttachQuoteCloser(EnglishQuoteCloser* closer) {
  quoteCloser_ = closer;
  closer->SetProducer(GetProducer());
  closer->SetTokenIdAllocator(GetTokenIdAllocator());
  closer->SetTokenTextStore(GetTokenTextStore());
  closer->SetMarkupTags(markupTags_);
}

void EnglishSentenceEnder::SetMarkupTags(MarkupTags* tags) {
  markupTags_ = tags;
  quoteCloser_->SetMarkupTags(tags);
  detector_->SetMarkupTags(tags);
}

// Counts on ProcessLookahead to put at least one token into the output, since front() is taken
// without a further test. FlushUpTo ensures this by handing out position 0 at the least; an
// override has to do the same.
TokenId* EnglishSentenceEnder::NextToken(TokenId* out) {
  if (output_.empty()) ProcessLookahead();
  *out = output_.front();
  output_.pop_front();
  return out;
}

void EnglishSentenceEnder::PullOne() {
  TokenId token = 0;
  quoteCloser_->NextToken(&token);
  // "PRE" tags act when they are pulled into the look-ahead, not when they are handed out. The
  // hook therefore runs before any rule looks at the tokens behind the tag.
  if (IsPreTag(markupTags_, token, GetTokenTextStore(), MarkupTokenKind::StartTag)) {
    SetParagraphRules(true);
    lineStart_ = true;
  } else if (IsPreTag(markupTags_, token, GetTokenTextStore(), MarkupTokenKind::EndTag)) {
    SetParagraphRules(false);
  }
  lookahead_.push_back(token);
}

// Grows the look-ahead until the position exists: with 3 tokens held, asking for position 4 pulls
// two more. An end of input as the last token stops the pulling, so nothing is placed behind it
// and a false result means the position lies past the end.
bool EnglishSentenceEnder::EnsureLookahead(std::size_t position) {
  while (lookahead_.size() <= position) {
    if (!lookahead_.empty() && GetTokenKind(lookahead_.back()) == TokenKind::EndOfInput)
      return false;
    PullOne();
  }
  return true;
}

// Tries the positions in order and takes the first one that reports an end. The end may differ
// from the position tried, as when a newline is inserted before the end of input. Quotes are
// balanced before the flush because that works on tokens still in the look-ahead.
void EnglishSentenceEnder::ProcessLookahead() {
  for (std::size_t position = 0; position < kMaxSearchPositions; ++position) {
    std::size_t end = position;
    if (IsSentenceEnd(position, &end)) {
      FlushUpTo(BalanceQuotes(end));
      return;
    }
  }
  FlushUpTo(WindowCut());
}

std::size_t EnglishSentenceEnder::WindowCut() {
  // The window holds kMaxSearchPositions tokens: the search above reached its last position.
  // Handing out one token at a time made every word a sentence of its own (and searched the
  // whole window again for each), so the window goes out as one sentence, cut in its second
  // half after a semicolon or colon, else after a comma, else before a blank; the sentence
  // driver translates such a long sentence in pieces.
  const std::size_t last = kMaxSearchPositions - 1;
  // One past the window (5000) stands for "not found". The walk goes from 4999 down to 2500, so
  // the first hit of each sort is the one nearest the window's end; a semicolon or colon wins even
  // over a comma found earlier in the walk.
  std::size_t comma = last + 1;
  std::size_t beforeBlank = last + 1;
  for (std::size_t p = last; p >= kMaxSearchPositions / 2; --p) {
    const int kind = KindAt(p);
    if (kind == TokenKind::Semicolon || kind == TokenKind::Colon) return p;
    if (comma > last && kind == TokenKind::Word && TextAt(p) == u",") comma = p;
    // The cut falls on the token before the first blank of a run, so the blanks open the next
    // piece and no word is split from its own end.
    if (beforeBlank > last && IsBlankAt(p) && !IsBlankAt(p - 1)) beforeBlank = p - 1;
  }
  if (comma <= last) return comma;
  if (beforeBlank <= last) return beforeBlank;
  return last;
}

void EnglishSentenceEnder::FlushUpTo(std::size_t end) {
  EnsureLookahead(end);
  // If the input ends before the requested position, the flush stops at the last token there is.
  // The look-ahead cannot be empty here, so the subtraction does not wrap.
  end = std::min(end, lookahead_.size() - 1);
  bool newlineLast = false;
  for (std::size_t position = 0; position <= end; ++position) {
    const TokenId token = lookahead_[position];
    // Blanks leave the flag alone: "Newline", "Space" still counts as a line start for the next
    // sentence, while "Newline", "Word" does not.
    switch (detector_->IsNewlineLike(token, GetTokenTextStore())) {
      case NewlineLikeTokenDetector::kNewlineLike:
        newlineLast = true;
        break;
      case NewlineLikeTokenDetector::kContent:
        newlineLast = false;
        break;
      default:
        break;
    }
    // The closing token goes in before the "EOF", and just when something other than blanks
    // precedes it, so an empty or blank text yields no sentence.
    if (GetTokenKind(token) == TokenKind::EndOfInput && position > 0 &&
        HasNonBlankUpTo(position - 1))
      AppendEndOfSentence();
    output_.push_back(token);
  }
  lookahead_.erase(lookahead_.begin(), lookahead_.begin() + static_cast<std::ptrdiff_t>(end + 1));
  // Cache entries are matched to tokens by position, and the erase has shifted every position.
  textCache_.clear();
  lineStart_ = newlineLast;
  quoteCloser_->ScanContext(lookahead_);
}

TokenId EnglishSentenceEnder::NewToken(int kind) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  return token;
}

TokenId EnglishSentenceEnder::MakeEndOfSentenceToken() { return NewToken(TokenKind::EndOfSentence); }

void EnglishSentenceEnder::AppendEndOfSentence() { output_.push_back(MakeEndOfSentenceToken()); }

std::size_t EnglishSentenceEnder::BalanceQuotes(std::size_t end) {
  // Balancing may put new tokens in place of old ones.
  textCache_.clear();
  quoteCloser_->BalanceQuotes(lookahead_, end);
  return end;
}

// The cache entry is inserted along with the token, otherwise each later position would answer
// with its neighbour's text. If the cache does not reach the position yet, CachedTextAt grows it
// when asked.
void EnglishSentenceEnder::InsertAt(std::size_t position, TokenId token) {
  lookahead_.insert(lookahead_.begin() + static_cast<std::ptrdiff_t>(position), token);
  if (position < textCache_.size())
    textCache_.insert(textCache_.begin() + static_cast<std::ptrdiff_t>(position), CachedText{});
}

bool EnglishSentenceEnder::IsSentenceEnd(std::size_t position, std::size_t* end) {
  if (!EnsureLookahead(position)) return false;
  const int kind = KindAt(position);
  // Done for its side effect on the marked-token set; the result does not decide whether the
  // sentence ends here.
  if (kind == TokenKind::Period) RecordListPeriod(position);
  switch (kind) {
    case TokenKind::EndOfInput:
      *end = position;
      // The inserted newline takes the place of the "EOF", which moves up by one, so the end moves
      // too. A lone word at 0 with "EOF" at 1 becomes word, "Newline", "EOF" with end 2, and
      // FlushUpTo then adds the "EndOfSentence" before the "EOF".
      if (position > 0 && !PrecededByNewline(position)) {
        // The last line of a text gets its line end.
        InsertAt(position, NewToken(TokenKind::Newline));
        *end = position + 1;
      }
      return true;
    case TokenKind::EndOfSentence: {
      std::size_t previous = 0;
      if (position > 0 && HasNonBlankUpTo(position - 1) && PrevNonBlank(position, &previous) &&
          KindAt(previous) != TokenKind::ContinueSentence) {
        *end = position;
        return true;
      }
      // An explicit end with nothing before it, or right after a "ContinueSentence", ends nothing.
      // Changing its kind keeps it in the stream but stops NextSignificant from halting at it.
      lookahead_[position] = WithKind(lookahead_[position], TokenKind::IgnoredEndOfSentence);
      return false;
    }
    case TokenKind::SkippedSent:
      *end = position;
      return true;
    default:
      return false;
  }
}

int EnglishSentenceEnder::KindAt(std::size_t position) {
  return EnsureLookahead(position) ? GetTokenKind(lookahead_[position]) : 0;
}

bool EnglishSentenceEnder::IsKindAt(std::size_t position, int kind) {
  return EnsureLookahead(position) && GetTokenKind(lookahead_[position]) == kind;
}

bool EnglishSentenceEnder::IsBlankAt(std::size_t position) {
  if (!EnsureLookahead(position)) return true;
  const int kind = GetTokenKind(lookahead_[position]);
  return kind == TokenKind::Newline || kind == TokenKind::Space || kind == TokenKind::Tab;
}

bool EnglishSentenceEnder::HasNonBlankUpTo(std::size_t position) {
  for (std::size_t p = 0; p <= position; ++p) {
    if (!EnsureLookahead(p)) return false;
    if (!IsBlankAt(p)) return true;
  }
  return false;
}

// Looks strictly before the position. The counter stays one above the index it tests, so from
// position 3 it tests 2, 1 and 0 without the unsigned value wrapping. On false, *previous is left
// unset.
bool EnglishSentenceEnder::PrevNonBlank(std::size_t position, std::size_t* previous) {
  EnsureLookahead(position);
  for (std::size_t p = std::min(position, lookahead_.size()); p > 0; --p) {
    if (!IsBlankAt(p - 1)) {
      *previous = p - 1;
      return true;
    }
  }
  return false;
}

bool EnglishSentenceEnder::PrevNonBlankIsKind(std::size_t position, int kind) {
  std::size_t previous = 0;
  return PrevNonBlank(position, &previous) && KindAt(previous) == kind;
}

bool EnglishSentenceEnder::NextSignificant(std::size_t position, std::size_t* next) {
  for (std::size_t p = position + 1; EnsureLookahead(p); ++p) {
    const int kind = KindAt(p);
    if (kind == TokenKind::EndOfSentence || kind == TokenKind::EndOfInput) return false;
    if (IsPunctuationOrWordKind(kind) && !IsBlankAt(p)) {
      *next = p;
      return true;
    }
  }
  return false;
}

bool EnglishSentenceEnder::NextSignificantIsKind(std::size_t position, int kind) {
  std::size_t next = 0;
  return NextSignificant(position, &next) && KindAt(next) == kind;
}

// Position 0 qualifies with any kind that is not blank; later positions must also pass the kind
// test in NextSignificant, which starts its search at 1.
bool EnglishSentenceEnder::FirstContentPos(std::size_t* first) {
  if (EnsureLookahead(0) && !IsBlankAt(0)) {
    *first = 0;
    return true;
  }
  return NextSignificant(0, first);
}

bool EnglishSentenceEnder::FollowedByNewline(std::size_t position) {
  for (std::size_t p = position + 1; EnsureLookahead(p); ++p) {
    const int kind = KindAt(p);
    if (kind != TokenKind::Space && kind != TokenKind::Tab) return kind == TokenKind::Newline;
  }
  return false;
}

bool EnglishSentenceEnder::PrecededByNewline(std::size_t position) {
  EnsureLookahead(position);
  for (std::size_t p = std::min(position, lookahead_.size()); p > 0; --p) {
    const int kind = KindAt(p - 1);
    if (kind != TokenKind::Space && kind != TokenKind::Tab) return kind == TokenKind::Newline;
  }
  return false;
}

// The reference points into the cache and is good only until the cache grows or is cleared. TextAt
// and HasTextAt copy the member out at once, so their callers can go on querying.
const EnglishSentenceEnder::CachedText& EnglishSentenceEnder::CachedTextAt(std::size_t position) {
  static const CachedText kNoToken{true, false, {}};
  if (!EnsureLookahead(position)) return kNoToken;
  if (textCache_.size() < lookahead_.size()) textCache_.resize(lookahead_.size());
  CachedText& cached = textCache_[position];
  if (!cached.known) {
    cached.known = true;
    cached.present = HasTokenText(lookahead_[position], GetTokenTextStore());
    cached.text = TokenText(lookahead_[position], GetTokenTextStore());
  }
  return cached;
}

std::u16string_view EnglishSentenceEnder::TextAt(std::size_t position) {
  return CachedTextAt(position).text;
}

bool EnglishSentenceEnder::HasTextAt(std::size_t position) {
  return CachedTextAt(position).present;
}

bool EnglishSentenceEnder::IsHeadingWord(std::size_t position) {
  return IsKindAt(position, TokenKind::Word) && IsHeadingWordText(TextAt(position));
}

// p1, p2 and p3 are the non-blank tokens before the period, nearest first: at the last period of
// "Sec. 3." they are "3", "." and "Sec". Each pattern must open the sentence, so "He ate 3." is
// not recorded, nor is a period that ends its line.
bool EnglishSentenceEnder::RecordListPeriod(std::size_t q) {
  if (marked_ == nullptr) return false;
  std::size_t p1 = 0;
  std::size_t p2 = 0;
  std::size_t p3 = 0;
  std::size_t first = 0;
  if (!PrevNonBlank(q, &p1) || FollowedByNewline(q)) return false;
  const bool hasP2 = PrevNonBlank(p1, &p2);
  const bool hasP3 = hasP2 && PrevNonBlank(p2, &p3);
  const bool hasFirst = FirstContentPos(&first);
  const auto isFirst = [&](std::size_t p) { return hasFirst && p == first; };
  // Fewer than three units or any ASCII digit: "A", "12" and "B12" pass, "Part" does not.
  const auto shortOrNumbered = [&](std::size_t p) {
    return TextAt(p).size() < 3 || ContainsDigit(TextAt(p));
  };
  const bool p1IsNumber = KindAt(p1) == TokenKind::Number;

  bool record = false;
  bool recordHyphen = false;
  if ((p1IsNumber || ContainsDigit(TextAt(p1))) && isFirst(p1)) {
    record = true;  // "1." or "2a." opening the sentence
  } else if (p1IsNumber && hasP2 && IsHeadingWord(p2) && isFirst(p2)) {
    record = true;  // "Chapter 3."
  } else if (IsHeadingWord(p1) && isFirst(p1)) {
    // In "Sec. 3." this takes the first period; the second is recorded by its own call through the
    // branch below.
    record = true;
  } else if (p1IsNumber && hasP3 && KindAt(p2) == TokenKind::Period && IsHeadingWord(p3) &&
             isFirst(p3)) {
    record = true;  // "Sec. 3."
  } else if (hasP3 && shortOrNumbered(p1) &&
             (KindAt(p2) == TokenKind::Word || KindAt(p2) == TokenKind::NonClosingHyphen) &&
             TokenTextIs(lookahead_[p2], GetTokenTextStore(), u"-") && shortOrNumbered(p3) &&
             isFirst(p3)) {
    record = recordHyphen = true;  // "A-1."
  }
  if (!record) return false;
  // Serial numbers are stored because positions change with every insertion and flush. Testing the
  // same period again adds nothing to the set.
  marked_->insert(GetTokenSerial(lookahead_[q]));
  if (recordHyphen) marked_->insert(GetTokenSerial(lookahead_[p2]));
  return true;
}
