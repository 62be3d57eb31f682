// The English sentence-end rules.
#include "english/EnglishSentenceEndFinder.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/text/WideNarrow.h"
#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "english/EnglishWordSets.h"
#include "english/TokenTexts.h"
#include "platform/UnicodeChar.h"

namespace {

// The word lists are built again after this many sentences, so that dictionary changes reach a
// long job.
constexpr uint32_t kFlushesPerRebuild = 100;
// A title line has fewer letters and digits, and fewer words, than these.
constexpr std::size_t kShortLineAlnums = 40;
constexpr std::size_t kShortLineWords = 10;

std::string Narrow(std::u16string_view text) {
  const std::u16string copy(text);
  return WideToNarrowString(copy.c_str());
}

template <class List>
bool IsListed(List* list, std::u16string_view word) {
  return list != nullptr && list->IsListed(Narrow(word).c_str());
}

bool IsAsciiUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
bool IsAsciiLetter(char16_t unit) { return IsAsciiUpper(unit) || (unit >= u'a' && unit <= u'z'); }
bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool IsOneOf(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The idioms store their marks in plain ASCII; typographic variants are read as those (so the
// middle dot, which has no idiom list of its own, finds the hyphens').
char16_t NormalizeIdiomUnit(char16_t unit) {
  switch (unit) {
    case u'\u2018':
    case u'\u2019':
    case u'\u0060':
    case u'\u02BC':
      return u'\'';
    case u'\u201C':
    case u'\u201D':
    case u'\u00AB':
    case u'\u00BB':
      return u'"';
    case u'\u00B7':
    case u'\u2022':
    case u'\u2023':
      return u'-';
    default:
      return unit >= u'\u2010' && unit <= u'\u2015' ? u'-' : unit;
  }
}

// Words that begin no sentence in lower case: after a full stop they continue the sentence of an
// abbreviation ("etc. and", "i.e. the") even where the word lists do not know it.
constexpr std::u16string_view kFunctionWords[] = {
    u"a",   u"an",   u"the",   u"and",  u"or",  u"but",  u"nor",   u"of",    u"to",  u"in",
    u"on",  u"at",   u"by",    u"for",  u"from", u"with", u"as",   u"than",  u"that", u"which",
    u"who", u"whom", u"whose", u"so",   u"if",  u"is",   u"are",   u"was",   u"were", u"be"};

bool IsFunctionWord(std::u16string_view word) {
  return std::find(std::begin(kFunctionWords), std::end(kFunctionWords), word) !=
         std::end(kFunctionWords);
}

// A list item's number in lower-case roman numerals ("ii", "iv", "viii").
bool IsRomanItemNumber(std::u16string_view word) {
  return !word.empty() && word.size() <= 4 &&
         word.find_first_not_of(u"ivx") == std::u16string_view::npos;
}

// Letters each followed by a period, ending with one letter: "J", "e.g", "U.S".
bool IsInitialsText(std::u16string_view text) {
  if (text.empty() || text.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 2 == 0 ? !IsAsciiLetter(text[i]) : text[i] != u'.') return false;
  }
  return true;
}

}  // namespace

EnglishSentenceEndFinder::EnglishSentenceEndFinder() = default;

EnglishSentenceEndFinder::~EnglishSentenceEndFinder() = default;

void EnglishSentenceEndFinder::SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) {
  dictionaries_ = dictionaries;
  RebuildWordLists();
}

void EnglishSentenceEndFinder::SetParagraphRules(bool on) { paragraphRules_ = on; }

void EnglishSentenceEndFinder::RebuildWordLists() {
  const Dictionary_EX lookup = MakeCompositeLookupDictionary(dictionaries_);
  idioms_ = lookup.GetAlmightyIdiomInterface();
  cannotBeginSent_ = lookup.GetCannotBeginSentInterface();
  cannotEndSent_ = lookup.GetCannotEndSentInterface();
  cannotBeginAndEndSent_ = lookup.GetCannotBeginAndEndSentInterface();
  canUseUpPeriod_ = lookup.GetCanUseUpPeriodInterface();
  singleWordsWithPeriods_ = lookup.GetSingleWordsWithPeriodsInterface();
  lowerCaseWords_ = lookup.GetLowerCaseWordsInterface();
  // The capabilities live as long as the lookup dictionary that made them.
  lookup_ = lookup;
  flushCount_ = 0;
}

