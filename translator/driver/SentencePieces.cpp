#include "translator/driver/SentencePieces.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/text/WideNarrow.h"
#include "english/TokenTexts.h"

namespace {

// Words that usually open a clause of their own: a sentence cut before one of them reads on.
constexpr std::array<std::u16string_view, 21> kClauseOpeners = {
    u"and",      u"but",    u"or",    u"nor",     u"so",     u"yet",   u"because",
    u"although", u"though", u"while", u"whereas", u"which",  u"who",   u"whom",
    u"whose",    u"where",  u"when",  u"if",      u"unless", u"since", u"until"};

bool IsCountedWordKind(int kind) {
  return kind == TokenKind::Separator || kind == TokenKind::Number || kind == TokenKind::Word ||
         kind == TokenKind::NumberSequence || kind == TokenKind::PhoneNumber ||
         kind == TokenKind::InternetName;
}

bool IsLayoutKind(int kind) {
  return kind == TokenKind::Newline || kind == TokenKind::Space || kind == TokenKind::Tab;
}

// Tabs between words become words of their own in sentence preparation; spaces and line breaks
// do not.
bool IsPlacedKind(int kind) {
  return IsPunctuationOrWordKind(kind) && kind != TokenKind::Space && kind != TokenKind::Newline;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (x != b[i]) return false;
  }
  return true;
}

bool OpensClause(std::u16string_view text) {
  return std::any_of(kClauseOpeners.begin(), kClauseOpeners.end(),
                     [&](std::u16string_view word) { return EqualsIgnoringAsciiCase(text, word); });
}

bool IsOpeningKind(int kind) {
  return kind == TokenKind::OpenParen || kind == TokenKind::OpenBracket ||
         kind == TokenKind::OpenBrace || kind == TokenKind::OpenQuote ||
         kind == TokenKind::SingleOpenQuote;
}

bool IsClosingKind(int kind) {
  return kind == TokenKind::CloseParen || kind == TokenKind::CloseBracket ||
         kind == TokenKind::CloseBrace || kind == TokenKind::CloseQuote ||
         kind == TokenKind::SingleCloseQuote;
}

bool EndsClause(int kind) {
  return kind == TokenKind::Semicolon || kind == TokenKind::Colon || kind == TokenKind::Period ||
         kind == TokenKind::QuestionMark || kind == TokenKind::ExclamationMark;
}

struct TokenFacts {
  int kind = 0;
  std::size_t length = 0;  // 16-bit characters of the text, 0 without one
  bool blank = false;
  bool word = false;
  bool placed = false;
  bool tooLong = false;
  bool comma = false;
  bool opensClause = false;
};

// The facts that measure a sentence, without those that choose where to cut it.
TokenFacts ReadSizeFacts(TokenId token, std::u16string_view text, const TokenTextStore* store,
                         const SentenceLimits& limits) {
  TokenFacts f;
  f.kind = GetTokenKind(token);
  f.length = text.size();
  f.blank = IsBlankToken(token, store);
  f.word = IsCountedWordKind(f.kind);
  f.placed = IsPlacedKind(f.kind) && (!f.blank || f.kind == TokenKind::Tab);
  f.tooLong = IsPunctuationOrWordKind(f.kind) && !IsLayoutKind(f.kind) &&
              f.length > limits.maxTokenLength;
  return f;
}

std::vector<TokenFacts> ReadFacts(std::span<const TokenId> tokens, const TokenTextStore* store,
                                  const SentenceLimits& limits) {
  std::vector<TokenFacts> facts(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string_view text = TokenText(tokens[i], store);
    TokenFacts& f = facts[i];
    f = ReadSizeFacts(tokens[i], text, store, limits);
    f.comma = f.kind == TokenKind::Word && text == u",";
    f.opensClause = f.kind == TokenKind::Word && OpensClause(text);
  }
  return facts;
}

// The strength of a cut before token c (0 < c < n); 0 where no piece may end (after a blank).
class CutStrengths {
 public:
  explicit CutStrengths(const std::vector<TokenFacts>& facts) : facts_(facts) {
    // For each position: the first token at or after it that is not blank, and whether a line
    // break comes before that token.
    const std::size_t n = facts.size();
    nextContent_.assign(n + 1, n);
    lineBreakAhead_.assign(n + 1, false);
    for (std::size_t i = n; i-- > 0;) {
      if (facts[i].blank) {
        nextContent_[i] = nextContent_[i + 1];
        lineBreakAhead_[i] = lineBreakAhead_[i + 1] || facts[i].kind == TokenKind::Newline;
      } else {
        nextContent_[i] = i;
      }
    }
  }

  std::size_t NextContent(std::size_t i) const { return nextContent_[i]; }

