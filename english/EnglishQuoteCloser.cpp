// The quote closer: context decisions on quotation marks, apostrophes, hyphens, plus signs,
// asterisk bullets and periods.
#include "english/EnglishQuoteCloser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/EnglishWordSets.h"
#include "english/TokenTexts.h"
#include "markup/MarkupTags.h"
#include "platform/UnicodeChar.h"

namespace {

// Letters outside ASCII do not count here, unlike in the test after a word in DecideSingleQuote,
// which uses platform::IsWideAlpha.
bool IsAsciiAlnum(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
         (unit >= u'A' && unit <= u'Z');
}

bool IsSentenceMarkKind(int kind) {
  return kind == TokenKind::Period || kind == TokenKind::ExclamationMark ||
         kind == TokenKind::QuestionMark;
}

// Single marks take these two kinds as well once DecideSingleQuote has run, so the kind does not
// tell the type of a mark; BalanceQuotes gets that from the text.
bool IsQuoteKind(int kind) { return kind == TokenKind::OpenQuote || kind == TokenKind::CloseQuote; }

}  // namespace

EnglishQuoteCloser::EnglishQuoteCloser(Producer* upstream, TokenIdAllocator* allocator,
                                       TokenTextStore* store)
    : Filter(upstream) {
  SetTokenIdAllocator(allocator);
  SetTokenTextStore(store);
}

EnglishQuoteCloser::~EnglishQuoteCloser() = default;

bool EnglishQuoteCloser::IsBlank(TokenId token) const {
  return IsBlankToken(token, GetTokenTextStore());
}

// Repeated peeks give the same token, because the producer is asked only when nothing is waiting.
// TakeLookahead goes through here too, so a token that a rule has looked at is still processed
// next.
TokenId EnglishQuoteCloser::PeekNext() {
  if (lookahead_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    lookahead_.push_back(token);
  }
  return lookahead_.front();
}

TokenId EnglishQuoteCloser::TakeLookahead() {
  const TokenId token = PeekNext();
  lookahead_.pop_front();
  return token;
}

// Takes away a token whose text has been merged into another. It does not pass through the switch
// in NextToken, so an end of input has to clear the open-quote state here, or it would carry over
// into the next text.
void EnglishQuoteCloser::DropNext() {
  const TokenId next = TakeLookahead();
  if (GetTokenKind(next) == TokenKind::EndOfInput) {
    previousIsBlank_ = true;
    doubleOpen_ = singleOpen_ = false;
  }
}

// Tokens leave one step late: held_ keeps the latest ordinary token, followed by the markup that
// came after it, so that the rules can look back. With A, a tag and B, A is held, the tag joins
// it, and B sends both to output_ and is then held alone. The caller passes blank because it
// describes the token for the next decision.
void EnglishQuoteCloser::Emit(TokenId token, bool blank) {
  if (markupTags_ != nullptr && markupTags_->IsMarkupToken(token) &&
      HasTokenText(token, GetTokenTextStore())) {
    const char16_t* text = nullptr;
    GetTokenTextStore()->GetText(token, &text);
    // Markup that ClassifyMarkup does not accept falls through and is handled as an ordinary
    // token, so it does become context for the next rule.
    if (markupTags_->ClassifyMarkup(text)) {
      // Markup stays where it stands and leaves the context of the rules alone.
      if (held_.empty())
        output_.push_back(token);
      else
        held_.push_back(token);
      return;
    }
  }
  // One by one: a range inserted into an empty deque goes in at its front, which takes a new
  // block for every token.
  for (const TokenId kept : held_) output_.push_back(kept);
  held_.assign(1, token);
  previousIsBlank_ = blank;
  const int kind = GetTokenKind(token);
  // Blanks other than a newline leave the flag as it is, so a bullet after indentation still
  // counts as opening its line.
  if (kind == TokenKind::Newline || kind == TokenKind::EndOfInput) {
    atLineStart_ = true;
  } else if (!blank) {
    atLineStart_ = false;
  }
}

