// The marking steps of sentence preparation: time suffixes, abbreviation periods, capitals,
// capitalised runs, hyphenated compounds and colons between digits.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/TokenTexts.h"
#include "translator/preparation/SentencePrepContext.h"
#include "translator/preparation/SpecialWords.h"

namespace {

// Tried in this order: the first that ends a word after a digit is split off.
const std::array<std::string_view, 8> kTimeSuffixTable = {"am", "AM", "a.m", "A.M",
                                                          "pm", "PM", "p.m", "P.M"};

// Whole hours of a day, the largest number a time suffix may follow to count as a clock hour.
constexpr long kLastHour = 24;

// Nesting of brackets and quotes in MarkCapitalizedInText.
constexpr int kLevelCount = 20;
constexpr int kTopLevel = 10;

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool BeginsWithCapital(const std::string& text) { return !text.empty() && IsAsciiUpper(text[0]); }

bool IsSpecialWordText(const std::string& text) {
  return std::string_view(text).substr(0, 3) == SpecialWord::kPrefix;
}

bool IsOpener(int kind) { return kind == TokenKind::OpenParen || kind == TokenKind::OpenQuote; }
bool IsCloser(int kind) { return kind == TokenKind::CloseParen || kind == TokenKind::CloseQuote; }

bool IsWordOrNumber(const SentenceWord& word) {
  return word.Kind() == TokenKind::Word || word.Kind() == TokenKind::Number;
}

// The suffix of the table that ends text right after a digit, or an empty view.
std::string_view TimeSuffixOf(const std::string& text) {
  for (std::string_view suffix : kTimeSuffixTable) {
    if (text.size() <= suffix.size()) continue;
    const size_t stemLength = text.size() - suffix.size();
    if (std::string_view(text).substr(stemLength) == suffix && IsAsciiDigit(text[stemLength - 1]))
      return suffix;
  }
  return {};
}

// The leading decimal number of text (blanks and one sign allowed before it; 0 without digits),
// saturating instead of overflowing.
long LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
    if (value > (LONG_MAX - 9) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// A capitalised conjunction opens a clause, never continues a name: "MANOPT If $MANOPT is set",
// "file F; If F is -", "VAR When set, ...".
bool OpensClause(const std::string& text) {
  static constexpr std::array<std::string_view, 9> kConjunctions = {
      "If", "When", "Unless", "While", "Whether", "Because", "Although", "Though", "Whereas"};
  return std::find(kConjunctions.begin(), kConjunctions.end(), text) != kConjunctions.end();
}

bool IsHyphenWord(const std::vector<SentenceWord>& words, size_t i) {
  return words[i].Kind() == TokenKind::NonClosingHyphen ||
         (words[i].Kind() == TokenKind::Word && words[i].text == "-");
}

}  // namespace

void SentencePrepContext::SplitTimeSuffixes(std::vector<SentenceWord>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view suffix = TimeSuffixOf(words[i].text);
    if (suffix.empty()) continue;
    SentenceWord& word = words[i];
    word.text.resize(word.text.size() - suffix.size());
    word.marks |= kTimeSuffixSplitMark;
    if (LeadingNumber(word.text) <= kLastHour) word.marks |= kHourValueMark;
    SentenceWord split;
    split.token = word.token;
    split.text = std::string(suffix);
    split.start = word.end;
    split.end = word.end;
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(split));
  }
}

void SentencePrepContext::AbsorbPeriodAt(std::vector<SentenceWord>& words, size_t i) const {
  if (i == 0 || words[i].Kind() != TokenKind::Period) return;
  SentenceWord& before = words[i - 1];
  const SentenceWord& period = words[i];
  if (before.followedByBlank) return;
  size_t next = i + 1;
  while (next < words.size() &&
         (words[next].Kind() == TokenKind::Newline || words[next].Kind() == TokenKind::Space ||
          words[next].Kind() == TokenKind::Tab)) {
    ++next;
  }
  // A period that only a final line break follows ends the sentence.
  if (next == words.size() || words[next].Kind() == TokenKind::EndOfSentence) return;
  if (IsMarked(period.token)) return;
  const int nextKind = words[next].Kind();
  if (nextKind >= TokenKind::OpenQuote && nextKind <= TokenKind::CloseBracket) return;
  if (before.end != period.start && before.Kind() != 32) return;
  if (IsSpecialWordText(before.text) && before.text != SpecialWord::kDotDot) return;
  before.text += '.';
  before.end = period.end;
  before.followedByBlank = period.followedByBlank;
  words[i].token = WithKind(words[i].token, 0);
}

void SentencePrepContext::AbsorbPeriods(std::vector<SentenceWord>& words) const {
  for (size_t i = 0; i < words.size(); ++i) AbsorbPeriodAt(words, i);
  std::erase_if(words, [](const SentenceWord& word) { return word.Kind() == 0; });
}

