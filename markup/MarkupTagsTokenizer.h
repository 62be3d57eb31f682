// The flex scanner that cuts markup scheme text into the reader's tokens.
#pragma once

#include <iosfwd>
#include <string>

#include "markup/MarkupSchemeToken.h"

// The generated unit declares the flex base class itself before it includes this header.
#ifndef MARKUP_SCHEME_FLEX_LEXER_DECLARED
#define MARKUP_SCHEME_FLEX_LEXER_DECLARED
#undef yyFlexLexer
#define yyFlexLexer MarkupSchemeFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

// Reads code page 1252 bytes from a stream, unchanged. Keywords ("<TAG", "</CANCONTAIN", ...)
// match without regard to ASCII case; a keyword tag runs to the next ">". Comments and
// unrecognized markup that the text leaves open end at the end of the text as one token. After
// the end every call gives EndOfScheme again.
class MarkupTagsTokenizer : public MarkupSchemeFlexLexer {
public:
  MarkupTagsTokenizer();
  ~MarkupTagsTokenizer() override;

  // Scans from the start of input from now on; the stream must outlive the scan.
  void SetInput(std::istream& input);

  // One token: its kind, and its text converted to UTF-16 (empty for EndOfScheme). Throws
  // MarkupSchemeScanError when the scanner fails.
  MarkupSchemeTokenKind ScanToken(std::u16string& text);

  // flex's entry point: the kind of the next token as a number.
  int yylex() override;

protected:
  void LexerError(const char* message) override;

private:
  // The generated rule matcher; sets tokenText_.
  MarkupSchemeTokenKind Scan();

  std::string buffer_;     // a comment or unrecognized markup collected over several matches
  std::string tokenText_;  // the narrow text of the last token
};
