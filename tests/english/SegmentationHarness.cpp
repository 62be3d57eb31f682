// Test support: a text through the English segmentation stages, described sentence by sentence.
#include "SegmentationHarness.h"

#include <array>

#include "core/TokenKind.h"
#include "core/TokenTextStore.h"
#include "english/EnglishSentenceEndFinder.h"
#include "markup/MarkupTokenKind.h"
#include "platform/CodePage.h"
#include "support/PipelineSpies.h"

namespace {

bool IsLetter(char16_t u) {
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'\u00C0' && u <= u'\u024F');
}
bool IsDigit(char16_t u) { return u >= u'0' && u <= u'9'; }
bool IsAlnum(char16_t u) { return IsLetter(u) || IsDigit(u); }
bool IsDashUnit(char16_t u) { return u == u'-' || (u >= u'\u2010' && u <= u'\u2015'); }

bool StartsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char16_t u = text[at + i];
    if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 0x20);
    if (u != word[i]) return false;
  }
  return true;
}

// Letters or digits, with a period or underscore inside when a letter or digit follows.
std::size_t WordLength(std::u16string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size()) {
    if (IsAlnum(text[end])) {
      ++end;
    } else if ((text[end] == u'.' || text[end] == u'_') && end + 1 < text.size() &&
               IsAlnum(text[end + 1])) {
      end += 2;
    } else {
      break;
    }
  }
  return end - at;
}

// Digits with groups after a comma or period.
std::size_t NumberLength(std::u16string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  while (end + 1 < text.size() && (text[end] == u',' || text[end] == u'.') && IsDigit(text[end + 1])) {
    ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  return end - at;
}

// One token at the position: its kind and length.
std::pair<int, std::size_t> ScanOne(std::u16string_view text, std::size_t at) {
  const char16_t u = text[at];
  const char16_t next = at + 1 < text.size() ? text[at + 1] : u'\0';
  if (StartsWithNoCase(text, at, u"%END%")) return {TokenKind::EndOfSentence, 5};
  if (StartsWithNoCase(text, at, u"%CONT%")) return {TokenKind::ContinueSentence, 6};
  if (IsLetter(u)) return {TokenKind::Word, WordLength(text, at)};
  if (IsDigit(u)) {
    const std::size_t number = NumberLength(text, at);
    const std::size_t word = WordLength(text, at);
    return word > number ? std::pair{TokenKind::Word, word} : std::pair{TokenKind::Number, number};
  }
  if (u == u'.' && IsDigit(next)) return {TokenKind::Number, NumberLength(text, at + 1) + 1};
  if (u == u' ' || u == u'\t') {
    std::size_t end = at;
    bool tab = false;
    while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) tab |= text[end++] == u'\t';
    return {tab || end - at >= 3 ? TokenKind::Tab : TokenKind::Space, end - at};
  }
  if (u == u'\r') return {TokenKind::Newline, next == u'\n' ? 2 : 1};
  if (u == u'\n') return {TokenKind::Newline, 1};
  if (IsDashUnit(u)) {
    std::size_t end = at;
    while (end < text.size() && IsDashUnit(text[end])) ++end;
    if (end - at >= 3) return {TokenKind::Separator, end - at};
    return {TokenKind::Dash, end - at};
  }
  if (u == u'*') {
    std::size_t end = at;
    while (end < text.size() && text[end] == u'*') ++end;
    return {end - at >= 3 ? TokenKind::Separator : TokenKind::Bullet, end - at};
  }
  if (u == u'\'' && next == u'\'') return {TokenKind::OpenQuote, 2};
  if (u == u'`' && next == u'`') return {TokenKind::OpenQuote, 2};
  if (u == u'+' && next == u'+') return {TokenKind::Word, 2};
  switch (u) {
    case u'.': return {TokenKind::Period, 1};
    case u'?': return {TokenKind::QuestionMark, 1};
    case u'!': return {TokenKind::ExclamationMark, 1};
    case u':': return {TokenKind::Colon, 1};
    case u';': return {TokenKind::Semicolon, 1};
    case u'(': return {TokenKind::OpenParen, 1};
    case u')': return {TokenKind::CloseParen, 1};
    case u'[': return {TokenKind::OpenBracket, 1};
    case u']': return {TokenKind::CloseBracket, 1};
    case u'{': return {TokenKind::OpenBrace, 1};
    case u'}': return {TokenKind::CloseBrace, 1};
    case u'\'':
    case u'`':
    case u'\u2018': return {TokenKind::SingleOpenQuote, 1};
    case u'\u2019': return {TokenKind::SingleCloseQuote, 1};
    case u'"':
    case u'\u201C': return {TokenKind::OpenQuote, 1};
    case u'\u201D': return {TokenKind::CloseQuote, 1};
    case u'\u2022':
    case u'\u00B7': return {TokenKind::Dash, 1};
    case u'+': return {TokenKind::Plus, 1};
    default: return {TokenKind::Word, 1};
  }
}

std::string Trimmed(std::u16string_view text) {
  const auto isSpace = [](char16_t u) { return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return platform::Utf16ToUtf8(text);
}

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ' ';
  list += item;
}

