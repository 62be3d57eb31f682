// The flex scanner that cuts English text into word, number, punctuation, layout and address
// tokens: the input side and the error report. The rules live in QBEJFlexLexer.l.
#include "english/QBEJFlexLexer.h"

#include <algorithm>
#include <string_view>

#include "english/ScannerClassBytes.h"
#include "english/ScannerError.h"

QBEJFlexLexer::QBEJFlexLexer() : readBuffer_(kReadSize) {}

QBEJFlexLexer::~QBEJFlexLexer() = default;

int QBEJFlexLexer::yylex() {
  int kind = 0;
  yylex(kind);
  return kind;
}

int QBEJFlexLexer::LexerInput(char* buf, int max_size) {
  if (max_size <= 0) return 0;
  // flex keeps the current match attempt in its buffer from the match's start, and a scanner
  // with REJECT cannot enlarge that buffer. A break character ends every match, so one inserted
  // here keeps the attempt below kLongRunBound + kReadSize units, well inside the buffer.
  if (unscanned_.size() - unscannedHead_ >= kLongRunBound) {
    buf[0] = '\x01';
    unscanned_.push_back(u'\x01');
    return 1;
  }
  const int capacity = std::min(max_size, kReadSize);
  const int count = LexerInput(readBuffer_.data(), capacity);
  if (count <= 0) return count;  // a negative count becomes flex's own input error
  const int delivered = std::min(count, capacity);
  for (int i = 0; i < delivered; ++i) buf[i] = static_cast<char>(ScannerClassByte(readBuffer_[i]));
  unscanned_.append(readBuffer_.data(), static_cast<std::size_t>(delivered));
  return delivered;
}

void QBEJFlexLexer::LexerError(const char* msg) { throw ScannerError(msg); }

bool QBEJFlexLexer::HasNoSmallLetter(const char* text, int length) {
  return std::none_of(text, text + length, [](char c) { return c >= 'a' && c <= 'z'; });
}

bool QBEJFlexLexer::FollowsWordCharacter() const { return IsWordCharacter(previousUnit_); }

bool QBEJFlexLexer::IsWordCharacter(char16_t unit) {
  if (unit == u'_') return true;
  const unsigned char classByte = ScannerClassByte(unit);
  return (classByte >= '0' && classByte <= '9') || (classByte >= 'A' && classByte <= 'Z') ||
         (classByte >= 'a' && classByte <= 'z') || classByte == ScannerClass::kLatin1Letter ||
         classByte == ScannerClass::kExtendedLetter;
}

