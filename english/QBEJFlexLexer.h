// The flex scanner that cuts English text into word, number, punctuation, layout and address
// tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The generated unit declares the flex base class itself before it includes this header.
#ifndef ENGLISH_SCAN_FLEX_LEXER_DECLARED
#define ENGLISH_SCAN_FLEX_LEXER_DECLARED
#undef yyFlexLexer
#define yyFlexLexer EnglishScanFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

// The scanner reads UTF-16 text from LexerInput, which a derived class supplies. Each unit
// reaches the flex tables as one class byte (english/ScannerClassBytes.h); the real units are
// kept in a parallel buffer, so the match text and length count UTF-16 units. Matching ignores
// the case of ASCII letters only.
//
// A token never grows past the scanner's fixed buffer: when one match attempt has read
// kLongRunBound units without ending, the scanner inserts a token break (U+0001) into the
// stream, which ends the match there. Ordinary text never comes near the bound; a word or a
// blank run longer than it comes out in pieces, and no text is lost.
class QBEJFlexLexer : public EnglishScanFlexLexer {
public:
  // The most units one upstream read may deliver, and the scanner buffer's size.
  static constexpr int kReadSize = 8192;
  static constexpr int kBufferSize = 65535;
  static constexpr std::size_t kLongRunBound = 32768;

  QBEJFlexLexer();
  ~QBEJFlexLexer() override;

  // Scans one token from the current position, stores its kind (a TokenKind number) in kind and
  // returns 1. Afterwards MatchText and MatchLength give the token's text; the end of input
  // (kind 1) has none, and every call after it returns the end of input again. Throws
  // ScannerError when flex reports an error (also when LexerInput returns a negative count).
  int yylex(int& kind);
  // As yylex(kind), returning the kind.
  int yylex() override;

  // The text of the last match; valid until the next scan.
  const char16_t* MatchText() const { return matchText_.data(); }
  int MatchLength() const { return static_cast<int>(matchText_.size()); }

protected:
  // Fills buffer with up to capacity (at most kReadSize) units and returns their number, 0 at
  // the end of input. Called whenever the scanner has used what it read, also in the middle of
  // a match, so a token may span several calls. U+0000 must not be delivered.
  virtual int LexerInput(char16_t* buffer, int capacity) = 0;
  // Whether the input ends after what has been delivered so far; asked by the rules that may
  // only match at the very end of the input.
  virtual bool IsAtEndOfInput() = 0;

  // flex's read and error hooks: the read converts the UTF-16 input to class bytes, the error
  // report throws ScannerError.
  int LexerInput(char* buf, int max_size) final;
  void LexerError(const char* msg) final;

private:
  // The generated rule matcher.
  int Scan(int& kind);
  // True when a match of length units ends exactly where the delivered text ends and the input
  // has no more text.
  bool MatchReachesEndOfInput(int length);
  // True when the unit right after a match of length units is a blank or a tab; false when it is
  // anything else or not yet delivered.
  bool IsFollowedByBlank(int length) const;
  // True when the unit right after a match of length units is a letter, a digit or "_"; false
  // when it is anything else or not yet delivered.
  bool IsFollowedByWordCharacter(int length) const;
  // True when the class bytes of a match with three periods in it ("commit1...commit2") hold a
  // digit both before and after the periods.
  static bool HasDigitsOnBothSidesOfPeriods(const char* text, int length);
  // True when the last unit scanned before the current match is a letter, a digit or "_": a
  // mark that starts an option, a path or a name then sits inside a word ("and/or", "pre-c99").
  bool FollowsWordCharacter() const;
  // A letter, a digit or "_".
  static bool IsWordCharacter(char16_t unit);
  // True when the class bytes of a match joined by commas ("-H,-n", "addr1,addr2") are a list of
  // code items: each a number, an option or a name with a digit (any name once there are three
  // items or more), not all of them numbers. Once, between two items, two or three periods may
  // stand for those left out ("g1,g2,..,gN"); the last item after them may be letters alone.
  static bool IsCodeList(const char* text, int length);
  // True when the class bytes of a match that opens with "[" or "\\" read as a pattern or an
  // escape ("[_[:alnum:]]", "[0-7]+", "\\33[K"): brackets and parentheses balance, the end is
  // no sentence mark, and a bracket expression holds a pattern mark or another bracket, or is
  // made of ranges ("[a-d]") or names a class ("[:alpha:]").
  static bool IsPatternText(const char* text, int length);
  // True when the class bytes of a match in braces are an interval of repetitions ("{n,m}",
  // "{2,}", "{,m}"): bounds that are numbers or single letters, around one comma.
  static bool IsIntervalText(const char* text, int length);
  // True when a match ends with a closing parenthesis that no opening one inside it pairs with:
  // the parenthesis that closes an aside around an address or a path ("(see /etc/issue)",
  // "(man/*.x)"), not part of the name.
  static bool EndsWithUnpairedCloseParen(const char* text, int length);
  // True when the last unit scanned before the current match is a period ("..").
  bool FollowsPeriod() const { return previousUnit_ == u'.'; }
  // True when the last unit scanned before the current match is a quotation mark.
  bool FollowsOpeningQuote() const {
    return previousUnit_ == u'"' || previousUnit_ == u'\'' || previousUnit_ == u'`' ||
           previousUnit_ == u'\u201C' || previousUnit_ == u'\u2018' ||
           previousUnit_ == u'\u00AB';
  }

  // True when the current match opens the text or follows a blank, an opening bracket or a
  // quotation mark: where a name written with a sign in front of it starts.
  bool FollowsBlankOrOpener() const {
    return previousUnit_ == 0 || previousUnit_ == u' ' || previousUnit_ == u'\t' ||
           previousUnit_ == u'(' || previousUnit_ == u'[' || FollowsOpeningQuote();
  }
  // True when the class bytes of a match hold no small letter ("EXIT_", not "x_").
  static bool HasNoSmallLetter(const char* text, int length);

  std::u16string unscanned_;  // delivered units from the current token's start on
  std::size_t unscannedHead_ = 0;
  std::vector<char16_t> readBuffer_;
  std::u16string matchText_;
  char16_t previousUnit_ = 0;  // the last unit of the last match; 0 before the first
};