// One round may produce no output, since Emit holds the newest token back; the first ordinary
// token comes out only when the next one has been decided. Hence the loop instead of a single
// step.
TokenId* EnglishQuoteCloser::NextToken(TokenId* out) {
  while (output_.empty()) {
    const TokenId token = TakeLookahead();
    switch (GetTokenKind(token)) {
      case TokenKind::EndOfInput:
        // A quotation still open at the end must not make the first mark of the next text a
        // closing one. Passing blank as true lets that mark be judged as if it followed a space.
        doubleOpen_ = singleOpen_ = false;
        Emit(token, /*blank=*/true);
        break;
      case TokenKind::OpenQuote:
      case TokenKind::CloseQuote:
        DecideDoubleQuote(token);
        break;
      case TokenKind::SingleOpenQuote:
      case TokenKind::SingleCloseQuote:
        DecideSingleQuote(token);
        break;
      case TokenKind::Dash:
        DecideDash(token);
        break;
      case TokenKind::Plus:
        DecidePlus(token);
        break;
      case TokenKind::Bullet:
        DecideBullet(token);
        break;
      case TokenKind::Period:
        DecidePeriod(token);
        break;
      default:
        Emit(token, IsBlank(token));
        break;
    }
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}

void EnglishQuoteCloser::DecideDoubleQuote(TokenId quote) {
  const TokenTextStore* store = GetTokenTextStore();
  const TokenId previous = Previous();
  const int previousKind = GetTokenKind(previous);
  // Also used when no quotation is open; clearing the flag again does no harm.
  const auto close = [&] {
    doubleOpen_ = false;
    Emit(WithKind(quote, TokenKind::CloseQuote), false);
  };
  const auto toggle = [&] {
    if (doubleOpen_) {
      close();
    } else {
      doubleOpen_ = true;
      Emit(WithKind(quote, TokenKind::OpenQuote), false);
    }
  };

  // After a blank, a mark directly before text opens, even if a quotation is already open. With
  // blanks on both sides the position says nothing, so the mark alternates with the one before.
  if (previousIsBlank_) {
    if (!IsBlank(PeekNext())) {
      doubleOpen_ = true;
      Emit(WithKind(quote, TokenKind::OpenQuote), false);
    } else {
      toggle();
    }
    return;
  }
  // Directly after a sentence mark, a closing quote or a comma the mark closes whatever the flag
  // says, as in "Stop." or "Yes," with the mark at the end.
  if (IsSentenceMarkKind(previousKind) || previousKind == TokenKind::CloseQuote ||
      (previousKind == TokenKind::Word && TokenTextIs(previous, store, u","))) {
    close();
    return;
  }
  const TokenId next = PeekNext();
  const std::u16string_view nextText = TokenText(next, store);
  // The mark touches something on its left here. It closes unless an ASCII letter or digit
  // follows; if one does, as with a mark between "(" and "yes", the open flag decides.
  if (!HasTokenText(next, store) || nextText.empty() || !IsAsciiAlnum(nextText.front()))
    close();
  else
    toggle();
}

void EnglishQuoteCloser::JoinApostropheWithNext(TokenId quote, TokenId next) {
  // A token that the apostrophe word would not take in (kind 0, blank or without text) stays
  // where it is, text and all.
  if (GetTokenKind(next) == 0 || IsBlank(next) || !HasTokenText(next, GetTokenTextStore())) {
    Emit(MakeApostropheWord(quote, 0), false);
    return;
  }
  // The next token must leave the lookahead, since its text goes into the new word; otherwise "s"
  // would come out twice, in "'s" and again by itself.
  DropNext();
  Emit(MakeApostropheWord(quote, next), false);
}

void EnglishQuoteCloser::DecideSingleQuote(TokenId quote) {
  const TokenTextStore* store = GetTokenTextStore();
  // held_ stays empty until a first ordinary token has gone through Emit, so this case must return
  // before Previous() is asked for.
  if (held_.empty()) {
    // Start of the text: nothing to close.
    Emit(WithKind(quote, TokenKind::OpenQuote), false);
    return;
  }
  const TokenId previous = Previous();
  const int previousKind = GetTokenKind(previous);
  const bool previousEndsClause =
      IsSentenceMarkKind(previousKind) || previousKind == TokenKind::CloseQuote ||
      (previousKind == TokenKind::Word && TokenTextIs(previous, store, u","));
  const auto close = [&] {
    singleOpen_ = false;
    Emit(WithKind(quote, TokenKind::CloseQuote), false);
  };
  const auto open = [&] {
    singleOpen_ = true;
    Emit(WithKind(quote, TokenKind::OpenQuote), false);
  };

  const TokenId next = PeekNext();
  const bool nextHasText = HasTokenText(next, store);
  const std::u16string_view nextText = TokenText(next, store);
  const char16_t nextFirst = nextText.empty() ? u'\0' : nextText.front();

  // Newlines, spaces, tabs and clause boundaries are excluded so that a mark after them reaches
  // the opening and closing rules further down rather than being taken for an apostrophe.
  const bool previousIsWordLike =
      IsPunctuationOrWordKind(previousKind) && previousKind != TokenKind::Newline &&
      previousKind != TokenKind::Space && previousKind != TokenKind::Tab &&
      !IsClauseBoundaryToken(previous, GetTokenTextStore());
  if (previousIsWordLike) {
    // After a word: a closing quote, or an apostrophe inside or at the end of the word.
    if (!nextHasText) {
      close();
    } else if (!platform::IsWideAlpha(nextFirst) &&
               !(GetTokenKind(next) == TokenKind::Number && nextText.size() <= 2)) {
      close();
    } else {
      // A mark written as a curly single quote becomes a bare "'" word and the next token stays
      // separate. Any other mark is joined to what follows, so "don", "'", "t" comes out as "don",
      // "'t".
      const std::u16string_view quoteText = TokenText(quote, store);
      if ((!quoteText.empty() && quoteText.front() == u'\u2018') ||
          (!quoteText.empty() && quoteText.back() == u'\u2019'))
        Emit(MakeApostropheWord(quote, 0), false);
      else
        JoinApostropheWithNext(quote, next);
    }
    return;
  }

  if (nextHasText && IsAsciiAlnum(nextFirst)) {
    // This test must precede the clause-end test, which is also true after a sentence mark and
    // would turn the apostrophe into a closing quote.
    if (IsSentenceMarkKind(previousKind) && IsContractionTail(nextText))
      JoinApostropheWithNext(quote, next);  // "U.S" "." "'" "s"
    else if (previousEndsClause)
      close();
    else
      open();
    return;
  }
  // What follows here has no text or does not begin with an ASCII letter or digit, so only the
  // state and the token before can decide.
  if (singleOpen_ || previousEndsClause)
    close();
  else
    open();
}

// Only a plain "-" is judged by its neighbours; a dash with another text passes unchanged. Text on
// both sides gives a word character ("well-known"), blanks on both sides a dash, and a blank
// before with a number or period after a minus ("-5", "-.5").
void EnglishQuoteCloser::DecideDash(TokenId dash) {
  if (!TokenTextIs(dash, GetTokenTextStore(), u"-")) {
    Emit(dash, false);
    return;
  }
  const TokenId next = PeekNext();
  const int nextKind = GetTokenKind(next);
  int kind = TokenKind::Word;  // an inner hyphen belongs to its words
  if (!held_.empty() && !IsBlank(Previous())) {
    // Text before and a blank after, as in "pre- and", gives the non-closing hyphen. At the end of
    // a line the hyphen remains a word character.
    if (nextKind != TokenKind::Newline && IsBlank(next)) kind = TokenKind::NonClosingHyphen;
  } else if (IsBlank(next)) {
    kind = TokenKind::Dash;
  } else if (nextKind == TokenKind::Number || nextKind == TokenKind::Period) {
    kind = TokenKind::Minus;
  }
  Emit(WithKind(dash, kind), false);
}

void EnglishQuoteCloser::DecidePlus(TokenId plus) {
  int kind = TokenKind::Word;
  // The plus keeps its own kind only at the start or after a blank, with a number or period next,
  // as in "+5". In "C++" or "5+3" it becomes part of the text.
  if (held_.empty() || IsBlank(Previous())) {
    const int nextKind = GetTokenKind(PeekNext());
    if (nextKind == TokenKind::Number || nextKind == TokenKind::Period) kind = TokenKind::Plus;
  }
  Emit(WithKind(plus, kind), false);
}

void EnglishQuoteCloser::DecideBullet(TokenId bullet) {
  // A list bullet opens its line and has a blank after it; elsewhere ("*NEVER*", "use *, ?",
  // "*.tcl") the mark is a character of the text and stays as written.
  const bool listBullet = atLineStart_ && IsBlank(PeekNext());
  Emit(WithKind(bullet, listBullet ? TokenKind::Bullet : TokenKind::Word), false);
}

void EnglishQuoteCloser::DecidePeriod(TokenId period) {
  const TokenTextStore* store = GetTokenTextStore();
  const TokenId next = PeekNext();
  const std::u16string_view nextText = TokenText(next, store);
  // A number after the period has a different kind, so in ".5" the period is passed on unchanged
  // and the number stays in the lookahead.
  if (GetTokenKind(next) != TokenKind::Word || !HasTokenText(next, store) || nextText.empty() ||
      !IsAsciiAlnum(nextText.front())) {
    Emit(period, false);
    return;
  }
  // A period that begins a word (".NET") becomes part of it.
  std::u16string joined(TokenText(period, store));
  // The joined text is built in a string of its own, because SetText then replaces the very period
  // text it starts from. The period's token carries the result, so no new id is needed.
  joined += nextText;
  DropNext();
  GetTokenTextStore()->SetText(period, joined.data(), static_cast<uint32_t>(joined.size()));
  Emit(WithKind(period, TokenKind::Word), false);
}

// Builds a new word token that starts with a straight "'", whatever the original mark looked like.
// Passing 0 for next gives the apostrophe alone; a next token that is blank or without text is
// ignored in the same way.
TokenId EnglishQuoteCloser::MakeApostropheWord(TokenId /*quote*/, TokenId next) {
  std::u16string text = u"'";
  if (GetTokenKind(next) != 0 && !IsBlank(next) && HasTokenText(next, GetTokenTextStore()))
    text += TokenText(next, GetTokenTextStore());
  TokenId word = 0;
  GetTokenIdAllocator()->NewToken(&word, TokenKind::Word);
  GetTokenTextStore()->SetText(word, text.data(), static_cast<uint32_t>(text.size()));
  return word;
}

// Rebuilds the quote state from tokens already decided. Nesting is not counted: the last mark of
// each type wins, so one pair of double marks followed by another opening one leaves doubleOpen_
// set.
void EnglishQuoteCloser::ScanContext(const std::vector<TokenId>& tokens) {
  const TokenTextStore* store = GetTokenTextStore();
  doubleOpen_ = singleOpen_ = false;
  for (TokenId token : tokens) {
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::OpenQuote) {
      (TokenTextIs(token, store, u"\"") ? doubleOpen_ : singleOpen_) = true;
    } else if (kind == TokenKind::CloseQuote) {
      (TokenTextIs(token, store, u"\"") ? doubleOpen_ : singleOpen_) = false;
    }
  }
  // An empty list clears the open flags but leaves previousIsBlank_ as it was.
  if (!tokens.empty()) previousIsBlank_ = IsBlank(tokens.back());
}