  int At(std::size_t c) const {
    const TokenFacts& before = facts_[c - 1];
    if (before.blank) return 0;
    if (EndsClause(before.kind)) return 4;
    if (before.comma || before.kind == TokenKind::Dash) return 3;
    if (IsClosingKind(before.kind) || lineBreakAhead_[c]) return 2;
    const std::size_t next = nextContent_[c];
    if (next < facts_.size() && (IsOpeningKind(facts_[next].kind) || facts_[next].opensClause))
      return 2;
    return 1;
  }

 private:
  const std::vector<TokenFacts>& facts_;
  std::vector<std::size_t> nextContent_;
  std::vector<bool> lineBreakAhead_;
};

std::size_t NarrowLength(std::span<const TokenId> tokens, const TokenTextStore* store) {
  std::size_t length = 0;
  for (const TokenId token : tokens) {
    const char16_t* text = nullptr;
    if (store != nullptr && store->GetText(token, &text)) length += WideToNarrowString(text).size();
  }
  return length;
}

}  // namespace

SentenceSize MeasureSentence(std::span<const TokenId> tokens, const TokenTextStore* store) {
  SentenceSize size;
  for (const TokenId token : tokens) {
    const TokenFacts f = ReadSizeFacts(token, TokenText(token, store), store, SentenceLimits{});
    size.words += f.word ? 1 : 0;
    size.placedTokens += f.placed ? 1 : 0;
    size.textLength += f.length;
  }
  return size;
}

SentenceExcess FindSentenceExcess(std::span<const TokenId> tokens, const TokenTextStore* store,
                                  const SentenceLimits& limits) {
  SentenceSize size;
  bool tooLong = false;
  for (const TokenId token : tokens) {
    const TokenFacts f = ReadSizeFacts(token, TokenText(token, store), store, limits);
    size.words += f.word ? 1 : 0;
    size.placedTokens += f.placed ? 1 : 0;
    size.textLength += f.length;
    tooLong = tooLong || f.tooLong;
  }
  if (size.words > limits.maxWords) return SentenceExcess::TooManyWords;
  if (size.placedTokens > limits.maxPlacedTokens) return SentenceExcess::TooManyPlacedTokens;
  if (tooLong) return SentenceExcess::TokenTooLong;
  // Narrowing never lengthens a text (a surrogate pair becomes one character), so only a long
  // 16-bit text needs the exact narrow count.
  if (size.textLength > limits.maxTextLength && NarrowLength(tokens, store) > limits.maxTextLength)
    return SentenceExcess::TextTooLong;
  return SentenceExcess::None;
}

std::vector<SentencePiece> CutSentenceIntoPieces(std::span<const TokenId> tokens,
                                                 const TokenTextStore* store,
                                                 const SentenceLimits& limits) {
  const std::vector<TokenFacts> facts = ReadFacts(tokens, store, limits);
  const CutStrengths strengths(facts);
  const std::size_t n = facts.size();
  const std::size_t maxPlaced = std::min(limits.maxPlacedTokens, limits.maxPiecePlacedTokens);
  std::vector<SentencePiece> pieces;
  std::size_t start = 0;
  while (start < n) {
    const std::size_t head = strengths.NextContent(start);
    if (head < n && facts[head].tooLong) {
      pieces.push_back({start, head + 1, true});
      start = head + 1;
      continue;
    }
    // The longest stretch from start within the limits, stopping before a too-long token.
    std::size_t words = 0;
    std::size_t placed = 0;
    std::size_t length = 0;
    std::size_t end = start;
    for (; end < n && !facts[end].tooLong; ++end) {
      words += facts[end].word ? 1 : 0;
      placed += facts[end].placed ? 1 : 0;
      length += facts[end].length;
      if (words > limits.maxWords || placed > maxPlaced ||
          length > limits.maxTextLength)
        break;
    }
    // Before a too-long token only the place after the last content counts; otherwise the
    // first clause end past the preferred length, or (when the rest does not fit) the last of
    // the strongest cuts.
    const bool beforeTooLong = end < n && facts[end].tooLong;
    std::size_t cut = 0;
    int best = 0;
    std::size_t placedSoFar = 0;
    bool preferred = false;
    for (std::size_t c = start + 1; c <= end && c < n; ++c) {
      placedSoFar += facts[c - 1].placed ? 1 : 0;
      const int strength = strengths.At(c);
      if (!beforeTooLong && strength >= 3 && placedSoFar >= limits.preferredPiecePlacedTokens) {
        cut = c;
        preferred = true;
        break;
      }
      if (strength > 0 && (beforeTooLong || strength >= best)) {
        best = strength;
        cut = c;
      }
    }
    if (end == n && !preferred) {
      pieces.push_back({start, n, false});
      break;
    }
    // Nothing to cut at: the first token alone is past the limits.
    if (cut == 0) cut = std::max(end, start + 1);
    pieces.push_back({start, cut, false});
    start = cut;
  }
  return pieces;
}
