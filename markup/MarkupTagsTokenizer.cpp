// The markup scheme scanner's text conversion and error report; the rules live in
// MarkupTagsTokenizer.l.
#include "markup/MarkupTagsTokenizer.h"

#include "markup/MarkupSchemeScanError.h"
#include "platform/CodePage.h"

MarkupTagsTokenizer::MarkupTagsTokenizer() = default;

MarkupTagsTokenizer::~MarkupTagsTokenizer() = default;

MarkupSchemeTokenKind MarkupTagsTokenizer::ScanToken(std::u16string& text) {
  const MarkupSchemeTokenKind kind = Scan();
  text = platform::MultiByteToWide(platform::CP_WINDOWS_1252, tokenText_).value_or(u"");
  return kind;
}

int MarkupTagsTokenizer::yylex() { return static_cast<int>(Scan()); }

void MarkupTagsTokenizer::LexerError(const char* message) {
  throw MarkupSchemeScanError(message);
}