void EnglishSentenceEndFinder::ProcessLookahead() {
  EnglishSentenceEnder::ProcessLookahead();
  if (++flushCount_ >= kFlushesPerRebuild) RebuildWordLists();
}

std::size_t EnglishSentenceEndFinder::BalanceQuotes(std::size_t end) {
  end = EnglishSentenceEnder::BalanceQuotes(end);
  // A run of explicit ends is one end: the last one.
  while (IsKindAt(end + 1, TokenKind::EndOfSentence)) {
    if (IsKindAt(end, TokenKind::EndOfSentence))
      Lookahead()[end] = WithKind(Lookahead()[end], TokenKind::IgnoredEndOfSentence);
    ++end;
  }
  return end;
}

void EnglishSentenceEndFinder::FlushUpTo(std::size_t end) {
  const int kind = KindAt(end);
  EnglishSentenceEnder::FlushUpTo(end);
  if (kind != TokenKind::EndOfSentence && kind != TokenKind::EndOfInput) AppendEndOfSentence();
}

bool EnglishSentenceEndFinder::IsSentenceEnd(std::size_t position, std::size_t* end) {
  if (!Decide(position, end)) return false;
  if (!ContinueFollows(*end)) return true;
  // An explicit end that "ContinueSentence" cancels must not end the sentence further down the
  // chain either.
  if (IsKindAt(*end, TokenKind::EndOfSentence))
    Lookahead()[*end] = WithKind(Lookahead()[*end], TokenKind::IgnoredEndOfSentence);
  return false;
}

bool EnglishSentenceEndFinder::Decide(std::size_t p, std::size_t* end) {
  if (!EnsureLookahead(p)) return false;
  switch (KindAt(p)) {
    case TokenKind::EndOfSentence:
      return EnglishSentenceEnder::IsSentenceEnd(p, end);
    case TokenKind::Separator:
      // A separator line is a sentence of its own: end the text before it at a new line break.
      if (p > 0 && HasNonBlankUpTo(p - 1)) InsertAt(p, NewToken(TokenKind::Newline));
      *end = p;
      return true;
    case TokenKind::Newline:
      return DecideNewline(p, end);
    case TokenKind::Dash:
      if (p == 0 || !HasNonBlankUpTo(p - 1) || !AcceptsEndBefore(p)) return false;
      if (IsBulletText(TextAt(p)) || (!IsInIdiom(p) && PrecededByNewline(p))) {
        *end = p - 1;
        return true;
      }
      return false;
    case TokenKind::QuestionMark:
    case TokenKind::ExclamationMark: {
      std::size_t next = 0;
      // A closing mark after it decides instead.
      if (!AcceptsEndBefore(p) || IsInIdiom(p) ||
          (NextSignificant(p, &next) && IsOneOf(KindAt(next), {TokenKind::CloseQuote,
                                                               TokenKind::CloseParen,
                                                               TokenKind::CloseBracket})))
        return false;
      *end = p;
      return true;
    }
    case TokenKind::CloseQuote:
    case TokenKind::CloseParen:
    case TokenKind::CloseBracket:
      return DecideCloser(p, end);
    case TokenKind::Period:
      return DecidePeriod(p, end);
    case TokenKind::Word:
      return false;
    default:
      return EnglishSentenceEnder::IsSentenceEnd(p, end);
  }
}