void SentencePrepContext::MarkCapitalizedInText(std::vector<SentenceWord>& words) const {
  // Which nesting levels hold an ordinary lower-case word: a capital there is in running text.
  std::array<bool, kLevelCount> runningText{};
  int level = kTopLevel;
  for (const SentenceWord& word : words) {
    if (IsOpener(word.Kind()) && level != kLevelCount - 1) ++level;
    // A level known to hold running text needs no more dictionary checks.
    if (!runningText[static_cast<size_t>(level)] && !word.text.empty() &&
        IsAsciiLower(word.text[0]) && !IsSpecialWordText(word.text) &&
        !IsGrammaticalFormWord(word.text)) {
      runningText[static_cast<size_t>(level)] = true;
    }
    if (IsCloser(word.Kind()) && level != 0) --level;
  }

  level = kTopLevel;
  bool segmentStart = true;
  for (SentenceWord& word : words) {
    if (IsOpener(word.Kind())) {
      if (level != kLevelCount - 1) ++level;
      segmentStart = true;
      continue;
    }
    if (BeginsWithCapital(word.text) && runningText[static_cast<size_t>(level)] && !segmentStart)
      word.wordFlags |= kCapitalisedInTextFlag;
    segmentStart = word.Kind() == TokenKind::Colon;
    if (IsCloser(word.Kind()) && level != 0) --level;
  }
}

void SentencePrepContext::MarkAllCapitalWords(std::vector<SentenceWord>& words) {
  for (SentenceWord& word : words) {
    if (word.text.size() >= 2 && IsAllUpperCaseAscii(word.text)) word.wordFlags |= kAllCapitalsFlag;
  }
}

bool SentencePrepContext::IsSequenceConnector(TokenId token) const {
  const int kind = GetTokenKind(token);
  if (kind == TokenKind::NonClosingHyphen) return true;
  if (kind != TokenKind::Word || !HasTokenText(token, texts_)) return false;
  const std::u16string_view text = TokenText(token, texts_);
  return text == u"for" || text == u"of" || text == u"on" || text == u"the" || text == u"to" ||
         text == u"-";
}

void SentencePrepContext::CollectCapitalizedSequences(const std::vector<SentenceWord>& words,
                                                      std::vector<SentenceSpan24>& spans) const {
  size_t count = 0;
  // Ends the run at word last (a position one past it when last is "before the first word").
  auto flush = [&](size_t endPosition) {
    while (count > 0 && IsSequenceConnector(words[endPosition - 1].token)) {
      --count;
      --endPosition;
    }
    if (count >= 2) {
      SentenceSpan24 span;
      span.kind = kCapitalisedSequenceSpan;
      span.first = static_cast<int16_t>(endPosition - count);
      span.last = static_cast<int16_t>(endPosition - 1);
      spans.push_back(std::move(span));
    }
    count = 0;
  };

  for (size_t i = 0; i < words.size(); ++i) {
    const SentenceWord& word = words[i];
    if (BeginsWithCapital(word.text)) {
      if (IsDayOrMonthName(word.text) || OpensClause(word.text)) {
        flush(i);
      } else if ((word.wordFlags & kCapitalisedInTextFlag) != 0 || !IsLowerCaseWord(word.text)) {
        ++count;
      } else {
        flush(i);
      }
    } else if (count == 0) {
      // Nothing to extend.
    } else if (IsSequenceConnector(word.token)) {
      if (i > 0 && IsSequenceConnector(words[i - 1].token)) {
        flush(i);
      } else {
        ++count;
      }
    } else if (word.text == "&") {
      ++count;
    } else if (word.Kind() == TokenKind::Period && i > 0 && words[i - 1].text.size() == 1 &&
               BeginsWithCapital(words[i - 1].text)) {
      ++count;  // the period of an initial
    } else {
      flush(i);
    }
  }
  flush(words.size());
}

bool SentencePrepContext::StartsHyphenCompound(const std::vector<SentenceWord>& words,
                                               size_t i) const {
  if (i + 2 >= words.size()) return false;
  const SentenceWord& hyphen = words[i + 1];
  if (!IsWordOrNumber(words[i]) || hyphen.Kind() != TokenKind::Word || hyphen.text != "-")
    return false;
  if (IsMarked(hyphen.token)) return false;
  // No blank before the hyphen and none but a line break after it.
  size_t at = 1;
  while (at < tokens_.size() && GetTokenSerial(tokens_[at]) != GetTokenSerial(hyphen.token)) ++at;
  if (at >= tokens_.size() || IsBlank(tokens_[at - 1]) || at + 1 >= tokens_.size()) return false;
  const TokenId after = tokens_[at + 1];
  if (GetTokenKind(after) != TokenKind::Newline && IsBlank(after)) return false;
  return IsWordOrNumber(words[i + 2]);
}

void SentencePrepContext::MarkHyphenCompounds(std::vector<SentenceWord>& words) const {
  bool inside = false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!inside) {
      if (StartsHyphenCompound(words, i)) {
        ++words[i].hyphenStarts;
        inside = true;
      }
      continue;
    }
    if (IsHyphenWord(words, i) || words[i].Kind() == TokenKind::Newline) continue;
    // The compound goes on over another hyphen.
    if (i + 3 < words.size() && IsHyphenWord(words, i + 1) &&
        (words[i + 2].Kind() == TokenKind::Word || words[i + 3].Kind() == TokenKind::Word)) {
      continue;
    }
    ++words[i].hyphenEnds;
    inside = false;
  }
}

void SentencePrepContext::MarkColonsWithoutSpace(const std::vector<SentenceWord>& words,
                                                 std::vector<SentenceText20>& phrases) {
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i].text != ":" || words[i].followedByBlank || words[i - 1].followedByBlank) continue;
    SentenceText20 phrase;
    phrase.text = SpecialWord::kColonWithoutSpace;
    phrase.first = static_cast<uint16_t>(i);
    phrase.second = static_cast<uint16_t>(i);
    phrases.push_back(std::move(phrase));
  }
}
