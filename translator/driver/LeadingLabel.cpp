#include "translator/driver/LeadingLabel.h"

#include <string>
#include <string_view>

#include "core/pipeline/TokenKind.h"
#include "english/TokenTexts.h"
#include "platform/UnicodeChar.h"

namespace {

// More words than this make a remark in parentheses, not a label.
constexpr std::size_t kMaxLabelWords = 5;

bool IsLabelWord(std::u16string_view text) {
  bool letter = false;
  for (const char16_t c : text) {
    if (platform::IsWideAlpha(c)) {
      letter = true;
    } else if (!platform::IsWideDigit(c)) {
      return false;
    }
  }
  return letter;
}

// Words that join or limit the words of a label, which makes it a phrase rather than a list of
// names: "(INCLUDING NEGLIGENCE OR OTHERWISE)", "(LINUX ONLY)".
bool IsPhraseWord(std::u16string_view text) {
  constexpr std::u16string_view kWords[] = {u"and", u"or", u"not", u"only"};
  for (const std::u16string_view word : kWords) {
    if (text.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size(); ++i)
      same = same && platform::ToLowerWide(text[i]) == word[i];
    if (same) return true;
  }
  return false;
}

bool HasLowerCase(std::u16string_view text) {
  for (const char16_t c : text) {
    if (platform::IsWideLower(c)) return true;
  }
  return false;
}

bool HasUpperCase(std::u16string_view text) {
  for (const char16_t c : text) {
    if (platform::IsWideUpper(c)) return true;
  }
  return false;
}

bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (platform::ToLowerWide(text[i]) != lower[i]) return false;
  }
  return true;
}

// Words that open a phrase of running text rather than name a term: "under Patent Claims of
// such Contributor", "see Section 2", "A Boolean value".
bool IsFunctionWord(std::u16string_view text) {
  constexpr std::u16string_view kWords[] = {
      u"the", u"an", u"and", u"or", u"but", u"nor", u"of", u"in",   u"on",   u"at",
      u"to",  u"for", u"with", u"by", u"from", u"under", u"into", u"as", u"if", u"than",
      u"that", u"this", u"see", u"use", u"i"};
  for (const std::u16string_view word : kWords) {
    if (EqualsIgnoringCase(text, word)) return true;
  }
  return text == u"A";
}

// A term of a list: one word of letters, digits and "_" with a letter, maybe after a "%"
// ("%cpu"). Returns the index after it, or start when there is none; its text goes to term.
std::size_t ReadTerm(std::span<const TokenId> tokens, std::size_t start,
                     const TokenTextStore* store, std::u16string& term) {
  term.clear();
  std::size_t i = start;
  if (i < tokens.size() && GetTokenKind(tokens[i]) == TokenKind::Word &&
      TokenText(tokens[i], store) == u"%") {
    ++i;
  }
  if (i == tokens.size() || GetTokenKind(tokens[i]) != TokenKind::Word) return start;
  const std::u16string_view text = TokenText(tokens[i], store);
  bool letter = false;
  for (const char16_t c : text) {
    if (platform::IsWideAlpha(c)) {
      letter = true;
    } else if (!platform::IsWideDigit(c) && c != u'_') {
      return start;
    }
  }
  if (!letter) return start;
  term = text;
  return i + 1;
}

// A capitalised word: a capital, then a small letter ("The", "Compress"), not a word in capitals.
bool IsCapitalisedWord(TokenId token, const TokenTextStore* store) {
  if (GetTokenKind(token) != TokenKind::Word) return false;
  const std::u16string_view text = TokenText(token, store);
  return text.size() >= 2 && platform::IsWideUpper(text[0]) && platform::IsWideLower(text[1]);
}

bool IsSpaceToken(TokenId token) {
  const int kind = GetTokenKind(token);
  return kind == TokenKind::Space || kind == TokenKind::Tab;
}

std::size_t SkipSpaces(std::span<const TokenId> tokens, std::size_t i) {
  while (i < tokens.size() && IsSpaceToken(tokens[i])) ++i;
  return i;
}

LeadingLabel FindLeadingTerm(std::span<const TokenId> tokens, std::size_t start,
                             const TokenTextStore* store) {
  const std::size_t n = tokens.size();
  std::u16string term;
  const std::size_t termEnd = ReadTerm(tokens, start, store, term);
  if (termEnd == start) return {};
  const bool small = !HasUpperCase(term);
  const bool capitals = !HasLowerCase(term);
  if ((!small && !capitals) || IsFunctionWord(term)) return {};
  const std::size_t next = SkipSpaces(tokens, termEnd);
  if (next == termEnd || next == n) return {};

  // The sentence opens with a capitalised word that no other one follows.
  if (!IsCapitalisedWord(tokens[next], store)) return {};
  const std::size_t after = SkipSpaces(tokens, next + 1);
  if (after < n && GetTokenKind(tokens[after]) == TokenKind::Word) {
    const std::u16string_view text = TokenText(tokens[after], store);
    if (!text.empty() && platform::IsWideUpper(text.front())) return {};
  }
  return {termEnd, /*names=*/true, capitals};
}

}  // namespace

LeadingLabel FindLeadingLabel(std::span<const TokenId> tokens, const TokenTextStore* store) {
  const std::size_t n = tokens.size();
  std::size_t i = 0;
  while (i < n && IsBlankToken(tokens[i], store)) ++i;
  if (i < n && GetTokenKind(tokens[i]) != TokenKind::OpenParen)
    return FindLeadingTerm(tokens, i, store);
  if (i == n) return {};

  std::size_t words = 0;
  bool lowerCase = false;
  bool capitalised = false;
  for (++i; i < n && GetTokenKind(tokens[i]) != TokenKind::CloseParen; ++i) {
    const TokenId token = tokens[i];
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::Space) continue;
    if (kind != TokenKind::Word) return {};
    const std::u16string_view text = TokenText(token, store);
    if (text == u"/") continue;
    if (!IsLabelWord(text)) return {};
    if (words == 0) capitalised = platform::IsWideUpper(text.front());
    lowerCase = lowerCase || HasLowerCase(text) || IsPhraseWord(text);
    ++words;
  }
  if (i == n || words == 0 || words > kMaxLabelWords) return {};
  const std::size_t close = i;

  // The sentence after it opens with a blank and a capital.
  for (++i; i < n && IsBlankToken(tokens[i], store); ++i) {
  }
  if (i == close + 1 || i == n || GetTokenKind(tokens[i]) != TokenKind::Word) return {};
  const std::u16string_view first = TokenText(tokens[i], store);
  if (first.empty() || !platform::IsWideUpper(first.front())) return {};
  return {close + 1, words >= 2 && !lowerCase, capitalised};
}