bool EnglishSentenceEndFinder::DecideNewline(std::size_t p, std::size_t* end) {
  if (!paragraphRules_) return false;
  std::size_t previous = 0;
  const bool hasPrevious = PrevNonBlank(p, &previous);
  const bool afterContinue = hasPrevious && KindAt(previous) == TokenKind::ContinueSentence;
  // A blank line.
  if (p > 1 && PrecededByNewline(p) && HasNonBlankUpTo(p - 2) && !afterContinue) {
    *end = p - 2;
    return true;
  }
  // Clauses of a "whereas" preamble end with a semicolon each.
  if (hasPrevious && KindAt(previous) == TokenKind::Semicolon) {
    std::size_t first = 0;
    if (FirstContentPos(&first) && EqualsNoCaseAsciiWide(TextAt(first), u"whereas")) {
      *end = p - 1;
      return true;
    }
    return false;
  }
  if (((LineIsShort(p) || IsLabelLine(p)) && !afterContinue) ||
      (p > 0 && HasNonBlankUpTo(p - 1) && NextLineIsListItem(p + 1))) {
    *end = p - 1;
    return true;
  }
  return false;
}

bool EnglishSentenceEndFinder::DecideCloser(std::size_t p, std::size_t* end) {
  std::size_t next = 0;
  if (!FollowedByNewline(p) && NextSignificant(p, &next)) {
    std::size_t period = 0;
    if (StartsLowerCase(next) &&
        !(PrevNonBlank(p, &period) && KindAt(period) == TokenKind::Period &&
          LowerCaseNameBeginsSentence(period, next)))
      return false;
    if (IsPunctuationAt(next) &&
        !IsOneOf(KindAt(next), {TokenKind::OpenQuote, TokenKind::OpenParen, TokenKind::CloseParen,
                                TokenKind::OpenBracket, TokenKind::CloseBracket, TokenKind::Bullet}))
      return false;
  }
  if (IsInIdiom(p)) return false;
  std::size_t previous = 0;
  if (!PrevNonBlank(p, &previous)) return false;
  const int previousKind = KindAt(previous);
  if (previousKind == TokenKind::Period) {
    // A period that belongs to an abbreviation inside the quotation or brackets ends nothing.
    const int closer = KindAt(p);
    const int opener = closer == TokenKind::CloseQuote   ? TokenKind::OpenQuote
                       : closer == TokenKind::CloseParen ? TokenKind::OpenParen
                                                         : TokenKind::OpenBracket;
    for (std::size_t o = p; o > 0; --o) {
      if (KindAt(o - 1) != opener) continue;
      const std::u16string inner = o < p ? JoinedText(o, p - 1) : std::u16string();
      if (!inner.empty() && (canUseUpPeriod_ == nullptr || IsListed(canUseUpPeriod_, inner)))
        return false;
      break;
    }
  }
  if (!IsOneOf(previousKind,
               {TokenKind::Period, TokenKind::QuestionMark, TokenKind::ExclamationMark}))
    return false;
  *end = p;
  return true;
}

