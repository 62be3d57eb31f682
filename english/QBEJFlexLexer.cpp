// The flex scanner that cuts English text into word, number, punctuation, layout and address
// tokens: the input side and the error report. The rules live in QBEJFlexLexer.l.
#include "english/QBEJFlexLexer.h"

#include <algorithm>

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

bool QBEJFlexLexer::MatchReachesEndOfInput(int length) {
  return unscanned_.size() - unscannedHead_ == static_cast<std::size_t>(length) && IsAtEndOfInput();
}