namespace {

// Quotation marks are of two types; "''" and "``" count as double ones.
bool IsDoubleTypeText(std::u16string_view text) {
  if (text.empty()) return false;
  const char16_t first = text.front();
  if (first == u'"' || first == u'\u201C' || first == u'\u201D' || first == u'\u00AB' ||
      first == u'\u00BB') {
    return true;
  }
  const auto isTick = [](char16_t unit) { return unit == u'\'' || unit == u'`'; };
  // The two ticks need not be alike, so "`'" counts as double too, while a lone tick is a single
  // mark.
  return text.size() >= 2 && isTick(text[0]) && isTick(text[1]);
}

// A word after which a lone single mark is an apostrophe: one or two letters or digits ("I'",
// "rock 'n'"), or a plural or other sibilant ending ("dogs'").
bool TakesTrailingApostrophe(std::u16string_view text) {
  const auto allAlnum = [&] {
    return std::all_of(text.begin(), text.end(), [](char16_t u) { return platform::IsWideAlnum(u); });
  };
  // The length test comes first, so "I" or "n" qualifies whatever its last letter is; longer words
  // need one of the endings below, as "James" and "box" have.
  if ((text.size() == 1 || text.size() == 2) && allAlnum()) return true;
  if (text.empty()) return false;
  const char16_t last = text.back();
  return last == u's' || last == u'x' || last == u'z' || last == u'S' || last == u'X' ||
         last == u'Z';
}

}  // namespace