bool EnglishSentenceEndFinder::DecidePeriod(std::size_t q, std::size_t* end) {
  *end = q;
  std::size_t n = 0;
  if (!NextSignificant(q, &n)) return true;
  if (FollowedByNewline(q) && FollowedByNewline(q + 1)) return true;
  if (IsInIdiom(q)) return false;
  std::size_t p1 = 0;
  const bool hasP1 = PrevNonBlank(q, &p1);
  if (FollowedByNewline(q) && hasP1 && !IsWideSpaceAt(p1 + 1) && !CanUseUpPeriod(p1)) return true;
  if (RecordListPeriod(q)) return false;
  std::size_t first = 0;
  const bool nameFollows = StartsLowerCase(n) && LowerCaseNameBeginsSentence(q, n);
  if (!AcceptsEndBefore(q, nameFollows) || (FirstContentPos(&first) && first == q)) return false;

  const std::u16string_view nText = TextAt(n);
  const bool nIsOneCapital =
      KindAt(n) == TokenKind::Word && nText.size() == 1 && platform::IsWideUpper(nText.front());
  if (IsInitialsBefore(q) && !IsWideSpaceAt(q + 1) && !(IsCommonFollower(n) && !nIsOneCapital))
    return false;

  std::size_t n2 = 0;
  const bool hasN2 = NextSignificant(n, &n2);
  if (hasP1) {
    const std::u16string_view p1Text = TextAt(p1);
    const std::u16string_view p1Head = p1Text.substr(0, 3);
    if ((p1Head == u"U.S" || p1Head == u"U.N") && !IsWideSpaceAt(q + 1) && !IsCommonFollower(n))
      return false;
    if (p1Head == u"a.m" || p1Head == u"p.m") {
      if (IsDayOrMonthName(Narrow(nText)) || nText == u"GMT" ||
          (nText.size() >= 3 && (nText.substr(1, 2) == u"ST" || nText.substr(1, 2) == u"DT")) ||
          (hasN2 && TextAt(n2) == u"time"))
        return false;
    }
    if (IsAbbreviation(p1Text) && !nText.empty() && IsAsciiDigit(nText.front())) return false;
    if (EqualsNoCaseAsciiWide(p1Text, u"Inc") && EqualsNoCaseAsciiWide(nText, u"All") && hasN2 &&
        EqualsNoCaseAsciiWide(TextAt(n2), u"rights"))
      return true;
    if (IsNonFinalWord(p1) && !IsWideSpaceAt(q + 1) &&
        (IsTitle(p1Text) || !IsCommonFollower(n) || !StartsUpperCase(n)))
      return false;
    if (CanUseUpPeriod(p1)) {
      const int nKind = KindAt(n);
      std::size_t afterN = 0;
      if (IsOneOf(nKind, {TokenKind::OpenParen, TokenKind::OpenBracket, TokenKind::OpenBrace}) &&
          NextSignificant(n, &afterN) && IsAcronymLike(afterN))
        return false;
      if (!StartsUpperCase(n) && !(!nText.empty() && IsAsciiDigit(nText.front())) &&
          !IsOneOf(nKind, {TokenKind::OpenQuote, TokenKind::OpenParen, TokenKind::OpenBracket}))
        return false;
    }
    if (KindAt(p1) == TokenKind::Word && p1Text.size() >= 2 &&
        p1Text.find(u'.') != std::u16string_view::npos &&
        (!HasTextAt(n) || IsListed(lowerCaseWords_, nText))) {
      if (!hasN2 || (!TextAt(n2).empty() && IsAsciiUpper(TextAt(n2).front()))) return false;
    }
    if (IsCompanySuffix(p1Text) && IsCompanyContinuation(nText)) return false;
  }
  if (n == q + 1) {
    std::size_t afterN = 0;
    if (!(StartsUpperCase(n) && !FollowedByNewline(n) && NextSignificant(n, &afterN)))
      return false;
  }
  return true;
}

bool EnglishSentenceEndFinder::ContinueFollows(std::size_t p) {
  std::size_t next = 0;
  const std::size_t limit = NextSignificant(p, &next) ? next : Lookahead().size();
  for (std::size_t q = p + 1; q < limit && q < Lookahead().size(); ++q)
    if (KindAt(q) == TokenKind::ContinueSentence) return true;
  return false;
}

bool EnglishSentenceEndFinder::AcceptsEndBefore(std::size_t p, bool lowerCaseMayFollow) {
  if (FollowedByNewline(p) && FollowedByNewline(p + 1)) return true;
  std::size_t n = 0;
  if (NextSignificant(p, &n)) {
    const int kind = KindAt(n);
    if (StartsLowerCase(n) && !lowerCaseMayFollow) return false;
    if (IsPunctuationAt(n) &&
        !IsOneOf(kind, {TokenKind::OpenQuote, TokenKind::OpenParen, TokenKind::CloseParen,
                        TokenKind::OpenBracket, TokenKind::CloseBracket, TokenKind::OpenBrace,
                        TokenKind::Bullet}) &&
        !TextAt(n).starts_with(u"$"))
      return false;
    std::size_t afterOpener = 0;
    if (IsOneOf(kind, {TokenKind::OpenQuote, TokenKind::OpenParen, TokenKind::OpenBracket}) &&
        NextSignificant(n, &afterOpener) && StartsLowerCase(afterOpener))
      return false;
    if (ListedWithOptionalPeriod(n, &EnglishSentenceEndFinder::IsCannotBeginSent)) return false;
  }
  return cannotBeginAndEndSent_ == nullptr || !IsListed(cannotBeginAndEndSent_, JoinedText(0, p));
}

