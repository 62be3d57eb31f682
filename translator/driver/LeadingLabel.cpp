#include "translator/driver/LeadingLabel.h"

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

}  // namespace

LeadingLabel FindLeadingLabel(std::span<const TokenId> tokens, const TokenTextStore* store) {
  const std::size_t n = tokens.size();
  std::size_t i = 0;
  while (i < n && IsBlankToken(tokens[i], store)) ++i;
  if (i == n || GetTokenKind(tokens[i]) != TokenKind::OpenParen) return {};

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