// Settles the marks in stages, from the surest to the least sure: pairs that already match, marks
// at numbers and apostrophes, pairs of one type in order, and then whatever is left. Tokens are
// replaced in place and never inserted or removed, so the positions in marks stay valid
// throughout.
void EnglishQuoteCloser::BalanceQuotes(std::vector<TokenId>& tokens, std::size_t last) {
  const TokenTextStore* store = GetTokenTextStore();
  if (tokens.empty()) return;
  // The empty list has to be turned away first, since size() - 1 would wrap. Tokens after last are
  // not changed, though the first of them may be looked at as a neighbour.
  last = std::min(last, tokens.size() - 1);

  std::vector<std::size_t> marks;  // positions, in order
  for (std::size_t pos = 0; pos <= last; ++pos)
    if (IsQuoteKind(GetTokenKind(tokens[pos]))) marks.push_back(pos);
  const auto isDouble = [&](std::size_t pos) {
    return IsDoubleTypeText(TokenText(tokens[pos], store));
  };
  const auto kindAt = [&](std::size_t pos) { return GetTokenKind(tokens[pos]); };
  const auto erasePair = [&](std::size_t first, std::size_t second) {
    // The later entry goes first; erasing the earlier one would move it down by one. Callers must
    // therefore pass the indexes in ascending order.
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(second));
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(first));
  };
  // Removes the first open-close pair, of one type or of any; false when there is none.
  const auto removeMatchedPair = [&](bool sameType) {
    // One slot for each type, or slot 0 for both when the type is ignored. Keeping only the latest
    // opening mark pairs the innermost quotation first: in open, open, close, close the middle two
    // go in one call and the outer two in the next.
    std::array<std::optional<std::size_t>, 2> latestOpen;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const std::size_t type = sameType && isDouble(marks[i]) ? 1 : 0;
      if (kindAt(marks[i]) == TokenKind::OpenQuote) {
        latestOpen[type] = i;
      } else if (latestOpen[type]) {
        // Indexes into marks are stale after this, so the scan ends here and the callers repeat
        // the call until it returns false.
        erasePair(*latestOpen[type], i);
        return true;
      }
    }
    return false;
  };

  // Marks that pair up as they stand stay as they are.
  while (removeMatchedPair(/*sameType=*/true)) {
  }

  // Marks next to numbers and apostrophes.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < marks.size() && !changed; ++i) {
      const std::size_t pos = marks[i];
      const bool afterNumber = pos > 0 && kindAt(pos - 1) == TokenKind::Number;
      // Assumes that one of the branches settles the mark; those that do not set it back to false.
      // A settled mark is erased and the scan starts again from the first one.
      changed = true;
      if (isDouble(pos)) {
        // The inch mark keeps its token and kind and merely leaves the list, so it cannot be
        // paired as a quotation mark later.
        if (!afterNumber) changed = false;  // a double mark after a number is inches
      } else if (pos + 1 < tokens.size() && kindAt(pos + 1) == TokenKind::Number &&
                 TokenText(tokens[pos + 1], store).size() == 2) {
        // '99: a year, left alone
      } else if (afterNumber) {
        tokens[pos] = WithKind(tokens[pos], TokenKind::Word);  // feet
      } else if (pos > 0 && TakesTrailingApostrophe(TokenText(tokens[pos - 1], store))) {
        // The new token's text is a straight "'", even where the mark was curly; the feet case
        // above keeps the mark's own token instead.
        TokenId apostrophe = 0;
        GetTokenIdAllocator()->NewToken(&apostrophe, TokenKind::Word);
        GetTokenTextStore()->SetText(apostrophe, u"'", 1);
        tokens[pos] = apostrophe;
      } else {
        changed = false;
      }
      if (changed) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // The rest pair up in order, first within a type.
  for (bool paired = true; paired;) {
    paired = false;
    // Each round settles at most one pair of each type, and the outer loop runs until neither type
    // has two marks left.
    for (bool doubleType : {true, false}) {
      std::optional<std::size_t> first;
      for (std::size_t i = 0; i < marks.size(); ++i) {
        if (isDouble(marks[i]) != doubleType) continue;
        if (!first) {
          first = i;
          continue;
        }
        // The present kinds are overridden: a closing mark followed by an opening one of the same
        // type becomes open, then close.
        tokens[marks[*first]] = WithKind(tokens[marks[*first]], TokenKind::OpenQuote);
        tokens[marks[i]] = WithKind(tokens[marks[i]], TokenKind::CloseQuote);
        erasePair(*first, i);
        paired = true;
        break;
      }
    }
  }
  // By now at most one double and one single mark are left. If they already stand as open and
  // close they keep their kinds, although their types differ.
  while (removeMatchedPair(/*sameType=*/false)) {
  }
  // Two marks that did not fit are forced into open and close by position. A single leftover mark
  // keeps the kind it came with.
  while (marks.size() >= 2) {
    tokens[marks[0]] = WithKind(tokens[marks[0]], TokenKind::OpenQuote);
    tokens[marks[1]] = WithKind(tokens[marks[1]], TokenKind::CloseQuote);
    erasePair(0, 1);
  }
}