// Technical prose begins sentences with names that are written in lower case: commands, programs,
// placeholders ("... the GNU version of rm. rm removes each file", "... as a complement to tar.
// gzip is designed ..."), and options written with their value, which the tokenizer keeps whole
// as an internet name ("... in the journaling code. barrier=none disables, ...", mount(8);
// "jqfmt=vfsv0 or jqfmt=vfsv1 enables journaled quotas", ext4(5); "rd.fstab= is honored only in
// the initrd", systemd-fstab-generator(8)). The full stop at q ends a sentence before such a word
// n when it closes a word that is no abbreviation (none of the word lists, titles, company
// suffixes or roman item numbers, and written without periods of its own) or a closing
// parenthesis, with a blank (and the brackets it closes) after it and at least three words before
// it, and when n is no function word and goes on with more text.
// Without the word lists every word might be an abbreviation, so the answer is no.
bool EnglishSentenceEndFinder::LowerCaseNameBeginsSentence(std::size_t q, std::size_t n) {
  if (canUseUpPeriod_ == nullptr || q == 0 || n <= q + 1) return false;
  const bool optionWithValue =
      KindAt(n) == TokenKind::InternetName && TextAt(n).find(u'=') != std::u16string_view::npos;
  if (KindAt(n) != TokenKind::Word && !optionWithValue) return false;
  // Blanks, and the closing marks of brackets that the full stop ends, only; after a quotation a
  // lower-case word goes on with the sentence ("\"Done." he said).
  bool blank = false;
  for (std::size_t r = q + 1; r < n; ++r) {
    blank = blank || IsKindAt(r, TokenKind::Space);
    if (!IsOneOf(KindAt(r), {TokenKind::Space, TokenKind::CloseParen, TokenKind::CloseBracket}))
      return false;
  }
  if (!blank) return false;
  const std::u16string_view name = TextAt(n);
  if (name.empty() || !(name.front() >= u'a' && name.front() <= u'z') || IsFunctionWord(name))
    return false;
  std::size_t afterName = 0;
  if (!NextSignificant(n, &afterName) || KindAt(afterName) == TokenKind::Period) return false;

  const std::size_t p1 = q - 1;
  std::size_t words = 0;
  for (std::size_t r = 0; r <= p1; ++r) words += KindAt(r) == TokenKind::Word ? 1 : 0;
  if (words < 3) return false;
  // A parenthesis closed right before the full stop took no abbreviation's period.
  if (KindAt(p1) == TokenKind::CloseParen)
    return p1 > 0 && IsOneOf(KindAt(p1 - 1), {TokenKind::Word, TokenKind::Number});
  // The tokenizer keeps a manual reference whole as an internet name: "the --ignore-errors option
  // of git-add(1). add.ignore-errors is deprecated" (git-add(1)), "take a look at sd_notify(3).
  // systemd will consider" (systemd.service(5)), "front-end, dselect(1). dselect-upgrade follows
  // the changes" (apt-get(8)).
  if (KindAt(p1) != TokenKind::Word && KindAt(p1) != TokenKind::InternetName) return false;
  const std::u16string_view word = TextAt(p1);
  // Letters and digits, with the hyphens, slashes and brackets of names and paths ("dselect(1)",
  // "/usr/lib").
  if (word.size() < 2 || !(platform::IsWideAlnum(word.front()) || word.front() == u'/') ||
      !std::all_of(word.begin(), word.end(),
                   [](char16_t u) {
                     return platform::IsWideAlnum(u) ||
                            std::u16string_view(u"-_/()").find(u) != std::u16string_view::npos;
                   }) ||
      IsAbbreviation(word) || IsTitle(word) || IsCompanySuffix(word) || IsRomanItemNumber(word) ||
      CanUseUpPeriod(p1) || ListedWithOptionalPeriod(p1, &EnglishSentenceEndFinder::IsCannotEndSent))
    return false;
  return true;
}