// Passes tokens on and remembers the kind each serial had.
class KindRecorder : public Filter {
public:
  TokenId* NextToken(TokenId* out) override {
    GetProducer()->NextToken(out);
    kinds.emplace(GetTokenSerial(*out), GetTokenKind(*out));
    return out;
  }
  std::map<uint32_t, int> kinds;
};

}  // namespace

SourceItems SourceItemsOf(std::string_view utf8) {
  const std::u16string text = platform::Utf8ToUtf16(utf8);
  SourceItems items;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u'<', at);
    const std::size_t close = open == std::u16string::npos ? open : text.find(u'>', open);
    const std::size_t textEnd = close == std::u16string::npos ? text.size() : open;
    if (textEnd > at) items.emplace_back(TokenKind::Word, text.substr(at, textEnd - at));
    if (textEnd == text.size()) break;
    const std::u16string tag = text.substr(open, close - open + 1);
    items.emplace_back(tag.starts_with(u"</") ? MarkupTokenKind::EndTag : MarkupTokenKind::StartTag,
                       tag);
    at = close + 1;
  }
  return items;
}

SourceItems ScanForTest(const SourceItems& items) {
  SourceItems tokens;
  for (const auto& [kind, text] : items) {
    if (kind != TokenKind::Word) {
      tokens.emplace_back(kind, text);
      continue;
    }
    for (std::size_t at = 0; at < text.size();) {
      const auto [scanned, length] = ScanOne(text, at);
      tokens.emplace_back(scanned, text.substr(at, length));
      at += length;
    }
  }
  return tokens;
}

std::string KindName(int kind) {
  static const std::map<int, std::string> kNames = {
      {TokenKind::EndOfInput, "EOF"},
      {TokenKind::EndOfSentence, "EndOfSentence"},
      {TokenKind::Separator, "Separator"},
      {TokenKind::Newline, "Newline"},
      {TokenKind::Semicolon, "Semicolon"},
      {TokenKind::Dash, "Dash"},
      {TokenKind::NonClosingHyphen, "NonClosingHyphen"},
      {TokenKind::QuestionMark, "QuestionMark"},
      {TokenKind::ExclamationMark, "ExclamationMark"},
      {TokenKind::OpenQuote, "OpenQuote"},
      {TokenKind::CloseQuote, "CloseQuote"},
      {TokenKind::OpenParen, "OpenParen"},
      {TokenKind::CloseParen, "CloseParen"},
      {TokenKind::OpenBracket, "OpenBracket"},
      {TokenKind::CloseBracket, "CloseBracket"},
      {TokenKind::Period, "Period"},
      {TokenKind::Number, "Number"},
      {TokenKind::Bullet, "Bullet"},
      {TokenKind::Space, "Space"},
      {TokenKind::Tab, "Tab"},
      {TokenKind::Word, "Word"},
      {TokenKind::SingleOpenQuote, "SingleOpenQuote"},
      {TokenKind::SingleCloseQuote, "SingleCloseQuote"},
      {TokenKind::ContinueSentence, "ContinueSentence"},
      {TokenKind::Colon, "Colon"},
      {TokenKind::IgnoredEndOfSentence, "IgnoredEndOfSentence"},
      {TokenKind::Minus, "Minus"},
      {TokenKind::Plus, "Plus"},
      {TokenKind::SkippedSent, "SkippedSent"},
  };
  const auto found = kNames.find(kind);
  return found == kNames.end() ? std::to_string(kind) : found->second;
}

Segmentation SegmentTokens(const SourceItems& scanned, const SegmentationOptions& options) {
  CallLog log;
  ListSource source("source", &log, scanned);
  KindRecorder recorder;
  EnglishSentenceEndFinder finder;
  EnglishSentenceEnder::MarkedTokenSet marked;
  finder.SetMarkedTokenSet(&marked);
  if (options.markupTags != nullptr) {
    finder.SetMarkupTags(options.markupTags);
    finder.SetParagraphRules(false);
  }
  if (options.dictionaries != nullptr) finder.SetDictionaries(*options.dictionaries);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;
  WireAndPump(source, {&recorder, &finder}, terminal, allocator, store);

  Segmentation result;
  result.tokens = terminal.tokens;
  std::u16string sentence;
  for (std::size_t i = 0; i + 1 < terminal.tokens.size(); ++i) {
    const TokenId token = terminal.tokens[i];
    const std::u16string& text = terminal.texts[i];
    result.joined += text;
    if (GetTokenKind(token) == TokenKind::EndOfSentence) {
      if (!result.sentences.empty()) result.sentences += " | ";
      result.sentences += Trimmed(sentence);
      sentence.clear();
      continue;
    }
    sentence += text;
    if (marked.count(GetTokenSerial(token)) != 0) Append(result.marked, platform::Utf16ToUtf8(text));
    if (text.empty()) continue;
    const auto scannedKind = recorder.kinds.find(GetTokenSerial(token));
    if (scannedKind == recorder.kinds.end() || scannedKind->second != GetTokenKind(token))
      Append(result.rekinded, platform::Utf16ToUtf8(text) + "=" + KindName(GetTokenKind(token)));
  }
  result.unterminated = Trimmed(sentence);
  return result;
}

Segmentation Segment(std::string_view utf8, const SegmentationOptions& options) {
  return SegmentTokens(ScanForTest(SourceItemsOf(utf8)), options);
}