namespace {

bool IsAsciiDigitByte(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetterByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One item of a comma list: an option ("-n", "--no-f"), a number ("1") or a name with a digit
// ("addr2"). A word of letters alone ("the" in "2019,the") is prose, and an ordinal ("5th") is
// no name.
bool IsCodeItem(std::string_view item) {
  if (item.empty()) return false;
  if (item.size() >= 2 && item[0] == '-') return true;
  if (IsAsciiDigitByte(item.front())) return std::all_of(item.begin(), item.end(), IsAsciiDigitByte);
  return std::any_of(item.begin(), item.end(), IsAsciiDigitByte);
}

// A setting as a program takes it, a name and its value: "ruser=RealUser", "uid=0".
bool IsSettingItem(std::string_view item) {
  const std::size_t equals = item.find('=');
  return equals != std::string_view::npos && equals > 0 && equals + 1 < item.size() &&
         IsAsciiLetterByte(item.front());
}

// Two or three periods among the items stand for those left out ("g1,g2,..,gN").
bool IsEllipsisItem(std::string_view item) { return item == ".." || item == "..."; }

bool IsLettersOnly(std::string_view item) {
  return !item.empty() && std::all_of(item.begin(), item.end(), IsAsciiLetterByte);
}

// Characters of one kind in order ("a-d", "0-9", "A-Z"), as a bracket expression ranges them.
bool IsRange(char from, char to) {
  const bool sameKind = (IsAsciiDigitByte(from) && IsAsciiDigitByte(to)) ||
                        (from >= 'a' && from <= 'z' && to >= 'a' && to <= 'z') ||
                        (from >= 'A' && from <= 'Z' && to >= 'A' && to <= 'Z');
  return sameKind && from < to;
}

// "[a-d]", "[0-9A-Za-z]", "[a-z_.-]": ranges and marks, at least one range. A letter or digit
// standing alone makes it prose ("[file-name]", "[x-y-z]").
bool IsRangeList(std::string_view pattern) {
  if (pattern.size() < 5 || pattern.front() != '[' || pattern.back() != ']') return false;
  bool range = false;
  std::size_t i = 1;
  if (pattern[i] == '^') ++i;
  while (i + 1 < pattern.size()) {
    const char c = pattern[i];
    if (IsAsciiDigitByte(c) || IsAsciiLetterByte(c)) {
      if (i + 3 >= pattern.size() || pattern[i + 1] != '-' || !IsRange(c, pattern[i + 2])) return false;
      range = true;
      i += 3;
    } else if (c == '[' || c == ']' || static_cast<unsigned char>(c) >= 0x80) {
      return false;
    } else {
      ++i;
    }
  }
  return range;
}

// "[:alpha:]", "[:xdigit:]": a character class by its name.
bool IsClassName(std::string_view pattern) {
  if (pattern.size() < 5 || !pattern.starts_with("[:") || !pattern.ends_with(":]")) return false;
  const std::string_view name = pattern.substr(2, pattern.size() - 4);
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

bool QBEJFlexLexer::IsCodeList(const char* text, int length) {
  const std::string_view list(text, static_cast<std::size_t>(length));
  // With a setting among them the items are a program's field or option names, words included:
  // "ps -o pid,ruser=RealUser" (ps(1)), "--update-labels foo=bar,baz=qux".
  bool withSetting = false;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (IsSettingItem(list.substr(start, comma - start))) withSetting = true;
    start = comma + 1;
  }
  // Three items or more are the fields or values a program takes, words included: "ps -Ao
  // pid,tt,user,fname,tmout,f,wchan" (ps(1)), "-o NAME,SIZE,OWNER,GROUP,MODE" (lsblk(8)), "are
  // changes,noncumulative,3" (git-diff(1)). Prose leaves a blank after its commas.
  const bool threeOrMore = std::count(list.begin(), list.end(), ',') >= 2;
  bool allNumbers = true;
  bool afterEllipsis = false;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    // The item after the periods may name the last by a letter ("gN", "xn").
    if (IsEllipsisItem(item)) {
      if (comma == list.size() || afterEllipsis) return false;
      afterEllipsis = true;
      start = comma + 1;
      continue;
    }
    const bool nameBesideSetting = withSetting && (IsSettingItem(item) || IsLettersOnly(item));
    const bool lastAfterEllipsis = afterEllipsis && comma == list.size() &&
                                   std::all_of(item.begin(), item.end(), [](char c) {
                                     return IsAsciiLetterByte(c) || IsAsciiDigitByte(c);
                                   });
    // Among three or more, an item that is not code is a name ("changes", "NAME"); a range of
    // numbers ("1000-999,999,999") is a number written with commas, not a list.
    const bool nameAmongThree = threeOrMore && IsAsciiLetterByte(item.front());
    if (!IsCodeItem(item) && !nameBesideSetting && !lastAfterEllipsis && !nameAmongThree) {
      return false;
    }
    if (!std::all_of(item.begin(), item.end(), IsAsciiDigitByte)) allNumbers = false;
    start = comma + 1;
  }
  return !allNumbers;
}

bool QBEJFlexLexer::IsPatternText(const char* text, int length) {
  const std::string_view pattern(text, static_cast<std::size_t>(length));
  if (pattern.size() < 2 || std::string_view(".,;:!?").find(pattern.back()) != std::string_view::npos) {
    return false;
  }
  int brackets = 0;
  int parentheses = 0;
  for (const char c : pattern) {
    if (c == '[') ++brackets;
    if (c == ']' && --brackets < 0) return false;
    if (c == '(') ++parentheses;
    if (c == ')' && --parentheses < 0) return false;
  }
  if (parentheses != 0) return false;
  // An escape ("\w", "\33[K") may leave its bracket open.
  if (pattern.front() == '\\') return IsAsciiLetterByte(pattern[1]) || IsAsciiDigitByte(pattern[1]);
  // "[1]", "[...]" and "[note]" are a note mark, an ellipsis and an aside; a pattern repeats,
  // alternates, negates, escapes or nests, or is a bracket expression of ranges ("[a-d]") or a
  // class name ("[:alpha:]").
  return brackets == 0 && (pattern.find_first_of("*+|^\\") != std::string_view::npos ||
                           pattern.find('[', 1) != std::string_view::npos ||
                           IsRangeList(pattern) || IsClassName(pattern));
}

bool QBEJFlexLexer::IsIntervalText(const char* text, int length) {
  // "{n,m}", "{2,}", "{,m}": each bound is a number, one letter, or nothing, and one is there.
  const std::string_view interval(text, static_cast<std::size_t>(length));
  if (interval.size() < 4 || interval.front() != '{' || interval.back() != '}') return false;
  const std::size_t comma = interval.find(',');
  if (comma == std::string_view::npos) return false;
  const auto isBound = [](std::string_view bound) {
    if (bound.size() == 1 && IsAsciiLetterByte(bound[0])) return true;
    return std::all_of(bound.begin(), bound.end(), IsAsciiDigitByte);
  };
  const std::string_view lower = interval.substr(1, comma - 1);
  const std::string_view upper = interval.substr(comma + 1, interval.size() - comma - 2);
  return isBound(lower) && isBound(upper) && !(lower.empty() && upper.empty());
}

bool QBEJFlexLexer::EndsWithUnpairedCloseParen(const char* text, int length) {
  const std::string_view name(text, static_cast<std::size_t>(length));
  if (name.empty() || name.back() != ')') return false;
  return std::count(name.begin(), name.end(), ')') > std::count(name.begin(), name.end(), '(');
}

bool QBEJFlexLexer::HasDigitsOnBothSidesOfPeriods(const char* text, int length) {
  const std::string_view range(text, static_cast<std::size_t>(length));
  const std::size_t periods = range.find("...");
  if (periods == std::string_view::npos) return false;
  const std::string_view before = range.substr(0, periods);
  const std::string_view after = range.substr(periods + 3);
  return std::any_of(before.begin(), before.end(), IsAsciiDigitByte) &&
         std::any_of(after.begin(), after.end(), IsAsciiDigitByte);
}

bool QBEJFlexLexer::IsFollowedByBlank(int length) const {
  const std::size_t next = unscannedHead_ + static_cast<std::size_t>(length);
  return next < unscanned_.size() && (unscanned_[next] == u' ' || unscanned_[next] == u'\t');
}

bool QBEJFlexLexer::IsFollowedByWordCharacter(int length) const {
  const std::size_t next = unscannedHead_ + static_cast<std::size_t>(length);
  return next < unscanned_.size() && IsWordCharacter(unscanned_[next]);
}

bool QBEJFlexLexer::MatchReachesEndOfInput(int length) {
  return unscanned_.size() - unscannedHead_ == static_cast<std::size_t>(length) && IsAtEndOfInput();
}