bool EnglishSentenceEndFinder::IsInIdiom(std::size_t p) {
  if (idioms_ == nullptr || !HasTextAt(p) || TextAt(p).empty()) return false;
  std::u16string text(TextAt(p));
  std::transform(text.begin(), text.end(), text.begin(), NormalizeIdiomUnit);
  const std::vector<AlmightyIdiom>* idioms = idioms_->IdiomsForPunctuation(text);
  if (idioms == nullptr) return false;
  const std::string afterMark = Narrow(std::u16string_view(text).substr(1));
  // A blank token stands for one space in an idiom.
  const auto pieceAt = [&](std::size_t position) {
    return IsBlankToken(TokenAt(position), Store()) ? std::string(" ") : Narrow(TextAt(position));
  };

  for (const AlmightyIdiom& idiom : *idioms) {
    const std::string& spelled = idiom.text;
    // The value stored with an idiom is where its punctuation mark stands in its text.
    const std::size_t mark = idiom.value;
    if (mark >= spelled.size()) continue;
    std::size_t at = mark + 1;
    if (spelled.compare(at, afterMark.size(), afterMark) != 0 ||
        at + afterMark.size() > spelled.size())
      continue;
    at += afterMark.size();
    bool matches = true;
    for (std::size_t q = p + 1; matches && at < spelled.size(); ++q) {
      if (!EnsureLookahead(q) || KindAt(q) == TokenKind::EndOfInput) {
        matches = false;
        break;
      }
      const std::string piece = pieceAt(q);
      matches = at + piece.size() <= spelled.size() &&
                spelled.compare(at, piece.size(), piece) == 0;
      at += piece.size();
    }
    std::size_t need = mark;
    for (std::size_t r = p; matches && need > 0; --r) {
      if (r == 0) {
        matches = false;
        break;
      }
      const std::string piece = pieceAt(r - 1);
      matches = piece.size() <= need &&
                spelled.compare(need - piece.size(), piece.size(), piece) == 0;
      need -= std::min(need, piece.size());
    }
    if (matches) return true;
  }
  return false;
}

bool EnglishSentenceEndFinder::IsInitialsBefore(std::size_t q) {
  if (q == 0 || KindAt(q - 1) != TokenKind::Word) return false;
  const std::u16string_view text = TextAt(q - 1);
  if (!IsInitialsText(text)) return false;
  return text.size() == 1 || !IsListed(singleWordsWithPeriods_, text);
}

bool EnglishSentenceEndFinder::CanUseUpPeriod(std::size_t p) {
  return canUseUpPeriod_ == nullptr || IsListed(canUseUpPeriod_, std::u16string(TextAt(p)) + u".");
}

bool EnglishSentenceEndFinder::IsNonFinalWord(std::size_t p) {
  if (!ListedWithOptionalPeriod(p, &EnglishSentenceEndFinder::IsCannotEndSent)) return false;
  const std::u16string_view text = TextAt(p);
  if (IsListed(lowerCaseWords_, text) || !IsAllUpperCaseAscii(Narrow(text))) return true;
  // A word in capitals ends the sentence only before another capitals word or "A" or "I".
  std::size_t period = 0;
  std::size_t after = 0;
  if (!NextSignificant(p, &period) || KindAt(period) != TokenKind::Period ||
      !NextSignificant(period, &after) || !HasTextAt(after))
    return true;
  const std::u16string_view following = TextAt(after);
  if (following.size() == 1) return following != u"A" && following != u"I";
  return IsAllUpperCaseAscii(Narrow(following));
}

bool EnglishSentenceEndFinder::IsAcronymLike(std::size_t p) {
  const std::u16string_view text = TextAt(p);
  return KindAt(p) == TokenKind::Word && text.size() >= 2 &&
         std::all_of(text.begin(), text.end(),
                     [](char16_t u) { return IsAsciiUpper(u) || IsAsciiDigit(u); });
}

