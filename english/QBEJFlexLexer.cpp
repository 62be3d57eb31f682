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

bool QBEJFlexLexer::FollowsWordCharacter() const {
  if (previousUnit_ == u'_') return true;
  const unsigned char classByte = ScannerClassByte(previousUnit_);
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

}  // namespace

bool QBEJFlexLexer::IsCodeList(const char* text, int length) {
  const std::string_view list(text, static_cast<std::size_t>(length));
  bool allNumbers = true;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    if (!IsCodeItem(item)) return false;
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
  // "[1]" and "[...]" are a note mark and an ellipsis, and a class name alone ("[:alpha:]")
  // keeps its usual tokens whole; a pattern repeats, alternates, negates, escapes or nests.
  return brackets == 0 && (pattern.find_first_of("*+|^\\") != std::string_view::npos ||
                           pattern.find('[', 1) != std::string_view::npos);
}

bool QBEJFlexLexer::MatchReachesEndOfInput(int length) {
  return unscanned_.size() - unscannedHead_ == static_cast<std::size_t>(length) && IsAtEndOfInput();
}
