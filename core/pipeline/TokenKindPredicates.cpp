// Small tests over token kinds and words that the English stages share.
#include "core/pipeline/TokenKindPredicates.h"

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"

// These are stateless tests, two over token kinds and two over words. The kind tests compare
// numeric ranges, so they depend on the numbering in the token kind registry: 26 and 31 fail the
// first test, 32 passes. Only the clause test may consult the text store, and then only for a Word
// token.
bool IsPunctuationOrWordKind(int kind) {
  return (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) || (kind >= 32 && kind <= 34);
}

bool IsClauseBoundaryToken(TokenId token, TokenTextStore* store) {
  const int kind = GetTokenKind(token);
  // Relies on the kinds from Semicolon 5 to Period 18 being consecutive, so OpenParen 12 counts
  // too.
  if ((kind >= TokenKind::Semicolon && kind <= TokenKind::Period) || kind == TokenKind::Bullet ||
      kind == TokenKind::SingleOpenQuote || kind == TokenKind::SingleCloseQuote ||
      kind == TokenKind::Colon) {
    return true;
  }
  if (kind != TokenKind::Word || store == nullptr) return false;
  const char16_t* text = nullptr;
  int length = 0;
  // The length test keeps out longer words: ",5" has length 2 and is no boundary.
  return store->GetTextAndLength(token, &text, &length) && length == 1 && text[0] == u',';
}

bool IsDayOrMonthName(const std::string& word) {
  static const char* const kNames[] = {
      "Sunday",  "Monday",   "Tuesday", "Wednesday", "Thursday", "Friday",    "Saturday",
      "January", "February", "March",   "April",     "May",      "June",      "July",
      "August",  "September", "October", "November", "December"};
  for (const char* name : kNames) {
    if (word == name) return true;
  }
  return false;
}

bool IsAllUpperCaseAscii(const std::string& word) {
  for (char c : word) {
    if (c < 'A' || c > 'Z') return false;  // a byte of 0x80 or more is negative or above 'Z'
  }
  return true;
}