bool EnglishSentenceEndFinder::IsCommonFollower(std::size_t n) {
  const std::u16string_view text = TextAt(n);
  if (KindAt(n) == TokenKind::Word && text.size() == 1 && platform::IsWideUpper(text.front()) &&
      IsKindAt(n + 1, TokenKind::Period))
    return false;
  return IsCommonWord(Narrow(text));
}

bool EnglishSentenceEndFinder::AtLineStart() {
  if (LineStart()) return true;
  for (std::size_t p = 0; EnsureLookahead(p); ++p) {
    const int type = Detector().IsNewlineLike(TokenAt(p), Store());
    if (type != NewlineLikeTokenDetector::kBlank)
      return type == NewlineLikeTokenDetector::kNewlineLike;
  }
  return false;
}

bool EnglishSentenceEndFinder::LineIsShort(std::size_t p) {
  std::size_t first = 0;
  if (p == 0 || !FirstContentPos(&first) || first >= p) return false;
  std::size_t alnums = 0;
  for (std::size_t q = 0; q < p && alnums < kShortLineAlnums; ++q) {
    const std::u16string_view text = TextAt(q);
    alnums += static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char16_t u) { return platform::IsWideAlnum(u); }));
  }
  if (alnums >= kShortLineAlnums || !AtLineStart()) return false;
  std::size_t words = 0;
  for (std::size_t q = first; q <= p; ++q) {
    const std::u16string_view text = TextAt(q);
    if (IsPunctuationOrWordKind(KindAt(q)) && !IsBlankAt(q) &&
        std::any_of(text.begin(), text.end(), [](char16_t u) { return platform::IsWideAlnum(u); }))
      ++words;
  }
  if (words >= kShortLineWords) return false;
  // The line may be the last of several only when the lines before it are blank.
  for (std::size_t q = first; q < p; ++q) {
    if (KindAt(q) != TokenKind::Newline) continue;
    for (std::size_t r = q + 1; r < p; ++r)
      if (!IsBlankAt(r)) return false;
  }
  // Asked last: it looks at the words after the line and up the word lists, while most lines
  // are too long to be short ones.
  return AcceptsEndBefore(p);
}

bool EnglishSentenceEndFinder::IsLabelLine(std::size_t p) {
  if (p == 0 || !AtLineStart()) return false;
  const std::size_t allowedNewlines = LineStart() ? 0 : 1;
  std::size_t newlines = 0;
  std::size_t start = p;
  for (std::size_t q = 0; q < p; ++q) {
    const int kind = KindAt(q);
    if (!IsPunctuationOrWordKind(kind)) continue;
    if (kind == TokenKind::Newline) {
      if (++newlines > allowedNewlines) return false;
      continue;
    }
    start = q;
    break;
  }
  if (start == p || IsBlankToken(TokenAt(start), Store()) || KindAt(start) == TokenKind::Colon)
    return false;
  // One run without blanks, up to a colon if there is one.
  std::size_t colon = p;
  for (std::size_t q = start; q < p; ++q) {
    const int kind = KindAt(q);
    if (!IsPunctuationOrWordKind(kind)) continue;
    if (kind == TokenKind::Colon) {
      colon = q;
      break;
    }
    if (IsBlankToken(TokenAt(q), Store())) return false;
  }
  for (std::size_t q = colon + 1; q < p; ++q) {
    if (KindAt(q) != TokenKind::Newline) continue;
    for (std::size_t r = q + 1; r < p; ++r)
      if (!IsBlankAt(r)) return false;
  }
  // The next line must not start indented.
  for (std::size_t q = p + 1; EnsureLookahead(q); ++q) {
    const int kind = KindAt(q);
    if (!IsPunctuationOrWordKind(kind)) continue;
    return kind == TokenKind::Newline || !IsBlankToken(TokenAt(q), Store());
  }
  return true;
}

bool EnglishSentenceEndFinder::NextLineIsListItem(std::size_t p) {
  std::size_t q = p;
  while (IsKindAt(q, TokenKind::Space) || IsKindAt(q, TokenKind::Tab)) ++q;
  const int kind = KindAt(q);
  const std::u16string_view text = TextAt(q);
  // "1." or "12)" numbers an item.
  if ((kind == TokenKind::Word || kind == TokenKind::Number) && !text.empty() &&
      text.size() <= 2 && std::all_of(text.begin(), text.end(), IsAsciiDigit) &&
      (IsKindAt(q + 1, TokenKind::Period) || IsKindAt(q + 1, TokenKind::CloseParen)))
    return true;
  // A dash, an asterisk or a bullet and a blank mark an item whatever its first word, so that a
  // list of lower-case items keeps one item to a line.
  const bool marker = (kind == TokenKind::Dash && text.size() == 1) ||
                      (kind == TokenKind::Bullet && text == u"*") || IsBulletText(text);
  return marker && (IsKindAt(q + 1, TokenKind::Space) || IsKindAt(q + 1, TokenKind::Tab));
}

bool EnglishSentenceEndFinder::ListedWithOptionalPeriod(
    std::size_t p, bool (EnglishSentenceEndFinder::*listed)(std::u16string_view)) {
  const std::u16string text(TextAt(p));
  if ((this->*listed)(text)) return true;
  return IsKindAt(p + 1, TokenKind::Period) && (this->*listed)(text + u".");
}

bool EnglishSentenceEndFinder::IsCannotBeginSent(std::u16string_view word) {
  return IsListed(cannotBeginSent_, word);
}

bool EnglishSentenceEndFinder::IsCannotEndSent(std::u16string_view word) {
  return IsListed(cannotEndSent_, word);
}

std::u16string EnglishSentenceEndFinder::JoinedText(std::size_t from, std::size_t to) {
  std::u16string joined;
  bool pendingSpace = false;
  for (std::size_t q = from; q <= to && EnsureLookahead(q); ++q) {
    if (IsBlankAt(q) || IsBlankToken(TokenAt(q), Store())) {
      pendingSpace = !joined.empty();
      continue;
    }
    if (pendingSpace) joined += u' ';
    pendingSpace = false;
    joined += TextAt(q);
  }
  return joined;
}

bool EnglishSentenceEndFinder::IsWideSpaceAt(std::size_t position) {
  return IsKindAt(position, TokenKind::Space) && TextAt(position).size() >= 2;
}

bool EnglishSentenceEndFinder::StartsLowerCase(std::size_t position) {
  const std::u16string_view text = TextAt(position);
  return !text.empty() && platform::IsWideLower(text.front());
}

bool EnglishSentenceEndFinder::StartsUpperCase(std::size_t position) {
  const std::u16string_view text = TextAt(position);
  return !text.empty() && platform::IsWideUpper(text.front());
}

bool EnglishSentenceEndFinder::IsPunctuationAt(std::size_t position) {
  if (!EnsureLookahead(position)) return false;
  if (IsClauseBoundaryToken(TokenAt(position), Store())) return true;
  const std::u16string_view text = TextAt(position);
  return KindAt(position) == TokenKind::Word && !text.empty() && platform::IsWidePunct(text.front());
}

bool EndsWithSentenceMark(const std::vector<TokenId>& tokens) {
  for (std::size_t i = tokens.size(); i > 0; --i) {
    const int kind = GetTokenKind(tokens[i - 1]);
    if (IsOneOf(kind, {TokenKind::EndOfSentence, TokenKind::EndOfInput, TokenKind::SkippedSent}))
      continue;
    if (IsOneOf(kind, {TokenKind::Newline, TokenKind::QuestionMark, TokenKind::ExclamationMark,
                       TokenKind::Period}))
      return true;
    if (IsOneOf(kind, {TokenKind::CloseQuote, TokenKind::CloseParen, TokenKind::CloseBracket}))
      return i >= 2 && IsOneOf(GetTokenKind(tokens[i - 2]),
                               {TokenKind::QuestionMark, TokenKind::ExclamationMark,
                                TokenKind::Period});
    return false;
  }
  return false;
}
